# Shared helpers for the project's targets.
#
# Each source folder is one static library named after its path (framework/core ->
# framework_core). Sources are collected from the folder itself, so adding a class is adding
# its .h/.cpp pair; only new dependencies touch a CMakeLists.txt.

function(harrow_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Werror -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor)
    if(HARROW_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Under AddressSanitizer GCC 12 reports uninitialised uses inside <regex> that cannot
        # happen; the release build keeps the warning.
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
endfunction()

# harrow_library(<name> [DEPS <targets>...] [PUBLIC_DEPS <targets>...])
function(harrow_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        # A folder whose first classes have not arrived yet.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
    harrow_warnings(${name})
endfunction()

# harrow_test_folder(<folder> [GMOCK] [TIMEOUT <seconds>] LIBS <targets>...)
# Every *Test.cpp in tests/<folder> goes into one GoogleTest executable labelled with the folder.
# Tests run headless (tests/main sets the environment: no display, no sound card, settings under
# the build folder), so a bare ctest or a test program started by hand behaves the same.
# GoogleTest's header is precompiled once per program; GMOCK links the matchers for a folder
# whose tests use them. TIMEOUT gives each test longer than the usual 300 seconds.
function(harrow_test_folder folder)
    cmake_parse_arguments(ARG "GMOCK" "TIMEOUT" "LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" exe "test_${folder}")
    add_executable(${exe} ${sources} $<TARGET_OBJECTS:test_main>)
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} test_support GTest::gtest)
    if(ARG_GMOCK)
        target_link_libraries(${exe} PRIVATE GTest::gmock)
    endif()
    target_precompile_headers(${exe} PRIVATE <gtest/gtest.h>)
    harrow_warnings(${exe})
    gtest_discover_tests(${exe}
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            LABELS ${folder}
            TIMEOUT ${ARG_TIMEOUT})
endfunction()

# harrow_layer_folders(<out_var>): the source folders in the order of cmake/layers.txt, lowest
# first, a "dir/*" row expanded to the folders under dir/ that have no row of their own.
function(harrow_layer_folders out_var)
    set(table ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} lines REGEX "^[^#]")
    set(rows)
    foreach(line ${lines})
        string(REGEX MATCH "^[^ \t]+" row "${line}")
        if(row)
            list(APPEND rows ${row})
        endif()
    endforeach()
    set(folders)
    foreach(row ${rows})
        if(row MATCHES "^(.*)/\\*$")
            file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}
                ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1}/*)
            list(SORT children)
            foreach(child ${children})
                if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${child} AND NOT child IN_LIST rows)
                    list(APPEND folders ${child})
                endif()
            endforeach()
        else()
            list(APPEND folders ${row})
        endif()
    endforeach()
    set(${out_var} ${folders} PARENT_SCOPE)
endfunction()
