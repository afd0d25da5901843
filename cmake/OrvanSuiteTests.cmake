# Read by CTest (not by CMake's configure step) for each test binary: lists the binary's
# cases once per build of it and declares its CTest tests. A binary with few cases is one
# test; a larger one is one test per suite, so that `ctest -j` still spreads it over the
# cores; a test is named after its binary, and its suite where it is one
# (test_model.RoomInfoTest). Each test is one process running its cases together, which both
# saves a process start per case and runs the cases as a whole binary does. GoogleTest's
# output names every failing case, which `ctest --output-on-failure` shows.
#
# Each test's time-out is its figure in the time-out table ("<test name> <seconds>" per line,
# "#" starts a comment), or the binary's default when the table has none for it. The figure is
# also the test's cost, so that `ctest -j` of a new build starts the longest tests first rather
# than leaving one of them to run alone at the end (later runs go by CTest's own measurements).
#
# orvan_suite_tests(<test binary> <list file> <binary name> <default timeout> <suite threshold>
#                   <time-out table> [<Qt platform of the tests>])
function(orvan_suite_tests exe listfile name timeout threshold timeouts)
  set(platform "offscreen")
  if(ARGC GREATER 6)
    set(platform "${ARGV6}")
  endif()
  if(NOT EXISTS "${exe}")
    add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
    return()
  endif()
  if(NOT EXISTS "${listfile}" OR "${exe}" IS_NEWER_THAN "${listfile}" OR "${timeouts}" IS_NEWER_THAN "${listfile}")
    if(EXISTS "${timeouts}")
      file(STRINGS "${timeouts}" figures REGEX "^[^# ]+ +[0-9]+")
      foreach(figure IN LISTS figures)
        if(figure MATCHES "^([^ ]+) +([0-9]+)")
          set("timeout_of_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
        endif()
      endforeach()
    endif()
    execute_process(COMMAND "${ORVAN_CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${exe}" --gtest_list_tests
      OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
    if(NOT result EQUAL 0)
      message(WARNING "${name}: listing its cases failed (${result}): ${errors}")
      add_test("${name}_LIST_FAILED" "${exe}" --gtest_list_tests)
      return()
    endif()
    # Suites are the lines that do not start with a space ("Suite." or "Prefix/Suite/0.",
    # maybe followed by a comment); cases are indented below them.
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    set(cases 0)
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ #][^ ]*)\\.")
        list(APPEND suites "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^  [^ ]")
        math(EXPR cases "${cases} + 1")
      endif()
    endforeach()
    set(env "QT_QPA_PLATFORM=${platform}")
    if(cases LESS_EQUAL threshold)
      set(own "${timeout}")
      if(DEFINED "timeout_of_${name}")
        set(own "${timeout_of_${name}}")
      endif()
      set(content "add_test(\"${name}\" \"${exe}\")\n")
      string(APPEND content "set_tests_properties(\"${name}\" PROPERTIES TIMEOUT ${own} COST ${own} ENVIRONMENT \"${env}\")\n")
    else()
      set(content "")
      foreach(suite IN LISTS suites)
        set(own "${timeout}")
        if(DEFINED "timeout_of_${name}.${suite}")
          set(own "${timeout_of_${name}.${suite}}")
        endif()
        string(APPEND content "add_test(\"${name}.${suite}\" \"${exe}\" \"--gtest_filter=${suite}.*\")\n")
        string(APPEND content "set_tests_properties(\"${name}.${suite}\" PROPERTIES TIMEOUT ${own} COST ${own} ENVIRONMENT \"${env}\")\n")
      endforeach()
    endif()
    file(WRITE "${listfile}" "${content}")
  endif()
  include("${listfile}")
endfunction()
