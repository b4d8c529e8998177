# Tests of the shared library itself: its symbol table, a C program against
# the public header, and a session run through dlopen.
add_test(NAME shared_library_exports_only_the_ten
         COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:ORTH> -DNM=${CMAKE_NM}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_exports.cmake)

add_executable(c_api_test c_api_test.c)
target_link_libraries(c_api_test PRIVATE ORTH)
target_compile_options(c_api_test PRIVATE ${ORTH_WARNINGS})
add_test(NAME c_api_test COMMAND c_api_test)

if(TARGET shared_library_test)
  target_compile_definitions(shared_library_test PRIVATE
    ORTH_SHARED_LIBRARY_PATH="$<TARGET_FILE:ORTH>")
  target_link_libraries(shared_library_test PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(shared_library_test ORTH)
endif()
