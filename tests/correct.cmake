# The correction layer's tests: the layer linked statically beside the
# engine, the fixed sample of OCR pairs against the built models, the OCR
# models installed for each language, and a C program over the two shared
# libraries.
if(TARGET correct_test)
  target_link_libraries(correct_test PRIVATE orth_correct_builder)
  target_include_directories(correct_test PRIVATE ${PROJECT_SOURCE_DIR})
endif()
if(TARGET correct_sample_test)
  target_link_libraries(correct_sample_test PRIVATE orth_correct_static)
  target_include_directories(correct_sample_test PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(correct_sample_test PRIVATE
    ORTH_OCR_SAMPLE="${CMAKE_CURRENT_SOURCE_DIR}/data/ocr/sample.tsv"
    ORTH_MODELS="${ORTH_BUILD_LEXICONDIR}")
  add_dependencies(correct_sample_test orth_correct_models)
  if(TARGET orth_lexicon_en_US)
    add_dependencies(correct_sample_test orth_lexicon_en_US)
  endif()
endif()

add_executable(correct_c_test correct_c_test.c)
target_link_libraries(correct_c_test PRIVATE ORTHCorrect ORTH)
target_compile_options(correct_c_test PRIVATE ${ORTH_WARNINGS})
target_compile_definitions(correct_c_test PRIVATE ORTH_MODELS="${ORTH_BUILD_LEXICONDIR}")
add_dependencies(correct_c_test orth_correct_models)
add_test(NAME correct_c_test COMMAND correct_c_test)

if(TARGET correct_cli_test AND TARGET orth)
  target_compile_definitions(correct_cli_test PRIVATE ORTH_CLI_PATH="$<TARGET_FILE:orth>"
    ORTH_CLI_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/cli")
  add_dependencies(correct_cli_test orth orth_lexicon_en_US orth_correct_models)
endif()

if(TARGET correct_read_words_test)
  target_link_libraries(correct_read_words_test PRIVATE orth_correct_builder)
  target_include_directories(correct_read_words_test PRIVATE ${PROJECT_SOURCE_DIR})
endif()

if(TARGET correct_models_test)
  target_link_libraries(correct_models_test PRIVATE orth_correct_static)
  target_include_directories(correct_models_test PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(correct_models_test PRIVATE ORTH_MODELS="${ORTH_BUILD_LEXICONDIR}")
  add_dependencies(correct_models_test orth_correct_models)
endif()

if(TARGET correct_near_test)
  target_link_libraries(correct_near_test PRIVATE orth_correct_builder)
  target_include_directories(correct_near_test PRIVATE ${PROJECT_SOURCE_DIR})
endif()
