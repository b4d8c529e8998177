# The command's reading of the language defaults that lie beside the bundled
# lexicons, tested as a module of its own.
if(TARGET language_defaults_test)
  target_sources(language_defaults_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth/language_defaults.cpp
                                                ${PROJECT_SOURCE_DIR}/tools/orth/options.cpp)
  target_include_directories(language_defaults_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth)
endif()
