# Keeps translations/tavrel_en.ts in step with the sources. Run as a script
# (cmake -P) with LUPDATE, SOURCE_DIR, TS_FILE and MODE:
#
#   update  lupdate writes the texts of the sources into TS_FILE, keeping the
#           translations it has and dropping texts the sources no longer have
#   check   lupdate runs on a copy in WORK_DIR; fails when the copy differs
#           from TS_FILE (a text was added, changed or removed without the
#           update) or when a text has no English translation
#
# No line numbers are kept in the file, so that moving code changes nothing.

# Every folder that holds the programs' sources.
set(dirs bus config link sim ui cli lang)
set(paths)
foreach(dir IN LISTS dirs)
    if(EXISTS ${SOURCE_DIR}/${dir})
        list(APPEND paths ${SOURCE_DIR}/${dir})
    endif()
endforeach()

function(run_lupdate ts)
    execute_process(
        COMMAND ${LUPDATE} -silent -locations none -no-obsolete -no-ui-lines
                -extensions cpp,h -source-language ru -target-language en
                ${paths} -ts ${ts}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed:\n${out}")
    endif()
endfunction()

if(MODE STREQUAL "update")
    run_lupdate(${TS_FILE})
    return()
endif()
if(NOT MODE STREQUAL "check")
    message(FATAL_ERROR "MODE must be update or check")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(COPY_FILE ${TS_FILE} ${copy})
run_lupdate(${copy})
file(READ ${TS_FILE} committed)
file(READ ${copy} updated)
set(failed FALSE)
if(NOT committed STREQUAL updated)
    message(SEND_ERROR "${TS_FILE} is out of date with the sources: run "
                       "`cmake --build BUILD --target update_translations`, translate what "
                       "it adds and commit it")
    execute_process(COMMAND diff -u ${TS_FILE} ${copy})
    set(failed TRUE)
endif()
# A text without English is marked unfinished (or has an empty translation).
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"unfinished\"[^<]*</translation>"
       missing "${updated}")
if(missing)
    list(LENGTH missing count)
    message(SEND_ERROR "${count} text(s) without English in ${TS_FILE}:")
    foreach(m IN LISTS missing)
        string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" text "${m}")
        message("  ${text}")
    endforeach()
    set(failed TRUE)
endif()
if(failed)
    message(FATAL_ERROR "the English translation is incomplete")
endif()
message(STATUS "${name}: every text has its English translation")
