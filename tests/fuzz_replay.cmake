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

# The markup modes' filter target, over the command's own filter sources.
if(TARGET orth_markup)
  add_executable(markup_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/markup_fuzz.cpp
                                    ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(markup_fuzz_replay PRIVATE orth_markup)
  target_compile_options(markup_fuzz_replay PRIVATE ${ORTH_WARNINGS})
  add_test(NAME FuzzReplay.markup_fuzz
           COMMAND markup_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/markup_fuzz
                   ${CMAKE_CURRENT_SOURCE_DIR}/data/fuzz/markup_fuzz)
  set_tests_properties(FuzzReplay.markup_fuzz PROPERTIES TIMEOUT 120)
endif()
# The language server's message reader, replayed the same way over its kept
# corpus; it is built from the command's sources.
if(TARGET orth)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  add_executable(lsp_reader_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/lsp_reader_fuzz.cpp
                                        ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp
                                        ${PROJECT_SOURCE_DIR}/tools/orth/lsp_transport.cpp
                                        ${PROJECT_SOURCE_DIR}/tools/orth/lsp_document.cpp
                                        ${PROJECT_SOURCE_DIR}/tools/shared/encoding.cpp)
  target_include_directories(lsp_reader_fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}
                                                            ${PROJECT_SOURCE_DIR}/tools/shared
                                                            ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(lsp_reader_fuzz_replay PRIVATE nlohmann_json::nlohmann_json)
  target_compile_options(lsp_reader_fuzz_replay PRIVATE ${ORTH_WARNINGS})
  add_test(NAME FuzzReplay.lsp_reader_fuzz
           COMMAND lsp_reader_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/lsp_reader_fuzz)
  set_tests_properties(FuzzReplay.lsp_reader_fuzz PROPERTIES TIMEOUT 120)
endif()
