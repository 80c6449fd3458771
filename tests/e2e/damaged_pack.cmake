# The real game from a copy of the pack with a damaged picture; included from tests.cmake.
add_executable(damaged_pack_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/damaged_pack/DamagedPackE2ETest.cpp)
target_link_libraries(damaged_pack_e2e_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest
  GTest::gtest_main)
target_compile_options(damaged_pack_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(damaged_pack_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_DAMAGED_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/damaged_pack")
add_dependencies(damaged_pack_e2e_tests fitness-trail)
gtest_discover_tests(damaged_pack_e2e_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
