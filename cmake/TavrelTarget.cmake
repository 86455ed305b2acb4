# Per-target build settings shared by every target of the project: warnings,
# and the optional sanitizer build (TAVREL_SANITIZE=ON).
option(TAVREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# UBSan's checks, with the conversion of a floating-point number too large
# for its whole type, which -fsanitize=undefined leaves out: numbers read
# from JSON and typed values pass through such conversions.
set(TAVREL_UBSAN undefined,float-cast-overflow)
# A build tree for the fuzz targets (clang only): every target gets libFuzzer's
# coverage and the two sanitizers; scripts/fuzz.sh makes and runs it.
option(TAVREL_FUZZ "Build the libFuzzer targets (clang)" OFF)
# ThreadSanitizer, for the tests where threads meet (scripts/test.sh builds
# only those).
option(TAVREL_TSAN "Build with ThreadSanitizer" OFF)

function(tavrel_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_17)
    # The configuration image has a field named `slots`, which Qt's keyword
    # macros would swallow: Qt code here writes Q_SLOTS, Q_SIGNALS, Q_EMIT.
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra)
        if(TAVREL_SANITIZE)
            target_compile_options(${target} PRIVATE
                -fsanitize=address,${TAVREL_UBSAN} -fno-sanitize-recover=${TAVREL_UBSAN}
                -fno-omit-frame-pointer)
            target_link_options(${target} PRIVATE -fsanitize=address,${TAVREL_UBSAN})
        endif()
        if(TAVREL_TSAN)
            target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
            target_link_options(${target} PRIVATE -fsanitize=thread)
        endif()
        if(TAVREL_FUZZ)
            target_compile_options(${target} PRIVATE
                -fsanitize=fuzzer-no-link,address,${TAVREL_UBSAN}
                -fno-sanitize-recover=${TAVREL_UBSAN} -fno-omit-frame-pointer)
            target_link_options(${target} PRIVATE -fsanitize=address,${TAVREL_UBSAN})
        endif()
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 /utf-8)
    endif()
endfunction()
