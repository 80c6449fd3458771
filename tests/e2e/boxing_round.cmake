# A whole round of boxing played by a bot through the real runner, from the map back to
# the map: the test reads each state dump to see where the sandbag is and punches there.
# Included from tests.cmake.
add_executable(boxing_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/boxing_round/BoxingRoundE2ETest.cpp)
target_include_directories(boxing_round_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(boxing_round_e2e_tests PRIVATE nlohmann_json::nlohmann_json SQLite::SQLite3
  GTest::gtest GTest::gtest_main)
target_compile_options(boxing_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(boxing_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_BOXING_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/boxing_round")
add_dependencies(boxing_round_e2e_tests fitness-trail)
# One entry, so the round is played once and every check reads the same run; its
# screenshots stay in the build tree under tests/boxing_round/shots.
add_test(NAME e2e_boxing_round COMMAND boxing_round_e2e_tests)
set_tests_properties(e2e_boxing_round PROPERTIES TIMEOUT 300)
