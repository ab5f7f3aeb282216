# Run by cmake -P after a test program links: writes the ctest entries of its suites to OUTPUT.
# Arguments: PROGRAM, OUTPUT, WORKING_DIRECTORY, TIMEOUT_BASE, TIMEOUT_PER_CASE, ANIMATED_SUITES,
# X11_SUITES, X11_RUNNER, X11_LEFT_OUT (cases, as a gtest filter, that the X server runs skip).
# The entries take their environment from quenvar_test_environment, set by the file that includes
# them; a suite matching ANIMATED_SUITES also runs in a second entry with animations on, and one
# matching X11_SUITES in an entry of its own on an X server started for it by X11_RUNNER.

execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}\n${errors}")
endif()

# The listing is "Suite." on a line of its own, then one indented line per case; either may end
# in a comment with a printed parameter, which could hold anything and is dropped first.
string(REGEX REPLACE "  # [^\n]*" "" listing "${listing}")
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(cases_${suite} 0)
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(content "")
foreach(suite IN LISTS suites)
  math(EXPR timeout "${TIMEOUT_BASE} + ${TIMEOUT_PER_CASE} * ${cases_${suite}}")
  string(APPEND content
         "add_test([==[${suite}.*]==] \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n"
         "set_tests_properties([==[${suite}.*]==] PROPERTIES TIMEOUT ${timeout}\n"
         "    WORKING_DIRECTORY \"${WORKING_DIRECTORY}\" ENVIRONMENT \"\${quenvar_test_environment}\")\n")
  if(ANIMATED_SUITES AND suite MATCHES "${ANIMATED_SUITES}")
    string(APPEND content
           "add_test([==[${suite}.*@animated]==] \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}.*@animated]==] PROPERTIES TIMEOUT ${timeout}\n"
           "    WORKING_DIRECTORY \"${WORKING_DIRECTORY}\"\n"
           "    ENVIRONMENT \"\${quenvar_test_environment};QUENVAR_TEST_ANIMATIONS=1\")\n")
  endif()
  if(X11_SUITES AND suite MATCHES "${X11_SUITES}")
    # As on the phone, screens slide and fade there too where the suite runs animated at all.
    set(x11_environment "QT_QPA_PLATFORM=xcb;QUENVAR_TEST_X11=1")
    if(ANIMATED_SUITES AND suite MATCHES "${ANIMATED_SUITES}")
      string(APPEND x11_environment ";QUENVAR_TEST_ANIMATIONS=1")
    endif()
    set(x11_filter "${suite}.*")
    if(X11_LEFT_OUT)
      string(APPEND x11_filter ":-${X11_LEFT_OUT}")
    endif()
    string(APPEND content
           "add_test([==[${suite}.*@x11]==] \"${X11_RUNNER}\" \"${PROGRAM}\" [==[--gtest_filter=${x11_filter}]==])\n"
           "set_tests_properties([==[${suite}.*@x11]==] PROPERTIES TIMEOUT ${timeout}\n"
           "    WORKING_DIRECTORY \"${WORKING_DIRECTORY}\"\n"
           "    ENVIRONMENT \"\${quenvar_test_environment};${x11_environment}\")\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${content}")
