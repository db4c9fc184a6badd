# Included into the configuration of an older tree (CMAKE_PROJECT_INCLUDE) by bench/baseline:
# builds this tree's benchmark drivers against that tree's libraries, with DEDEVED_BASELINE so
# they take the path the older program took.
foreach(driver section-search/bench_section_search section-scan/bench_section_scan)
  get_filename_component(name ${driver} NAME)
  add_executable(${name}_baseline ${DEDEVED_BENCH_SOURCE}/${driver}.cpp)
  target_compile_definitions(${name}_baseline PRIVATE DEDEVED_BASELINE)
  set_target_properties(${name}_baseline PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_link_libraries(${name}_baseline PRIVATE search catalog_ui web)
endforeach()
