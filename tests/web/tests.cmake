# The web version played in headless Chromium (tests/web/run.sh builds it first; the
# third-party libraries come from a cache outside the build tree). Once per build: the
# sanitizer build has nothing of its own to add here. Screenshots and figures end up in
# <build>/web/shots.
if(NOT FT_SANITIZE)
  add_test(NAME web_browser
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run.sh $<TARGET_FILE:fitness-trail> ${CMAKE_BINARY_DIR}/web)
  # Alone: its build and the browser take every core, which would starve the tests that
  # play in real time.
  set_tests_properties(web_browser PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
  # The page as an installed app: offline play and the update to a second build.
  add_test(NAME web_offline COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_offline.sh ${CMAKE_BINARY_DIR}/web)
  set_tests_properties(web_offline PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endif()
