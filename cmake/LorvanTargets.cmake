# mold links the many test programs, each with the Qt libraries and full debug information,
# several times faster than the default linker; without it, that one is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold LORVAN_HAVE_MOLD)
if(LORVAN_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Shared compiler settings for every target of the project.
function(lorvan_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LORVAN_SANITIZE)
    # Line tables (-g1) are all a sanitizer report needs, and they compile faster than full
    # debug information.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -g1)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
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
