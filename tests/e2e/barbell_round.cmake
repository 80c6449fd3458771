# A whole round of the barbell played by the real runner from a script, from the map back
# to the map, on a phone and a tablet-shaped screen; included from tests.cmake.
add_executable(barbell_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/barbell_round/BarbellRoundE2ETest.cpp)
target_link_libraries(barbell_round_e2e_tests PRIVATE nlohmann_json::nlohmann_json SQLite::SQLite3
  GTest::gtest GTest::gtest_main)
target_compile_options(barbell_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(barbell_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_BARBELL_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/barbell_round/barbell_round.script"
  FT_BARBELL_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/barbell_round")
add_dependencies(barbell_round_e2e_tests fitness-trail)
# One entry, so the round is played once per screen and every check reads the same runs;
# the screenshots stay in the build tree under tests/barbell_round/<size>/shots.
add_test(NAME e2e_barbell_round COMMAND barbell_round_e2e_tests)
set_tests_properties(e2e_barbell_round PROPERTIES TIMEOUT 300)
