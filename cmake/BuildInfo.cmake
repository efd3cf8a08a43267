# Writes the build record "build_info" that the developer panel shows: the time of this
# build and the commit it was built from, as JSON
#   {"buildProjectTime": "...", "buildResTime": "...", "buildCommit": "..."}
# Run on every build (cmake -P):
#   -DOUT=<file>        where to write it
#   -DSOURCE_DIR=<dir>  the source tree
#   -DGIT=<git>         the git program; empty or failing (no git, no repository): "unknown"
string(TIMESTAMP now "%Y-%m-%d %H:%M:%S UTC" UTC)
set(commit "")
if(GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT commit MATCHES "^[0-9a-f]+$")
    set(commit "")
  endif()
endif()
if(commit STREQUAL "")
  set(commit "unknown")
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${OUT}.tmp" "{\"buildProjectTime\": \"${now}\", \"buildResTime\": \"${now}\", \"buildCommit\": \"${commit}\"}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
