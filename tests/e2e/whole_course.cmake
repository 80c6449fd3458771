# The whole course from a fresh store to the success scene, played by a bot through the
# real runner (it reads every state dump before it acts); included from tests.cmake.
add_executable(whole_course_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/whole_course/WholeCourseE2ETest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_course/CourseBot.cpp)
target_include_directories(whole_course_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(whole_course_e2e_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest
  GTest::gtest_main)
target_compile_options(whole_course_e2e_tests PRIVATE ${FT_WARNINGS})
if(EXISTS ${CMAKE_SOURCE_DIR}/games/yoga/CMakeLists.txt)
  set(FT_COURSE_HAS_YOGA 1)
else()
  set(FT_COURSE_HAS_YOGA 0)
endif()
target_compile_definitions(whole_course_e2e_tests PRIVATE
  FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
  FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
  FT_HAVE_YOGA=${FT_COURSE_HAS_YOGA}
  FT_COURSE_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/whole_course")
add_dependencies(whole_course_e2e_tests fitness-trail)
# One entry, so the course is played once and every check reads the same run.
add_test(NAME e2e_whole_course COMMAND whole_course_e2e_tests)
set_tests_properties(e2e_whole_course PROPERTIES TIMEOUT 600)
