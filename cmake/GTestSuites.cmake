# Run by CTest before the tests (from a program's <name>_include.cmake): adds
# one test per GoogleTest suite of the program, run as
# `<program> --gtest_filter=<suite>.*`. A process per suite rather than per
# test case: under the sanitizers starting a test program costs half as much
# as the average test. The suite list is kept beside the program and
# made again when the program is newer.
#
# Set by the caller: yrla_test_program, yrla_test_name, yrla_test_dir,
# yrla_test_list.
if(NOT EXISTS "${yrla_test_program}")
  # Not built: a test that fails and says so.
  add_test("${yrla_test_name}.NOT_BUILT" "${yrla_test_program}")
  return()
endif()
if(NOT EXISTS "${yrla_test_list}" OR "${yrla_test_program}" IS_NEWER_THAN "${yrla_test_list}")
  execute_process(COMMAND "${yrla_test_program}" --gtest_list_tests
    WORKING_DIRECTORY "${yrla_test_dir}" TIMEOUT 60
    OUTPUT_VARIABLE listed RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    # The program cannot list its tests: the listing itself becomes the test
    # that fails, with the program's output, and the list is not kept.
    add_test("${yrla_test_name}.LIST" "${yrla_test_program}" --gtest_list_tests)
    return()
  endif()
  set(script "")
  string(REPLACE "\n" ";" lines "${listed}")
  foreach(line IN LISTS lines)
    # Suite lines start at the margin and end in "." (a typed suite has a
    # comment after it); other lines at the margin are the program's chatter.
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(test "${yrla_test_name}.${suite}")
      string(APPEND script
        "add_test([==[${test}]==] [==[${yrla_test_program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${yrla_test_dir}]==]"
        " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)\n")
    endif()
  endforeach()
  file(WRITE "${yrla_test_list}.tmp" "${script}")
  file(RENAME "${yrla_test_list}.tmp" "${yrla_test_list}")
endif()
include("${yrla_test_list}")
