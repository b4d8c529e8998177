# The orth command's tests run the built program: they need its path, the
# fixtures, cmake for an installation, and the program and its bundled
# lexicon built first.
foreach(cli_test orth_cli_test orth_editor_test orth_output_test orth_interactive_test
                 orth_command_line_test orth_links_test orth_rights_test orth_modes_test
                 orth_stream_test orth_languages_test orth_compounds_test)
  if(TARGET ${cli_test} AND TARGET orth)
    target_compile_definitions(${cli_test} PRIVATE
      ORTH_CLI_PATH="$<TARGET_FILE:orth>"
      ORTH_CLI_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/cli"
      ORTH_CMAKE_COMMAND="${CMAKE_COMMAND}")
    add_dependencies(${cli_test} orth orth_lexicon_en_US)
    if(TARGET orth_lexicons_languages)
      add_dependencies(${cli_test} orth_lexicons_languages)
    endif()
  endif()
endforeach()
# The installation test installs the whole build, the library included.
if(TARGET orth_cli_test AND TARGET orth)
  add_dependencies(orth_cli_test ORTH orth_correct_models)
endif()
# The streaming tests run orth correct too.
if(TARGET orth_stream_test AND TARGET orth)
  add_dependencies(orth_stream_test orth_correct_models)
endif()

# The command's failure tests run it the same way.
if(TARGET orth_failures_test AND TARGET orth)
  target_compile_definitions(orth_failures_test PRIVATE
    ORTH_CLI_PATH="$<TARGET_FILE:orth>"
    ORTH_CLI_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/cli")
  add_dependencies(orth_failures_test orth)
endif()
