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

# The one-definition check: two classes of one qualified name in one program link without a word
# from static libraries, and the program then builds one with the other's layout. With
# ORVELLA_ODR_CHECK on (GCC), every object also carries the compiler's intermediate form, and
# orvella_odr_check(LIBRARY) links the library and every library of ours below it whole, with
# link-time optimisation and ODR violations as errors: a second definition of a class, or of a
# function, fails the build. The objects keep their ordinary code, so every other link is as without it.
option(ORVELLA_ODR_CHECK "Fail the build on two definitions of one class (GCC link-time check)" OFF)
if(ORVELLA_ODR_CHECK)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "ORVELLA_ODR_CHECK needs GCC, whose link-time optimiser compares the definitions")
    endif()
    add_compile_options(-flto=auto -ffat-lto-objects)
    # Everything but the checks links the objects' ordinary code, as without the check.
    add_link_options(-fno-lto)
endif()

# The static libraries of ours that a target links, directly or through the libraries it links
# (some link each other both ways, so each is visited once).
function(orvella_static_libraries_linked target out)
    set(found "")
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        get_target_property(libraries ${current} LINK_LIBRARIES)
        foreach(library IN LISTS libraries)
            if(TARGET ${library} AND NOT library STREQUAL "orvella_warnings" AND NOT library IN_LIST found)
                get_target_property(type ${library} TYPE)
                get_target_property(imported ${library} IMPORTED)
                if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
                    list(APPEND found ${library})
                    list(APPEND pending ${library})
                endif()
            endif()
        endforeach()
    endwhile()
    list(REMOVE_ITEM found ${target})
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(orvella_odr_check library)
    if(NOT ORVELLA_ODR_CHECK)
        return()
    endif()
    orvella_static_libraries_linked(${library} below)
    set(whole "")
    foreach(each IN LISTS library below)
        list(APPEND whole "$<TARGET_FILE:${each}>")
    endforeach()
    set(source "${CMAKE_BINARY_DIR}/orvella_odr_check.cpp")
    if(NOT EXISTS "${source}")
        file(WRITE "${source}" "// An ODR check takes its libraries' objects whole and has no code of its own.\n")
    endif()
    add_library(${library}OdrCheck MODULE "${source}")
    # The archives whole first; linked again as usual after, for what they link outside the project.
    target_link_options(${library}OdrCheck PRIVATE -flto=auto -Wodr -Werror=odr -Werror=lto-type-mismatch
                        -Wl,--whole-archive ${whole} -Wl,--no-whole-archive)
    target_link_libraries(${library}OdrCheck PRIVATE ${library})
endfunction()
