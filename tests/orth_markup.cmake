# The markup modes' filters are standard C++ alone: their test takes them
# without the command.
if(TARGET orth_markup_test)
  target_link_libraries(orth_markup_test PRIVATE orth_markup)
endif()
