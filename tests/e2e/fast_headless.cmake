# Headless runs that draw only for screenshots against runs that draw every frame; included
# from tests.cmake.
add_executable(fast_headless_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/fast_headless/FastHeadlessE2ETest.cpp)
target_link_libraries(fast_headless_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_options(fast_headless_e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(fast_headless_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_ROPE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/rope_round/rope_round.script"
  FT_FAST_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/fast_headless")
add_dependencies(fast_headless_e2e_tests fitness-trail)
add_test(NAME e2e_fast_headless COMMAND fast_headless_e2e_tests)
set_tests_properties(e2e_fast_headless PROPERTIES TIMEOUT 300)
