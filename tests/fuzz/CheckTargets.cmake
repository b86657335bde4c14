# Fuzz targets beyond the JSON one: one check library each, a corpus test each that runs the
# saved inputs once on every build, and with LORVAN_FUZZ a libFuzzer executable each
# (scripts/fuzz.sh runs them for a bounded time).
set(lorvan_fuzz_checks_extra
  "response_text|ResponseTextCheck.cpp|lorvan_repository"
  "url_rule|UrlRuleCheck.cpp|lorvan_models"
  "path_segment|PathSegmentCheck.cpp|lorvan_repository")
foreach(spec IN LISTS lorvan_fuzz_checks_extra)
  string(REPLACE "|" ";" parts "${spec}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 library)
  string(REPLACE "_" "-" folder "${name}")

  add_library(lorvan_fuzz_check_${name} STATIC FuzzCheck.h ${source})
  lorvan_target_defaults(lorvan_fuzz_check_${name})
  target_include_directories(lorvan_fuzz_check_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(lorvan_fuzz_check_${name} PUBLIC ${library})

  lorvan_add_test(NAME test_fuzz_corpus_${name} SOURCES CheckCorpusTest.cpp LIBRARIES lorvan_fuzz_check_${name} LABELS core)
  target_compile_definitions(test_fuzz_corpus_${name} PRIVATE LORVAN_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/corpus-${folder}")

  if(LORVAN_FUZZ)
    foreach(target IN ITEMS lorvan_fuzz_check_${name} ${library})
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    endforeach()
    add_executable(fuzz_${name} FuzzMain.cpp)
    lorvan_target_defaults(fuzz_${name})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE lorvan_fuzz_check_${name})
  endif()
endforeach()
