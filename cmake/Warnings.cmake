# Shared compile settings for every target of the project: zarn_set_warnings(target).
add_library(zarn_options INTERFACE)
target_compile_options(zarn_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
# g++ 12 reports false -Wrestrict positives inside std::string at -O2 and above (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zarn_options INTERFACE -Wno-restrict)
endif()
if(ZARN_WERROR)
    target_compile_options(zarn_options INTERFACE -Werror)
endif()
# The repository root is the include root: #include "engine/GameObject.h".
target_include_directories(zarn_options INTERFACE "${PROJECT_SOURCE_DIR}")

if(ZARN_SANITIZE)
    string(REPLACE ";" "," _san "${ZARN_SANITIZE}")
    add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_san})
endif()
if(ZARN_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZARN_FUZZ needs clang (libFuzzer): use the asan preset")
endif()

# A library of one folder:
#   zarn_layer(NAME zarn_data PUBLIC zarn_api PRIVATE zarn_util [SOURCES ...])
# PUBLIC lists what the folder's headers include; PRIVATE what only its sources use.
function(zarn_layer)
    cmake_parse_arguments(L "" "NAME" "PUBLIC;PRIVATE;SOURCES" ${ARGN})
    if(NOT L_SOURCES)
        # Only the folder's own sources: a subfolder may be a target of its own.
        file(GLOB L_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    endif()
    if(L_SOURCES)
        add_library(${L_NAME} STATIC ${L_SOURCES})
        target_link_libraries(${L_NAME} PUBLIC zarn_options ${L_PUBLIC})
        if(ZARN_FUZZ)
            # Coverage for the fuzz targets, on the libraries only: clang 14 fails on some test
            # sources with coroutines when coverage and the address sanitizer meet.
            target_compile_options(${L_NAME} PRIVATE -fsanitize=fuzzer-no-link)
        endif()
        if(L_PRIVATE)
            target_link_libraries(${L_NAME} PRIVATE ${L_PRIVATE})
        endif()
    else()
        # A layer still made of headers only.
        add_library(${L_NAME} INTERFACE)
        target_link_libraries(${L_NAME} INTERFACE zarn_options ${L_PUBLIC})
    endif()
endfunction()
