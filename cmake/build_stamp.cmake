# Writes OUTPUT with the build stamp the editor's badge shows: the source revision's first
# seven hex digits and the time of day it was committed (UTC), so two builds of one
# checkout are the same bytes. Outside a git checkout the stamp is a fixed placeholder.
# The file is only rewritten when the stamp changes, so an unchanged checkout rebuilds nothing.
set(ENV{TZ} UTC)
execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%h%x20%cd --abbrev=7 --date=format-local:%H:%M
  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR NOT stamp MATCHES "^[0-9a-f]+ [0-9][0-9]:[0-9][0-9]$")
  set(stamp "0000000 00:00")
endif()
string(SUBSTRING "${stamp}" 0 7 revision)
string(REGEX MATCH "[0-9][0-9]:[0-9][0-9]$" time "${stamp}")
file(WRITE ${OUTPUT}.new "#pragma once\n#define ORVANE_BUILD_STAMP \"${revision} ${time}\"\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
