# The tools' text conversion is tested from its own source, and the
# Python package's character table against the character rules.
if(TARGET encoding_test)
  target_sources(encoding_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/shared/encoding.cpp)
  target_include_directories(encoding_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/shared)
endif()
add_test(NAME python_chartable_parity
  COMMAND make_python_chartable --check ${PROJECT_SOURCE_DIR}/python/orth/_chartable.py)
# So is its reading of input that is UTF-16 or binary data.
if(TARGET input_text_test)
  target_sources(input_text_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth/input_text.cpp
                                         ${PROJECT_SOURCE_DIR}/tools/shared/encoding.cpp)
  target_include_directories(input_text_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth
                                                     ${PROJECT_SOURCE_DIR}/tools/shared)
endif()
