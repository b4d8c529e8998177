# The language server's framing and documents are tested from their own
# sources; its protocol through the built command, like the command's other
# tests.
if(TARGET lsp_transport_test)
  target_sources(lsp_transport_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth/lsp_transport.cpp)
  target_include_directories(lsp_transport_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth)
endif()
if(TARGET lsp_document_test)
  target_sources(lsp_document_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth/lsp_document.cpp
                                           ${PROJECT_SOURCE_DIR}/tools/shared/encoding.cpp)
  target_include_directories(lsp_document_test PRIVATE ${PROJECT_SOURCE_DIR}/tools/orth
                                                       ${PROJECT_SOURCE_DIR}/tools/shared)
endif()
if(TARGET orth_lsp_test AND TARGET orth)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  target_link_libraries(orth_lsp_test PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(orth_lsp_test PRIVATE
    ORTH_CLI_PATH="$<TARGET_FILE:orth>"
    ORTH_CLI_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/cli")
  add_dependencies(orth_lsp_test orth orth_lexicon_en_US)
endif()
