# The compound rule above the engine, tested as a module of its own.
if(TARGET compounds_test)
  target_link_libraries(compounds_test PRIVATE orth_tools_shared)
endif()
