# Tests of the shared library itself: its symbol table, a C program against
# the public header, and a session run through dlopen.
if(WIN32)
  add_test(NAME dll_exports_only_the_ten
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:ORTH> -DOBJDUMP=${CMAKE_OBJDUMP}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_dll_exports.cmake)
else()
  add_test(NAME shared_library_exports_only_the_ten
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:ORTH> -DNM=${CMAKE_NM}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_exports.cmake)
endif()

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

# A whole session through the library loaded at run time. The Windows stage
# runs it on both builds and compares the two outputs.
add_executable(library_session library_session.cpp)
target_include_directories(library_session PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_options(library_session PRIVATE ${ORTH_WARNINGS})
target_link_libraries(library_session PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(library_session ORTH)
if(TARGET orth_lexicon_en_US)
  set(orth_session_lexicon ${ORTH_BUILD_LEXICONDIR}/en_US.clx)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/library_session_work)
  add_test(NAME library_session
           COMMAND library_session $<TARGET_FILE:ORTH> ${orth_session_lexicon}
                   ${CMAKE_CURRENT_BINARY_DIR}/library_session_work)
endif()
