cmake_minimum_required(VERSION 3.20)
# Checks that Russian manual pages hold no untranslated paragraph. Run as a
# script (cmake -P) with HELP2MAN, the programs (TAVREL, DEVSIM, CONFIGURATOR),
# VERSION, SOURCE_DIR (packaging/linux) and WORK_DIR: makes each page in
# Russian as the package does (ManPage.cmake), then reads it paragraph by
# paragraph, the preformatted help included. A paragraph is English where it
# holds two or more of the words that every English sentence is made with;
# Latin names (keys, modules, usages, options) hold none of them or one
# ("Keyboard a and A").
set(english_words the and of to is are with for from that when its which this each every
    by be)
set(failed FALSE)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(pair "tavrel=${TAVREL}" "tavrel-devsim=${DEVSIM}" "tavrel-configurator=${CONFIGURATOR}")
    string(REGEX REPLACE "=.*" "" name "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" program "${pair}")
    set(include ${SOURCE_DIR}/${name}.ru.h2m)
    set(page ${WORK_DIR}/${name}.1.gz)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=${program} -DNAME=${name}
                -DVERSION=${VERSION} -DLANGUAGE=ru -DINCLUDE=${include} -DOUT=${page}
                -P ${SOURCE_DIR}/ManPage.cmake
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the Russian page of ${name} could not be made")
    endif()
    execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE roff)
    set(roff "\n${roff}")
    # Paragraphs: parted by the requests that begin one and by blank lines
    # of preformatted text.
    string(REGEX REPLACE "\n\\.(PP|SH|SS|TP|IP|LP|P|nf|fi|br)[^\n]*" "\n\n" roff "${roff}")
    string(REGEX REPLACE "\\\\f[BIRP]" "" roff "${roff}")
    string(REGEX REPLACE "\\\\-" "-" roff "${roff}")
    string(REGEX REPLACE "\\\\[&e]" " " roff "${roff}")
    # Comments, and options (--from, -h): names, not words.
    string(REGEX REPLACE "\n\\.\\\\\"[^\n]*" "\n" roff "${roff}")
    string(REGEX REPLACE "-+[A-Za-z0-9][A-Za-z0-9-]*" " " roff "${roff}")
    string(REGEX REPLACE "\\\\\\(.." " " roff "${roff}")
    string(REGEX REPLACE "\n\\.[A-Z]+ " "\n" roff "${roff}")
    # A list's separator, and the brackets that would keep one from parting.
    string(REPLACE ";" "," roff "${roff}")
    string(REPLACE "[" "(" roff "${roff}")
    string(REPLACE "]" ")" roff "${roff}")
    string(REGEX REPLACE "\n[ \t]*\n" ";" paragraphs "${roff}")
    foreach(paragraph IN LISTS paragraphs)
        string(TOLOWER "${paragraph}" lower)
        string(REGEX MATCHALL "[a-z]+" words "${lower}")
        set(count 0)
        foreach(word IN LISTS words)
            if(word IN_LIST english_words)
                math(EXPR count "${count} + 1")
            endif()
        endforeach()
        if(count GREATER_EQUAL 2)
            string(STRIP "${paragraph}" shown)
            message(SEND_ERROR "${name}(1), Russian: an untranslated paragraph:\n${shown}\n")
            set(failed TRUE)
        endif()
    endforeach()
endforeach()
if(failed)
    message(FATAL_ERROR "the Russian manual pages are not all Russian")
endif()
message(STATUS "the Russian manual pages hold no English paragraph")
