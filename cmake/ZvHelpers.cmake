# Build conventions shared by every folder.
#
# A folder's library is every .cpp file in it; files ending in _win32.cpp talk to Windows and are
# compiled only in the win32 tree. Nothing else may include <windows.h>.

# The release's version: every program and the DLL carry it in their version resource, and
# scripts/dist names the package after it (it reads version.txt in the build folder).
set(ZV_VERSION 1.0.0)
string(REPLACE "." ";" zv_version_parts ${ZV_VERSION})
list(GET zv_version_parts 0 ZV_VERSION_MAJOR)
list(GET zv_version_parts 1 ZV_VERSION_MINOR)
list(GET zv_version_parts 2 ZV_VERSION_PATCH)
file(WRITE ${CMAKE_BINARY_DIR}/version.txt "${ZV_VERSION}\n")

# zv_version_resource(<target> "<description>")
# Gives a program or DLL of the win32 tree its version resource (FILEVERSION, ProductVersion,
# the description and the file name shown by Explorer). Does nothing elsewhere.
function(zv_version_resource target description)
    if(NOT WIN32 OR NOT TARGET ${target})
        return()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
        set(name ${target})
    endif()
    if(type STREQUAL "SHARED_LIBRARY")
        set(ZV_RES_FILETYPE VFT_DLL)
        set(ZV_RES_FILE ${name}.dll)
    else()
        set(ZV_RES_FILETYPE VFT_APP)
        set(ZV_RES_FILE ${name}.exe)
    endif()
    set(ZV_RES_NAME ${name})
    set(ZV_RES_DESCRIPTION "${description}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()

# Processor of the win32 tree: the Pentium Pro's instruction set, which every Pentium II and III
# and Athlon runs, and floating point on the x87 unit: the simulators' users include processors
# without SSE2 (the Pentium II has no SSE at all). platform/float_precision.h sets the precision of
# x87 arithmetic where the digits matter. Everything is built this way, GoogleTest included, so
# that the tests run the code that ships.
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options(-march=i686 -mtune=generic -mfpmath=387)
endif()

option(ZV_WERROR "Treat compiler warnings as errors" ON)

# One warning set for every target, in every build type.
function(zv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion)
    if(ZV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 reports false overlaps in std::string's inlined copies at -O3: GCC bug 105651
        # (insert and "literal" + string) and bug 105329 (assigning a one-character literal).
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
endfunction()

# zv_library(<name> DIR <dir> [PORTABLE_ONLY] [DEPS <targets>...])
# PORTABLE_ONLY leaves the folder's _win32.cpp files out also in the win32 tree (they belong to
# the folder's program or DLL instead).
function(zv_library name)
    cmake_parse_arguments(ARG "PORTABLE_ONLY" "DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(NOT WIN32 OR ARG_PORTABLE_ONLY)
        list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
        zv_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# zv_gtest(<name> SOURCES <files>... [DEPS <targets>...])
# One test executable, with the helpers that tests share (tests/support); in the win32 tree CTest
# runs it under Wine, on a display and in a Wine prefix of its own (cmake/wine-run), beside the
# other tests.
function(zv_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ZV_GMOCK} ${ZV_GTEST_MAIN})
    if(TARGET zv_test_support)
        target_link_libraries(${name} PRIVATE zv_test_support)  # helpers shared with the benchmarks
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    zv_warnings(${name})
    if(WIN32)
        # Console program: googletest writes its report to standard output.
        target_link_options(${name} PRIVATE -mconsole)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# zv_link_xp_runtime()
# Call once, after every folder is added. Links platform/runtime into every program and DLL of
# the win32 tree (tests included, so that they run what ships): the static threads runtime's
# import of GetTickCount64, which Windows XP lacks, is filled there instead of from kernel32.
function(zv_link_xp_runtime)
    if(NOT WIN32)
        return()
    endif()
    add_library(zv_xp_runtime OBJECT ${PROJECT_SOURCE_DIR}/platform/runtime/tick_count64_win32.cpp)
    target_include_directories(zv_xp_runtime PRIVATE ${PROJECT_SOURCE_DIR})
    zv_warnings(zv_xp_runtime)
    zv_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
            target_link_libraries(${target} PRIVATE zv_xp_runtime)
        endif()
    endforeach()
endfunction()

# zv_targets_below(<dir> <out-var>): the targets defined in dir and every folder added below it.
function(zv_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        zv_targets_below(${sub} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zv_program_paths(<target> <program>...)
# Gives a test or benchmark the paths of programs of this tree on the build machine, each as one
# definition of the same name wherever it is used (the table below), which the code turns into a
# Wine path; each program is built before the target. Nothing is added unless the tree builds every
# program named, so that a target can ask for a group of programs that only work together.
function(zv_program_paths target)
    set(names Vornalk ZV_VORNALK_EXE simhost ZV_SIMHOST_EXE Zandrovelmist ZV_MODULE_DLL zprobe ZV_ZPROBE_EXE
        zv_test_server ZV_TEST_SERVER_EXE bench_floor_server ZV_FLOOR_SERVER_EXE bench_floor_watch ZV_FLOOR_WATCH_EXE
        bench_plain_window ZV_PLAIN_WINDOW_EXE bench_owner_data_floor ZV_OWNER_DATA_FLOOR_EXE)
    foreach(program IN LISTS ARGN)
        if(NOT TARGET ${program})
            return()
        endif()
    endforeach()
    foreach(program IN LISTS ARGN)
        list(FIND names ${program} at)
        if(at LESS 0)
            message(FATAL_ERROR "zv_program_paths: no definition for the program ${program}")
        endif()
        math(EXPR at "${at} + 1")
        list(GET names ${at} definition)
        target_compile_definitions(${target} PRIVATE ${definition}="$<TARGET_FILE:${program}>")
        add_dependencies(${target} ${program})
    endforeach()
endfunction()

# A Windows program or DLL of a build with debug information keeps it in <file>.debug beside it
# (found there by its debug link) rather than in its own sections: Wine loads every section of an
# image into memory, so 11 MB of DWARF made the editor's resident memory half again that of a
# plain window with the same controls, and its start read them all.
function(zv_split_debug_info target)
    if(NOT WIN32 OR NOT CMAKE_OBJCOPY)
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
                $<TARGET_FILE:${target}>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()

# Test properties for the tests of a win32 tree that scripts/test runs side by side (it gives CTest
# the resource "quiet_machine", 100 slots): a test that drives the real pointer and keyboard takes
# half of them, so that at most two such tests of a tree run at once (a program slowed by many
# others at once reads its input late, and a click or a key can be lost), and waits for a test that
# keeps processors busy (the hostile run), which takes them all; the busy one overlaps every other
# test. Plain `ctest` runs without resources and ignores both.
set(ZV_DRIVES_POINTER RESOURCE_GROUPS quiet_machine:50)
set(ZV_LOADS_MACHINE RESOURCE_GROUPS quiet_machine:100)

# zv_wine_test(<name> COMMAND <command> [<argument>...])
# A test that is a script starting Windows programs under Wine. (Test programs of the win32 tree
# need nothing of the kind: CTest starts each through the toolchain's emulator, cmake/wine-run.)
# In the win32 tree the script runs through `wine-run --command`: on an X display, in a Wine prefix
# and with a Wine server of its own, so it can run beside any other test. Elsewhere it runs as it is.
function(zv_wine_test name)
    cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
    set(launcher)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        set(launcher ${CMAKE_CROSSCOMPILING_EMULATOR} --command)
    endif()
    add_test(NAME ${name} COMMAND ${launcher} ${ARG_COMMAND})
endfunction()
