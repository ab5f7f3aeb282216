# One ctest entry per Google Test suite instead of per case: a test program starts a
# QApplication, so a process per case would spend more time starting than testing. The entry of
# suite S is named "S.*" and runs `--gtest_filter=S.*`, so `ctest -R '^(S)\.'` still picks it;
# a failing case is named in the entry's output ("[  FAILED  ] S.Case"). The cases of a suite
# share a process, so a test must leave nothing behind that the next one could see.
#
# The suites are read from the program after each link (--gtest_list_tests), so adding a test
# needs no build edit.

set(QUENVAR_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QuenvarListSuites.cmake)

# Suites whose names match ANIMATED_SUITES (a regular expression) get a second entry,
# "S.*@animated", that runs them with QUENVAR_TEST_ANIMATIONS set: screens slide and fade as on
# the phone instead of reaching their end state at once.
#
# Suites whose names match X11_SUITES get an entry "S.*@x11" that shows their windows on an X
# server of its own (Xvfb, through scripts/run_in_xvfb.sh) instead of offscreen: their screenshots
# are then taken from the screen and checked against what the widgets draw. The entry runs with
# animations on when the suite has an animated entry too. Cases named in X11_LEFT_OUT (a gtest
# filter: Suite.Case:Suite.Other) are left out of these entries.
#
# quenvar_add_test_suites(<test program target> ENVIRONMENT <VAR=value;...>
#                         TIMEOUT_BASE <s> TIMEOUT_PER_CASE <s> [ANIMATED_SUITES <regex>]
#                         [X11_SUITES <regex>] [X11_LEFT_OUT <Suite.Case:...>])
set(QUENVAR_X11_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../scripts/run_in_xvfb.sh)
function(quenvar_add_test_suites target)
  cmake_parse_arguments(S "" "TIMEOUT_BASE;TIMEOUT_PER_CASE;ANIMATED_SUITES;X11_SUITES;X11_LEFT_OUT" "ENVIRONMENT" ${ARGN})
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${suites_file}
              -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
              -D TIMEOUT_BASE=${S_TIMEOUT_BASE} -D TIMEOUT_PER_CASE=${S_TIMEOUT_PER_CASE}
              -D "ANIMATED_SUITES=${S_ANIMATED_SUITES}"
              -D "X11_SUITES=${S_X11_SUITES}" -D "X11_RUNNER=${QUENVAR_X11_RUNNER}"
              -D "X11_LEFT_OUT=${S_X11_LEFT_OUT}"
              -P ${QUENVAR_LIST_SUITES_SCRIPT}
      BYPRODUCTS ${suites_file}
      VERBATIM)
  # Until the program is built its suites are unknown; ctest then shows one failing entry
  # instead of silently running nothing.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
       "set(quenvar_test_environment [==[${S_ENVIRONMENT}]==])\n"
       "if(EXISTS \"${suites_file}\")\n"
       "  include(\"${suites_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
