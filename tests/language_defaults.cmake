# The reading of the language defaults that lie beside the bundled lexicons,
# tested as a module of its own.
if(TARGET language_defaults_test)
  target_link_libraries(language_defaults_test PRIVATE orth_tools_shared)
endif()
