# A whole round of the bike played by the real runner from a script, from the title with
# the bike station open back to the map, once at each screen size; included from
# tests.cmake.
add_executable(bike_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/bike_round/BikeRoundE2ETest.cpp)
target_include_directories(bike_round_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bike_round_e2e_tests PRIVATE nlohmann_json::nlohmann_json SQLite::SQLite3
  GTest::gtest GTest::gtest_main)
target_compile_options(bike_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(bike_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_BIKE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/bike_round/bike_round.script"
  FT_BIKE_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/bike_round")
add_dependencies(bike_round_e2e_tests fitness-trail)
# One entry, so the rounds are played once and every check reads the same runs; their
# screenshots stay in the build tree under tests/bike_round/<size>/shots.
add_test(NAME e2e_bike_round COMMAND bike_round_e2e_tests)
set_tests_properties(e2e_bike_round PROPERTIES TIMEOUT 300)
