# Writes the page's service worker (sw.js) for the site in FT_SITE_DIR from sw.js.in: the
# list of the site's files with their SHA-256, and the build's name made from them, so any
# change to any file is a new build whose worker replaces the old cache whole.
#
#   cmake -DFT_SITE_DIR=DIR -DFT_WORKER_TEMPLATE=web/sw.js.in -P web/OfflineCache.cmake
# The page's settings (config.js) and the worker itself are not part of a build.
file(GLOB_RECURSE files RELATIVE ${FT_SITE_DIR} ${FT_SITE_DIR}/*)
list(REMOVE_ITEM files sw.js config.js)
list(SORT files)
set(entries "")
set(all "")
foreach(f ${files})
  file(SHA256 ${FT_SITE_DIR}/${f} digest)
  list(APPEND entries "  \"${f}\": \"${digest}\"")
  string(APPEND all "${f} ${digest}\n")
endforeach()
list(JOIN entries ",\n" FT_FILES)
set(FT_FILES "{\n${FT_FILES}\n}")
# The worker's own code is part of the build too: a changed worker is a new cache.
file(SHA256 ${FT_WORKER_TEMPLATE} digest)
string(APPEND all "sw.js.in ${digest}\n")
string(SHA256 FT_BUILD "${all}")
string(SUBSTRING ${FT_BUILD} 0 16 FT_BUILD)
configure_file(${FT_WORKER_TEMPLATE} ${FT_SITE_DIR}/sw.js @ONLY)
