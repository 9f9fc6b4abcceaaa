# Compiler settings shared by every target of the project.

add_library(orvella_warnings INTERFACE)
target_compile_options(orvella_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wno-multichar -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>
)

if(ORVELLA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The include root is the repository root: #include "Common/Code/General/CString.h".
set(ORVELLA_INCLUDE_ROOT "${CMAKE_SOURCE_DIR}")

# orvella_library(NAME [SHARED] SOURCES ... LIBS ...)
function(orvella_library name)
    cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${ORVELLA_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE orvella_warnings)
endfunction()

# orvella_link_check(LIBRARY): links the static library whole into a module that may leave nothing
# undefined, against only what the library itself links. A static library alone links whatever it
# calls as long as the program links it too, so this is what makes a call into a library it does
# not link (a room above it) fail the build.
function(orvella_link_check library)
    set(source "${CMAKE_BINARY_DIR}/orvella_link_check.cpp")
    if(NOT EXISTS "${source}")
        file(WRITE "${source}" "// A link check takes its library's objects whole and has no code of its own.\n")
    endif()
    add_library(${library}LinkCheck MODULE "${source}")
    target_link_libraries(${library}LinkCheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    target_link_options(${library}LinkCheck PRIVATE -Wl,--no-undefined)
endfunction()
