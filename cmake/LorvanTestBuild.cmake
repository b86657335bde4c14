# `lorvan_test_programs`: what CTest runs and what it installs, without the benchmarks and the
# screenshot tool, which no test starts. scripts/test.sh builds this target; scripts/build.sh
# still builds everything. Included last, once every folder has made its targets.
#
# Every target outside bench/ and tools/ that a plain build makes is in it, so a new library,
# test or installed program needs no edit here; a tool that a test starts comes in through the
# test's own add_dependencies().
function(lorvan_collect_build_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    lorvan_collect_build_targets(${child} child_targets)
    list(APPEND targets ${child_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The test programs' own code is compiled without optimisation and with line tables only: it
# compiles in about two thirds of the time, a failure still points to its line, and what a test
# exercises is the program's code, which keeps its build type's flags. The libraries under
# tests/ keep them too, since the benchmarks link them.
function(lorvan_lighten_test_executables targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    if(type STREQUAL "EXECUTABLE" AND folder MATCHES "^(tests|server/tests)(/|$)")
      target_compile_options(${target} PRIVATE -O0 -g1)
    endif()
  endforeach()
endfunction()

function(lorvan_add_test_programs_target)
  lorvan_collect_build_targets(${PROJECT_SOURCE_DIR} targets)
  set(wanted)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY" OR excluded
       OR folder MATCHES "^(bench|tools)(/|$)")
      continue()
    endif()
    list(APPEND wanted ${target})
  endforeach()
  lorvan_lighten_test_executables("${wanted}")
  add_custom_target(lorvan_test_programs)
  add_dependencies(lorvan_test_programs ${wanted})
endfunction()

lorvan_add_test_programs_target()
