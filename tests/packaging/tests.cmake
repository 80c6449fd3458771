# The install layout: a tree installed under a prefix that is not the one built for plays
# from its own pack, found beside the program without --resources (scripts/package-check.sh
# plays the Debian package itself).
add_test(NAME packaging_staged_install
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/staged_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(packaging_staged_install PROPERTIES TIMEOUT 300)
