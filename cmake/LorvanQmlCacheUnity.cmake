# The C++ that qmlcachegen writes for each QML file spends most of its compile time reading the
# same QtQml headers; compiled in batches of eight per translation unit, the module's compiled
# QML builds in about a quarter of the time. Each generated file keeps its code in a namespace
# named after its QML file, so batching cannot make names clash. The module's hand-written C++
# is compiled one file at a time, as before.
function(lorvan_batch_compiled_qml target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(hand_written)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "/\\.rcc/qmlcache/")
      list(APPEND hand_written ${source})
    endif()
  endforeach()
  set_source_files_properties(${hand_written} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

lorvan_batch_compiled_qml(lorvan_ui)
