# The text library: its functions linked statically, its shared library's
# symbol table, and a C program against its header over the shared library.
if(TARGET orth_text_test)
  target_link_libraries(orth_text_test PRIVATE orth_text_static)
endif()

if(NOT WIN32)
  add_test(NAME text_library_exports_only_its_functions
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:ORTHText> -DNM=${CMAKE_NM}
                   "-DEXPECTED=OrthTextIgnoresWord,OrthTextJoinedWord,OrthTextNextWord,OrthTextPreviousWord,OrthTextSuggestScore,OrthTextWord,OrthTextWordPart"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_exports.cmake)
endif()

add_executable(orth_text_c_test orth_text_c_test.c)
target_link_libraries(orth_text_c_test PRIVATE ORTHText)
target_compile_options(orth_text_c_test PRIVATE ${ORTH_WARNINGS})
add_test(NAME orth_text_c_test COMMAND orth_text_c_test)
