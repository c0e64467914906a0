# cmake -DIN=CHANGELOG.md -DOUT=FILE -DPACKAGE=numsieve -DVERSION=3.63
#       -DMAINTAINER="Name <address>" -P debian_changelog.cmake
#
# Writes the package's changelog in Debian's format from the project's
# CHANGELOG.md. That file holds one section per release, newest first:
#
#   ## V3.63 (2027-01-03)
#
#   - A change, in a line or more; the lines after the first are indented
#     by two spaces.
#
# Lines before the first release are the file's own introduction and are
# left out. Each release becomes one entry ("numsieve (3.63) stable;
# urgency=medium", its items as "  * ...", the maintainer and the release's
# date at noon UTC). The newest release must be VERSION, so the package and
# its changelog cannot disagree; any other line in a release fails.
foreach(var IN ITEMS IN OUT PACKAGE VERSION MAINTAINER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "debian_changelog.cmake: -D${var}=... missing")
  endif()
endforeach()

# RFC 5322 date at noon UTC; the weekday by Sakamoto's method.
function(rfc_date out year month day)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# One list element a line. A semicolon or a bracket in a line would split or
# join list elements, so they travel as control characters and come back on
# output.
file(READ "${IN}" content)
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
string(REPLACE ";" "${semicolon}" content "${content}")
string(REPLACE "[" "${open_bracket}" content "${content}")
string(REPLACE "]" "${close_bracket}" content "${content}")
string(REPLACE "\r\n" "\n" content "${content}")
string(REGEX REPLACE "\n$" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(text "")
set(entry "")  # the release being read: its trailer is written when it ends
set(first_version "")
set(line_no 0)
foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  if(line MATCHES "^## V([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    set(version ${CMAKE_MATCH_1})
    if(first_version STREQUAL "")
      set(first_version ${version})
    endif()
    math(EXPR month "${CMAKE_MATCH_3}")
    rfc_date(date ${CMAKE_MATCH_2} ${month} ${CMAKE_MATCH_4})
    if(entry)
      string(APPEND text "\n${entry}\n\n")
    endif()
    string(APPEND text "${PACKAGE} (${version}) stable; urgency=medium\n\n")
    set(entry " -- ${MAINTAINER}  ${date}")
  elseif(entry STREQUAL "" OR line STREQUAL "")
    # The introduction, or a blank line between items.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  ([^ ].*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "${IN}:${line_no}: neither a release heading, an item (- ...) nor its "
                        "continuation (two spaces): ${line}")
  endif()
endforeach()
if(NOT entry)
  message(FATAL_ERROR "${IN}: no release (a line such as \"## V${VERSION} (2027-01-03)\")")
endif()
if(NOT first_version STREQUAL VERSION)
  message(FATAL_ERROR "${IN}: the newest release is V${first_version}, the project's version is "
                      "${VERSION}: add its section first")
endif()
string(APPEND text "\n${entry}\n")
string(REPLACE "${semicolon}" ";" text "${text}")
string(REPLACE "${open_bracket}" "[" text "${text}")
string(REPLACE "${close_bracket}" "]" text "${text}")
file(WRITE "${OUT}" "${text}")
