# The dumbbell station played by the real runner from a script, from the title through a
# failed round, its replay and a finished round back to the map, once at each screen size;
# included from tests.cmake.
add_executable(dumbbell_round_e2e_tests
  ${CMAKE_CURRENT_LIST_DIR}/dumbbell_round/DumbbellRoundE2ETest.cpp)
target_include_directories(dumbbell_round_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dumbbell_round_e2e_tests PRIVATE nlohmann_json::nlohmann_json
  SQLite::SQLite3 GTest::gtest GTest::gtest_main)
target_compile_options(dumbbell_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(dumbbell_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_DUMBBELL_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/dumbbell_round/dumbbell_round.script"
  FT_DUMBBELL_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/dumbbell_round")
add_dependencies(dumbbell_round_e2e_tests fitness-trail)
# One entry, so the rounds are played once and every check reads the same runs; their
# screenshots stay in the build tree under tests/dumbbell_round/<size>/shots.
add_test(NAME e2e_dumbbell_round COMMAND dumbbell_round_e2e_tests)
set_tests_properties(e2e_dumbbell_round PROPERTIES TIMEOUT 300)
