# The Enchant provider's own test: the module loaded as Enchant loads it and
# driven through its tables (tests/enchant/). scripts/run-enchant-tests runs
# the real clients over an installed provider.
if(TARGET enchant_orth)
  add_executable(enchant_provider_test ${CMAKE_CURRENT_SOURCE_DIR}/enchant/enchant_provider_test.cpp)
  target_link_libraries(enchant_provider_test PRIVATE orth_engine_internals GTest::gtest
                                                      GTest::gtest_main PkgConfig::ENCHANT
                                                      ${CMAKE_DL_LIBS})
  target_include_directories(enchant_provider_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(enchant_provider_test PRIVATE ${ORTH_WARNINGS})
  target_compile_definitions(enchant_provider_test PRIVATE
    ORTH_ENCHANT_MODULE="$<TARGET_FILE:enchant_orth>")
  add_dependencies(enchant_provider_test enchant_orth orth_lexicon_en_US orth_correct_models)
  gtest_discover_tests(enchant_provider_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # A provider of no engine that takes every word, for the tests that show
  # Enchant choosing a provider by its ordering.
  add_library(enchant_decoy MODULE ${CMAKE_CURRENT_SOURCE_DIR}/enchant/decoy_provider.c)
  target_link_libraries(enchant_decoy PRIVATE PkgConfig::ENCHANT)
  set_target_properties(enchant_decoy PROPERTIES PREFIX ""
                        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/enchant)
elseif(NOT WIN32)
  add_test(NAME enchant_provider_left_out
    COMMAND sh -c "echo 'The Enchant provider is not part of this build (no enchant-2 for it: Debian libenchant-2-dev; see the configure step): its tests are skipped'; exit 77")
  set_tests_properties(enchant_provider_left_out PROPERTIES SKIP_RETURN_CODE 77)
endif()
