# The newer fuzz targets replayed over their kept corpora (fuzz/corpus/) and
# the inputs that once made them fail (tests/data/fuzz/<target>/), built with
# the project's compiler and without libFuzzer.
foreach(target textlex_fuzz textwalk_fuzz checksuggest_fuzz clexkinds_fuzz)
  add_executable(${target}_replay ${PROJECT_SOURCE_DIR}/fuzz/${target}.cpp
                                  ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${target}_replay PRIVATE orth_exports orth_engine)
  target_include_directories(${target}_replay PRIVATE ${PROJECT_SOURCE_DIR}
                                                      ${PROJECT_SOURCE_DIR}/include)
  target_compile_options(${target}_replay PRIVATE ${ORTH_WARNINGS})
  add_test(NAME FuzzReplay.${target}
           COMMAND ${target}_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target}
                   ${CMAKE_CURRENT_SOURCE_DIR}/data/fuzz/${target})
  # Some inputs once took exponential time: a hang is a failure here.
  set_tests_properties(FuzzReplay.${target} PROPERTIES TIMEOUT 120)
endforeach()
