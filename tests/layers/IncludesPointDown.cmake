# A read of the sources' include lines, beside the compiled probes: the probes try one header
# each, this reads every file of the game's layers. It fails on an include that points up a
# layer (the start-up side from anything below it, a station from flow, ...) and on a station
# chosen by __has_include. Run with -DSOURCE_DIR=<the tree to read>.
#   folder, then (after the first space) what its files may not hold
set(rules
  "engine #include \"(shell|toolkit|flow|games)/"
  "shell/bridge #include \"(shell/startup|toolkit|flow|games)/"
  "toolkit #include \"(shell/startup|flow|games)/"
  "flow #include \"(shell/startup|games)/"
  "games #include \"shell/startup/"
  "toolkit __has_include"
  "flow __has_include"
  "games __has_include"
  "shell __has_include")
set(found "")
foreach(rule ${rules})
  string(FIND "${rule}" " " cut)
  string(SUBSTRING "${rule}" 0 ${cut} folder)
  math(EXPR cut "${cut} + 1")
  string(SUBSTRING "${rule}" ${cut} -1 pattern)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "${pattern}")
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    foreach(line ${lines})
      # flow sees of games/ the two delegate interfaces.
      if(NOT (folder STREQUAL "flow" AND line MATCHES "#include \"games/[A-Za-z_]+Delegate\\.hpp\""))
        list(APPEND found "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "includes that point up a layer:\n${found}")
endif()
