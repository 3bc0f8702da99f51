# How a folder becomes a library or a program.

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/Empty.cpp CONTENT "")

set(KAVRO_COMMON_HEADERS
    <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map> <memory> <mutex>
    <numeric> <optional> <set> <span> <stdexcept> <string> <string_view> <typeindex> <unordered_map> <unordered_set>
    <utility> <variant> <vector> <fmt/format.h> <glm/common.hpp> <glm/geometric.hpp> <glm/vec2.hpp> <glm/vec3.hpp>)

# Instrumented, the game's code is half a gigabyte: linked into each of some fifty test programs, as the other builds
# do, it would take tens of gigabytes of disk. The sanitized build links each library once instead, as a shared library
# that the programs load, so it is compiled position-independent throughout (one flag for all, or the programs could
# not reuse the precompiled headers).
option(KAVRO_SHARED_LIBRARIES "Link each library once, as a shared library" OFF)
if(KAVRO_SHARED_LIBRARIES)
    add_compile_options(-fPIC)
    set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endif()

add_library(common_headers OBJECT ${CMAKE_BINARY_DIR}/Empty.cpp)
target_precompile_headers(common_headers PRIVATE ${KAVRO_COMMON_HEADERS})

# kavro_library(NAME [FLAT] [FOLDERS dir...] [USES library...] [PACKAGES pkg-config-name...] [LOADED pkg-config-name...])
#
# NAME compiles the folders (src/NAME by default), and with FLAT only the files directly in them, so that their
# subfolders can be libraries of their own; kavro_NAME links them with all that they use. They are object
# libraries because components and saved types register themselves, and an archive would drop those files.
# LOADED packages give their headers alone: the code loads their libraries when it first needs them (SharedLibrary).
function(kavro_library name)
    cmake_parse_arguments(ARG "FLAT" "" "FOLDERS;USES;PACKAGES;LOADED" ${ARGN})
    if(NOT ARG_FOLDERS)
        set(ARG_FOLDERS src/${name})
    endif()
    list(TRANSFORM ARG_FOLDERS APPEND /*.cpp)
    if(ARG_FLAT)
        file(GLOB sources CONFIGURE_DEPENDS ${ARG_FOLDERS})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_FOLDERS})
    endif()
    list(FILTER sources EXCLUDE REGEX /main\\.cpp$)

    list(TRANSFORM ARG_USES PREPEND kavro_)
    add_library(kavro_${name} INTERFACE)
    if(KAVRO_SHARED_LIBRARIES)
        # A shared library keeps every file too, and runs their registrations when it is loaded.
        add_library(${name} SHARED ${CMAKE_BINARY_DIR}/Empty.cpp ${sources})
        target_link_libraries(${name} PRIVATE ${ARG_USES})
        target_link_libraries(kavro_${name} INTERFACE ${name})
    else()
        add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/Empty.cpp ${sources})
        target_sources(kavro_${name} INTERFACE $<TARGET_OBJECTS:${name}>)
    endif()
    target_precompile_headers(${name} REUSE_FROM common_headers)
    target_link_libraries(kavro_${name} INTERFACE ${ARG_USES})

    if(ARG_LOADED)
        pkg_check_modules(${name}_loaded REQUIRED QUIET ${ARG_LOADED})
        target_include_directories(${name} SYSTEM PRIVATE ${${name}_loaded_INCLUDE_DIRS})
    endif()
    if(ARG_PACKAGES)
        # Only the include paths: the packages' defines would rule out the precompiled header.
        pkg_check_modules(${name}_packages REQUIRED QUIET ${ARG_PACKAGES})
        target_include_directories(${name} SYSTEM PRIVATE ${${name}_packages_INCLUDE_DIRS})
        target_link_libraries(kavro_${name} INTERFACE ${${name}_packages_LINK_LIBRARIES})
        if(KAVRO_SHARED_LIBRARIES)
            target_link_libraries(${name} PRIVATE ${${name}_packages_LINK_LIBRARIES})
        endif()
    endif()
endfunction()

# kavro_program(NAME MAIN USES library)
function(kavro_program name main)
    cmake_parse_arguments(ARG "" "USES" "" ${ARGN})
    file(GLOB main CONFIGURE_DEPENDS ${main})
    if(main)
        add_executable(${name} ${main})
        target_link_libraries(${name} PRIVATE kavro_${ARG_USES})
        add_dependencies(${name} assets)
    endif()
endfunction()
