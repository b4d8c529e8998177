# Installs into a temporary prefix and links a C program against it both ways.
# A sanitized library cannot be linked by a plain program, so that build skips it;
# a cross build has no consumer toolchain to link with, so Windows skips it too.
if(NOT ORTH_SANITIZE AND NOT WIN32)
  add_test(NAME install_find_package_and_pkg_config
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/install_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${CMAKE_C_COMPILER} "${CMAKE_C_FLAGS}")
  set_tests_properties(install_find_package_and_pkg_config PROPERTIES TIMEOUT 300)
endif()
