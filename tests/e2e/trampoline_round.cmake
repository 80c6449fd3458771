# A whole round on the trampoline played by the real runner from a script, from the title
# back to the map, on a phone and a tablet screen; included from tests.cmake.
add_executable(trampoline_round_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/trampoline_round/TrampolineRoundE2ETest.cpp)
target_link_libraries(trampoline_round_e2e_tests PRIVATE nlohmann_json::nlohmann_json
  SQLite::SQLite3 GTest::gtest GTest::gtest_main)
target_compile_options(trampoline_round_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(trampoline_round_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_TRAMPOLINE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/trampoline_round/trampoline_round.script"
  FT_TRAMPOLINE_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/trampoline_round")
add_dependencies(trampoline_round_e2e_tests fitness-trail)
# One entry: both screens are played once and every check reads those runs; the
# screenshots stay in the build tree under tests/trampoline_round/<size>/shots.
add_test(NAME e2e_trampoline_round COMMAND trampoline_round_e2e_tests)
set_tests_properties(e2e_trampoline_round PROPERTIES TIMEOUT 300)
