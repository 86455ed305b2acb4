# The Windows resource of a program: the project's icon (as IDI_ICON1, which
# Qt also takes for the program's windows), the version, the product name and
# a manifest. Does nothing on other systems.
#
#   tavrel_windows_resource(TARGET "Description shown by Explorer")

# The icon file is made from the project's SVG icon, once per build tree.
function(tavrel_windows_icon out_var)
    set(ico ${CMAKE_BINARY_DIR}/windows/tavrel-configurator.ico)
    set(${out_var} ${ico} PARENT_SCOPE)
    if(TARGET tavrel_windows_icon)
        return()
    endif()
    find_program(TAVREL_RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(TAVREL_IM_CONVERT convert REQUIRED)
    set(svg ${PROJECT_SOURCE_DIR}/ui/icon/tavrel-configurator.svg)
    set(dir ${CMAKE_BINARY_DIR}/windows)
    set(commands)
    set(pngs)
    foreach(size 16 20 24 32 40 48 64 256)
        list(APPEND commands COMMAND ${TAVREL_RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/icon-${size}.png ${svg})
        list(APPEND pngs ${dir}/icon-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${ico}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        ${commands}
        COMMAND ${TAVREL_IM_CONVERT} ${pngs} ${ico}
        DEPENDS ${svg}
        COMMENT "Making the Windows icon"
        VERBATIM)
    add_custom_target(tavrel_windows_icon DEPENDS ${ico})
endfunction()

function(tavrel_windows_resource target description)
    if(NOT WIN32)
        return()
    endif()
    tavrel_windows_icon(TAVREL_ICON_FILE)
    set(TAVREL_DESCRIPTION ${description})
    set(TAVREL_FILE_NAME $<TARGET_FILE_NAME:${target}>)
    set(TAVREL_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
    foreach(part MAJOR MINOR PATCH TWEAK)
        set(TAVREL_VERSION_${part} ${PROJECT_VERSION_${part}})
        if(NOT TAVREL_VERSION_${part})
            set(TAVREL_VERSION_${part} 0)
        endif()
    endforeach()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc}.in @ONLY)
    # The file name is known only when generating.
    file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${TAVREL_ICON_FILE};${TAVREL_MANIFEST}")
    add_dependencies(${target} tavrel_windows_icon)
endfunction()
