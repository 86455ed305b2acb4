cmake_minimum_required(VERSION 3.20)
# Makes one manual page with help2man from a program's --help and an include
# file, compressed without a time stamp. Run as a script (cmake -P) with
# HELP2MAN, PROGRAM (the built program), NAME, VERSION, INCLUDE, OUT and
# LANGUAGE (ru or en: the program's --lang, so that the page says what the
# program says in that language).
#
# The include file may hold the line "@COMMANDS@": it is replaced by the help
# of each of the program's commands (`PROGRAM help COMMAND`), as text; and
# "@DESCRIPTION@", replaced by what --help says between its usage line and
# "Options:", as text, where its layout means more than help2man sees in it.
file(READ ${INCLUDE} include)

# help2man reads the help by its headings and names the page's sections in
# the page's language: for Russian it needs a Russian locale, made here from
# the system's locale sources (Debian: locales) so that none need be
# installed.
set(help2man_locale C.UTF-8)
set(usage_heading "Usage")
set(options_heading "Options")
if(LANGUAGE STREQUAL "ru")
    get_filename_component(dir ${OUT} DIRECTORY)
    set(locales ${dir}/locale-${NAME})
    if(NOT EXISTS ${locales}/ru_RU.UTF-8)
        file(MAKE_DIRECTORY ${locales})
        execute_process(COMMAND localedef -i ru_RU -f UTF-8 ${locales}/ru_RU.UTF-8
                        RESULT_VARIABLE status ERROR_VARIABLE out)
        if(NOT EXISTS ${locales}/ru_RU.UTF-8)
            message(FATAL_ERROR "localedef could not make ru_RU.UTF-8 (Debian: locales):\n${out}")
        endif()
    endif()
    set(ENV{LOCPATH} ${locales})
    set(help2man_locale ru_RU.UTF-8)
    set(usage_heading "Использование")
    set(options_heading "Параметры")
endif()

# Help text as preformatted roff.
function(as_roff help out)
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
    set(${out} ".nf\n${help}.fi\n" PARENT_SCOPE)
endfunction()

if(include MATCHES "@DESCRIPTION@")
    execute_process(COMMAND ${PROGRAM} --lang ${LANGUAGE} --help OUTPUT_VARIABLE help
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} --help failed")
    endif()
    string(REGEX REPLACE "^${usage_heading}:[^\n]*\n\n?" "" help "${help}")
    string(REGEX REPLACE "\n${options_heading}:\n.*" "\n" help "${help}")
    as_roff("${help}" text)
    string(REPLACE "@DESCRIPTION@" "${text}" include "${include}")
endif()
if(include MATCHES "@COMMANDS@")
    set(text "")
    # Every command the tool has, as its completion names them.
    execute_process(COMMAND ${PROGRAM} __complete "" OUTPUT_VARIABLE commands
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} __complete failed")
    endif()
    string(REPLACE "\n" ";" commands "${commands}")
    list(REMOVE_ITEM commands "" help)
    foreach(command IN LISTS commands)
        execute_process(COMMAND ${PROGRAM} --lang ${LANGUAGE} help ${command}
                        OUTPUT_VARIABLE help RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${PROGRAM} help ${command} failed")
        endif()
        # As preformatted text: the help is laid out for a terminal already.
        as_roff("${help}" roff)
        string(APPEND text ".SS ${command}\n${roff}")
    endforeach()
    string(REPLACE "@COMMANDS@" "${text}" include "${include}")
endif()
get_filename_component(dir ${OUT} DIRECTORY)
set(h2m ${dir}/${NAME}.h2m)
file(WRITE ${h2m} "${include}")

# The pages are the same wherever they are made; their date is
# SOURCE_DATE_EPOCH where set (scripts/package.sh sets it).
set(ENV{LC_ALL} ${help2man_locale})
set(page ${dir}/${NAME}.1)
execute_process(
    COMMAND ${HELP2MAN} --locale=${help2man_locale} --no-info --no-discard-stderr --version-string=${VERSION}
            "--help-option=--lang ${LANGUAGE} --help" --include=${h2m} --output=${page} ${PROGRAM}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man failed for ${NAME}")
endif()
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed for ${page}")
endif()
