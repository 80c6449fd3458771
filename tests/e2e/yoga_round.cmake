# A whole round of yoga played by the real runner from a script, steered by held arrow
# keys, from the title back to the map, at a phone and a tablet size; included from
# tests.cmake.
add_executable(yoga_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/yoga_round/YogaRoundE2ETest.cpp)
# The game library only to write the starting store as the game keeps it.
target_link_libraries(yoga_round_e2e_tests PRIVATE ft_engine nlohmann_json::nlohmann_json
  GTest::gtest GTest::gtest_main)
target_compile_options(yoga_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(yoga_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_YOGA_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/yoga_round/yoga_round.script"
  FT_YOGA_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/yoga_round")
add_dependencies(yoga_round_e2e_tests fitness-trail)
# One entry, so each size is played once and every check reads the same runs; the
# screenshots stay in the build tree under tests/yoga_round/<size>/shots.
add_test(NAME e2e_yoga_round COMMAND yoga_round_e2e_tests)
set_tests_properties(e2e_yoga_round PROPERTIES TIMEOUT 300)

# The desktop's arrow keys against the yoga station's largest drift: the desktop input and
# one station's scene in one test, so it sits with the runs that cross the layers.
add_executable(keyboard_balance_tests
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_balance/KeyboardBalanceTest.cpp)
target_link_libraries(keyboard_balance_tests PRIVATE fitnesstrail ft_sdl ft_root_station_yoga
  ft_test_support GTest::gtest GTest::gtest_main)
target_compile_options(keyboard_balance_tests PRIVATE ${FT_WARNINGS})
gtest_discover_tests(keyboard_balance_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
