# The rules of the scripts that derive words for the bundled lexicons, run
# by the Python that the build machine has (their tests need no package).
find_program(ORTH_PYTHON3 python3)
if(ORTH_PYTHON3 AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME LanguageScripts.DeriveWords
           COMMAND ${ORTH_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/language_scripts_test.py)
endif()
