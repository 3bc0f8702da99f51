# How a folder becomes a library or a program.

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/Empty.cpp CONTENT "")

set(KAVRO_COMMON_HEADERS
    <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map> <memory> <mutex>
    <numeric> <optional> <set> <span> <stdexcept> <string> <string_view> <typeindex> <unordered_map> <unordered_set>
    <utility> <variant> <vector> <fmt/format.h> <glm/common.hpp> <glm/geometric.hpp> <glm/vec2.hpp> <glm/vec3.hpp>)

add_library(common_headers OBJECT ${CMAKE_BINARY_DIR}/Empty.cpp)
target_precompile_headers(common_headers PRIVATE ${KAVRO_COMMON_HEADERS})

# kavro_library(NAME [FLAT] [FOLDERS dir...] [USES library...] [PACKAGES pkg-config-name...])
#
# NAME compiles the folders (src/NAME by default), and with FLAT only the files directly in them, so that their
# subfolders can be libraries of their own; kavro_NAME links them with all that they use. They are object
# libraries because components and saved types register themselves, and an archive would drop those files.
function(kavro_library name)
    cmake_parse_arguments(ARG "FLAT" "" "FOLDERS;USES;PACKAGES" ${ARGN})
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

    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/Empty.cpp ${sources})
    target_precompile_headers(${name} REUSE_FROM common_headers)

    add_library(kavro_${name} INTERFACE)
    target_sources(kavro_${name} INTERFACE $<TARGET_OBJECTS:${name}>)
    list(TRANSFORM ARG_USES PREPEND kavro_)
    target_link_libraries(kavro_${name} INTERFACE ${ARG_USES})

    if(ARG_PACKAGES)
        # Only the include paths: the packages' defines would rule out the precompiled header.
        pkg_check_modules(${name}_packages REQUIRED QUIET ${ARG_PACKAGES})
        target_include_directories(${name} SYSTEM PRIVATE ${${name}_packages_INCLUDE_DIRS})
        target_link_libraries(kavro_${name} INTERFACE ${${name}_packages_LINK_LIBRARIES})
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
