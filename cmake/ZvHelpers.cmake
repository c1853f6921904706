# Build conventions shared by every folder.
#
# A folder's library is every .cpp file in it; files ending in _win32.cpp talk to Windows and are
# compiled only in the win32 tree. Nothing else may include <windows.h>.

function(zv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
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
# One test executable; in the win32 tree CTest runs it under Wine.
function(zv_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ZV_GMOCK} ${ZV_GTEST_MAIN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    zv_warnings(${name})
    if(WIN32)
        # Console program: googletest writes its report to standard output.
        target_link_options(${name} PRIVATE -mconsole)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
