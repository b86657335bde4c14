# Fuzz targets beyond the JSON one: one check library each, a corpus test each that runs the
# saved inputs once on every build, and with LORVAN_FUZZ a libFuzzer executable each
# (scripts/fuzz.sh runs them for a bounded time). Each check compiles the program's own
# source files it exercises, so that only they (and no coroutine code, which clang 14 cannot
# instrument with debug information) need the fuzzing instrumentation.
set(core ${PROJECT_SOURCE_DIR}/src/core)
set(models ${PROJECT_SOURCE_DIR}/src/ui/models)
set(transfer ${core}/transfer)
set(lorvan_fuzz_checks_extra
  "response_text|ResponseTextCheck.cpp|${core}/repository/ResponseText.h,${core}/repository/ResponseText.cpp|lorvan_json,lorvan_errors"
  "url_rule|UrlRuleCheck.cpp|${models}/EntryFormRules.h,${models}/EntryFormRules.cpp,${core}/domain/EntryUrlRule.h,${core}/domain/EntryUrlRule.cpp|Qt6::Core,Boost::url"
  "path_segment|PathSegmentCheck.cpp|${core}/repository/RequestAddress.h,${core}/repository/RequestAddress.cpp|lorvan_errors,Boost::url"
  "json_bookmarks|JsonBookmarksCheck.cpp|${transfer}/JsonBookmarks.cpp,${transfer}/JsonFields.cpp,${transfer}/TagNames.cpp,${transfer}/LorvanJsonFormat.cpp,${transfer}/PinboardReader.cpp,${transfer}/FirefoxJsonReader.cpp,${transfer}/ChromiumReader.cpp,${transfer}/MozLz4.cpp|lorvan_json,lorvan_errors,PkgConfig::LZ4"
  "table_import|TableImportCheck.cpp|${transfer}/CsvReader.cpp,${transfer}/PocketReader.cpp,${transfer}/TagNames.cpp,${transfer}/GumboTree.cpp,${transfer}/HtmlText.cpp,${transfer}/ImportPlan.cpp|lorvan_domain,lorvan_json,lorvan_errors,Qt6::Core,PkgConfig::GUMBO")
foreach(target_line IN LISTS lorvan_fuzz_checks_extra)
  string(REPLACE "|" ";" fields "${target_line}")
  list(GET fields 0 name)
  list(GET fields 1 check)
  list(GET fields 2 program_sources)
  list(GET fields 3 libraries)
  string(REPLACE "," ";" program_sources "${program_sources}")
  string(REPLACE "," ";" libraries "${libraries}")
  string(REPLACE "_" "-" folder "${name}")

  add_library(lorvan_fuzz_check_${name} STATIC FuzzCheck.h ${check} ${program_sources})
  lorvan_target_defaults(lorvan_fuzz_check_${name})
  set_target_properties(lorvan_fuzz_check_${name} PROPERTIES AUTOMOC ON)
  target_include_directories(lorvan_fuzz_check_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${core} ${models})
  target_link_libraries(lorvan_fuzz_check_${name} PUBLIC ${libraries})

  lorvan_add_test(NAME test_fuzz_corpus_${name} SOURCES CheckCorpusTest.cpp LIBRARIES lorvan_fuzz_check_${name} LABELS core)
  target_compile_definitions(test_fuzz_corpus_${name} PRIVATE LORVAN_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/corpus-${folder}")

  if(LORVAN_FUZZ)
    target_compile_options(lorvan_fuzz_check_${name} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_executable(fuzz_${name} FuzzMain.cpp)
    lorvan_target_defaults(fuzz_${name})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE lorvan_fuzz_check_${name})
  endif()
endforeach()
