# mold links the many test programs, each with the Qt libraries and full debug information,
# several times faster than the default linker; without it, that one is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold LORVAN_HAVE_MOLD)
if(LORVAN_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Most of each translation unit's compile time is spent reading the same Qt and QCoro headers
# (a 40-line source file preprocesses to over 3 MB): compiled eight sources to a unit, the
# project builds in a fraction of the time. Names private to a source file are therefore kept
# unique within its folder.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# In a unity source every file is the main file, so GCC takes a coroutine frame or a class that
# holds a type from its own file's anonymous namespace for one that leaks it from a header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# Shared compiler settings for every target of the project.
function(lorvan_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LORVAN_SANITIZE)
    # Line tables (-g1) are all a sanitizer report needs, and they compile faster than full
    # debug information.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -g1)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang 14 cannot emit the function-type check for a coroutine's split-off parts
      # ("Cannot represent a difference across sections"); GCC has no such check either.
      target_compile_options(${target} PRIVATE -fno-sanitize=function)
    endif()
  endif()
endfunction()

# A test executable run by CTest. Usage:
#   lorvan_add_test(NAME test_json SOURCES a.cpp b.cpp LIBRARIES lorvan_json [LABELS core])
function(lorvan_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  lorvan_target_defaults(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test ${ARG_LIBRARIES})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT 300)
  if(ARG_LABELS)
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# A test that starts the program or the server as a process of its own gets its path in the
# macro `macro`. The peer is built with the test, unless LORVAN_PEER_BUILD_DIR names a build
# that already holds it: the sanitizer build takes both from the plain build, since the code it
# checks is the tests' own and compiling the whole user interface again with the sanitizers
# would double the time of the test run.
set(LORVAN_PEER_BUILD_DIR "" CACHE PATH "A build of this project whose program and server the tests start")
function(lorvan_test_starts test macro peer)
  if(LORVAN_PEER_BUILD_DIR)
    get_target_property(peer_dir ${peer} BINARY_DIR)
    file(RELATIVE_PATH relative_dir ${CMAKE_BINARY_DIR} ${peer_dir})
    set(path "${LORVAN_PEER_BUILD_DIR}/${relative_dir}/$<TARGET_FILE_NAME:${peer}>")
  else()
    set(path "$<TARGET_FILE:${peer}>")
    add_dependencies(${test} ${peer})
  endif()
  target_compile_definitions(${test} PRIVATE ${macro}="${path}")
endfunction()
