# The page as an installable web app that plays offline: its manifest and icons, the script
# that registers the service worker, and the worker (sw.js), written last from the digests
# of every other file of the site (OfflineCache.cmake).
set(FT_OFFLINE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/manifest.webmanifest
  ${CMAKE_CURRENT_SOURCE_DIR}/offline.js)
set(FT_WORKER_TEMPLATE ${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in)
add_custom_command(OUTPUT ${FT_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FT_SITE_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${FT_OFFLINE_FILES} ${FT_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${FT_RESOURCES_DIR}/icon.png ${FT_SITE_DIR}/icons/icon-128.png
  COMMAND ${CMAKE_COMMAND} -E copy ${FT_RESOURCES_DIR}/ipad/icon.png
    ${FT_SITE_DIR}/icons/icon-256.png
  COMMAND ${CMAKE_COMMAND} -DFT_SITE_DIR=${FT_SITE_DIR} -DFT_WORKER_TEMPLATE=${FT_WORKER_TEMPLATE}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/OfflineCache.cmake
  DEPENDS fitness-trail-web ${FT_SITE_DIR}/page.js ${FT_SITE_DIR}/page.css ${FT_OFFLINE_FILES}
    ${FT_WORKER_TEMPLATE} ${CMAKE_CURRENT_SOURCE_DIR}/OfflineCache.cmake
    ${FT_RESOURCES_DIR}/icon.png ${FT_RESOURCES_DIR}/ipad/icon.png
  COMMENT "Writing the page's offline copy list (sw.js)" VERBATIM)
add_custom_target(ft_web_offline ALL DEPENDS ${FT_SITE_DIR}/sw.js)
