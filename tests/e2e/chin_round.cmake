# A whole round of chin-ups played by the real runner from a script with drags, from the
# title back to the map, on a phone and on a tablet-sized screen; included from tests.cmake.
add_executable(chin_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/chin_round/ChinRoundE2ETest.cpp)
target_link_libraries(chin_round_e2e_tests PRIVATE ft_engine nlohmann_json::nlohmann_json
  GTest::gtest GTest::gtest_main)
target_compile_options(chin_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(chin_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_CHIN_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/chin_round/chin_round.script"
  FT_CHIN_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/chin_round")
add_dependencies(chin_round_e2e_tests fitness-trail)
# One entry, so each screen plays its round once and every check reads the same runs; the
# screenshots stay in the build tree under tests/chin_round/<screen>/shots.
add_test(NAME e2e_chin_round COMMAND chin_round_e2e_tests)
set_tests_properties(e2e_chin_round PROPERTIES TIMEOUT 300)
