# The Qt headers most sources use, precompiled once for every Qt library and
# once for every Qt test. A short list: a precompiled <QtWidgets> is so large
# that loading it costs more than it saves. Eigen too: a third of the Qt units
# include it, and it was a sixth of their compile time. Sources include what
# they use; these only make it cheaper.
set(YRLA_QT_PCH_HEADERS
  <QString> <QStringList> <QObject> <QPointer> <QWidget> <QDialog> <QAbstractButton>
  <QPushButton> <QLabel> <QLineEdit> <QCheckBox> <QRadioButton> <QComboBox>
  <QListWidget> <QPlainTextEdit> <QTableWidget> <QGridLayout> <QVBoxLayout>
  <QHBoxLayout> <QKeyEvent> <QMouseEvent> <QApplication> <QAction>
  <Eigen/Dense> <functional> <memory> <string> <vector>)

# The test programs' own code is compiled without optimisation in every build:
# they spend their time in the libraries, which keep the build's optimisation,
# and unoptimised they compile in about half the time. Their precompiled
# headers must be made with the same flag.
set(YRLA_TEST_COMPILE_OPTIONS -O0)
# In the sanitizer build the tests' own code needs no coverage feedback: only
# the fuzz targets use it, from the libraries' objects. A tenth of a test unit's
# compile.
if(YRLA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND YRLA_TEST_COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link
    -Wno-unused-command-line-argument)
endif()

# AUTOMOC runs moc through cmake/moc.in, which passes on only the project's
# include paths.
if(YRLA_WITH_QT)
  get_target_property(YRLA_QT_MOC Qt6::moc LOCATION)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc.in ${PROJECT_BINARY_DIR}/moc @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endif()

# yrla_automoc(<target>): moc for the target's Q_OBJECT classes.
function(yrla_automoc name)
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/moc)
endfunction()

# yrla_shared_pch(<name> <library> <headers...>): object libraries <name>, whose
# precompiled headers libraries reuse, and <name>_test, the same with GoogleTest
# for tests; built once instead of once per target.
function(yrla_shared_pch name library)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  add_library(${name}_test OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${name}_test PRIVATE ${library} GTest::gtest GTest::gmock)
  target_precompile_headers(${name}_test PRIVATE ${ARGN} <gtest/gtest.h>)
  target_compile_options(${name}_test PRIVATE ${YRLA_TEST_COMPILE_OPTIONS})
endfunction()

# The Eigen and standard headers of the Qt-free layers, precompiled once for
# their libraries and once for their tests: Eigen alone was two fifths of
# all header parsing, repeated in every unit of the sanitizer build.
set(YRLA_PLAIN_PCH_HEADERS
  <Eigen/Dense> <algorithm> <array> <cmath> <complex> <cstdint> <filesystem>
  <fstream> <functional> <map> <memory> <optional> <sstream> <stdexcept>
  <string> <string_view> <vector>)

# yrla_compile_alone(files...): these sources of the current folder keep a unit
# of their own in the unity build (a name they define at file scope is defined
# by a neighbour too). Call it before the folder's target is defined.
function(yrla_compile_alone)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# yrla_library(<name> [QT] [PIC] [SOURCES files...] [DEPS targets...])
# One static library per source folder. Without SOURCES every .cpp of the
# folder is taken, so adding a file needs no edit here. Headers are included
# by their path from the repository root ("platform/matrix/MatFile.h"). PIC:
# position-independent code, for a library that goes into a shared one.
function(yrla_library name)
  cmake_parse_arguments(ARG "QT;PIC" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    # A module folder whose first source has not arrived yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    yrla_automoc(${name})
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    target_precompile_headers(${name} REUSE_FROM yrla_pch_qt)
    if(YRLA_CHECK_BUILD)
      target_compile_options(${name} PRIVATE -O0)
    endif()
    # Qt benchmarks (bench/qt_*.cpp) link every Qt library.
    set_property(GLOBAL APPEND PROPERTY YRLA_QT_LIBRARIES ${name})
  else()
    if(ARG_PIC)
      # A precompiled header serves only code of its own kind (PIC or not).
      set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
      target_link_libraries(${name} PUBLIC Eigen3::Eigen)
      if(YRLA_CHECK_BUILD AND name IN_LIST YRLA_CHECK_OPTIMISED)
        target_precompile_headers(${name} REUSE_FROM yrla_pch_plain_optimised)
      else()
        if(YRLA_CHECK_BUILD)
          target_compile_options(${name} PRIVATE -O0)
        endif()
        target_precompile_headers(${name} REUSE_FROM yrla_pch_plain)
      endif()
    endif()
    # Benchmarks may use any Qt-free library.
    set_property(GLOBAL APPEND PROPERTY YRLA_PLAIN_LIBRARIES ${name})
  endif()
endfunction()

# yrla_optimised_under_sanitizers(<library>): the library keeps -O1 in the
# sanitizer build, still instrumented. For libraries whose loops carry the
# tests and that compile optimised at little cost (the cavity sums, the field
# reader every file reader uses, the wire solver and what computes its fields
# and result pages): unoptimised, Eigen's products and the solver's sums
# took most of the sanitizer build's test time. They share a precompiled
# header made at -O1.
function(yrla_optimised_under_sanitizers name)
  if(YRLA_SANITIZE)
    target_compile_options(${name} PRIVATE -O1)
    get_target_property(pic ${name} POSITION_INDEPENDENT_CODE)
    if(pic)
      # A precompiled header serves only code of its own kind.
      set_target_properties(${name} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    else()
      set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM yrla_pch_plain_optimised)
    endif()
  endif()
endfunction()

# yrla_test(<name> [QT] [COMPUTATION] [SOURCES files...] [DEPS targets...])
# One test program per test folder from every .cpp in it (or SOURCES); each
# test suite is its own CTest test. QT tests get a QApplication on the
# offscreen platform. COMPUTATION: the library under test only computes (no
# outside input, no threads, no memory of its own), so the test run builds
# this test in its optimised build, not under the sanitizers (YRLA_PLAIN_TESTS).
function(yrla_test name)
  cmake_parse_arguments(ARG "QT;COMPUTATION" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  if(NOT ARG_QT)
    if(YRLA_PLAIN_TESTS STREQUAL "COMPUTATION")
      set(wanted ${ARG_COMPUTATION})
    elseif(YRLA_PLAIN_TESTS STREQUAL "CHECKED")
      if(ARG_COMPUTATION)
        set(wanted OFF)
      else()
        set(wanted ON)
      endif()
    else()
      set(wanted ${YRLA_PLAIN_TESTS})
    endif()
    if(NOT wanted)
      return()
    endif()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${YRLA_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${name} PRIVATE
    YRLA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    YRLA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARG_QT)
    yrla_automoc(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} yrla_test_qt_main GTest::gtest GTest::gmock)
    target_precompile_headers(${name} REUSE_FROM yrla_pch_qt_test)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock Eigen3::Eigen)
    target_precompile_headers(${name} REUSE_FROM yrla_pch_plain_test)
  endif()
  # Each test suite is a CTest test "<program>.<suite>" (cmake/GTestSuites.cmake);
  # `<program> --gtest_filter=...` runs single cases.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(yrla_test_program [==[$<TARGET_FILE:${name}>]==])
set(yrla_test_name ${name})
set(yrla_test_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(yrla_test_list [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
