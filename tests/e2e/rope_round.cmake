# A whole round of rope skipping played by the real runner from a script, from the title
# back to the map; included from tests.cmake.
add_executable(rope_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/rope_round/RopeRoundE2ETest.cpp)
target_link_libraries(rope_round_e2e_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest
  GTest::gtest_main)
target_compile_options(rope_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(rope_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_ROPE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/rope_round/rope_round.script"
  FT_ROPE_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/rope_round")
add_dependencies(rope_round_e2e_tests fitness-trail)
# One entry, so the round is played once and every check reads the same run; its
# screenshots stay in the build tree under tests/rope_round/shots.
add_test(NAME e2e_rope_round COMMAND rope_round_e2e_tests)
set_tests_properties(e2e_rope_round PROPERTIES TIMEOUT 300)
