# Shared compile flags for every numsieve target, and the helper that adds a
# GoogleTest program to ctest.

option(NUMSIEVE_WERROR "Treat compiler warnings as errors" ON)

# Which half of each platform file is built: NAME_posix.cpp (Linux) or
# NAME_windows.cpp (the MinGW build, cmake/toolchain-mingw64.cmake).
if(WIN32)
  set(NUMSIEVE_PLATFORM windows)
else()
  set(NUMSIEVE_PLATFORM posix)
endif()
set(NUMSIEVE_SANITIZE "" CACHE STRING
    "Sanitizers for the whole tree: empty, address;undefined, or thread")
set_property(CACHE NUMSIEVE_SANITIZE PROPERTY STRINGS "" "address;undefined" "thread")

add_library(numsieve_flags INTERFACE)
target_compile_features(numsieve_flags INTERFACE cxx_std_20)
target_compile_options(numsieve_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<BOOL:${NUMSIEVE_WERROR}>:-Werror>)
# Debug builds keep assert() and add the standard library's own checks
# (bounds of operator[], front() of an empty container, ...).
target_compile_definitions(numsieve_flags INTERFACE $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

# Sanitizers apply to every target below the top folder, test programs and
# helper libraries included, so that nothing runs half instrumented. A finding
# stops the program (no recovery), which fails the test that ran it.
if(NUMSIEVE_SANITIZE)
  if("thread" IN_LIST NUMSIEVE_SANITIZE AND "address" IN_LIST NUMSIEVE_SANITIZE)
    message(FATAL_ERROR "NUMSIEVE_SANITIZE: thread cannot be combined with address")
  endif()
  list(JOIN NUMSIEVE_SANITIZE "," numsieve_sanitizers)
  add_compile_options(-fsanitize=${numsieve_sanitizers} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${numsieve_sanitizers})
endif()
include(NumsieveHardening)
# LLVM's linker when it is installed (scripts/install-deps.sh installs it):
# it links the Qt programs and the test programs, debug information and
# sanitizer runtimes included, in well under half the time of GNU ld.
option(NUMSIEVE_USE_LLD "Link with ld.lld when it is found" ON)
if(NUMSIEVE_USE_LLD)
  find_program(NUMSIEVE_LLD NAMES ld.lld)
  if(NUMSIEVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Qt strictness for the Qt-side targets (shell/, the window half of online/).
add_library(numsieve_qt_flags INTERFACE)
target_link_libraries(numsieve_qt_flags INTERFACE numsieve_flags)
target_compile_definitions(numsieve_qt_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)

# numsieve_test_program_flags(<target>): how a test program's own sources
# are compiled. The code under test comes from the libraries, built like the
# product; the test bodies (assertion macros by the hundred) are not what is
# measured, so in Release they are not optimised (-O0, as in the sanitizer
# builds, which also keeps GCC's optimiser-driven false warnings out), and
# compile in about half the time. Under AddressSanitizer + UndefinedBehaviorSanitizer they keep
# AddressSanitizer and leave the undefined-behaviour checks to the libraries'
# code, where they belong and where they cost the build a third as much.
# At -O0 they also leave out the hardening's _FORTIFY_SOURCE
# (cmake/NumsieveHardening.cmake), which glibc refuses without optimisation.
function(numsieve_test_program_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O0> $<$<CONFIG:Release>:-U_FORTIFY_SOURCE>)
  if("undefined" IN_LIST NUMSIEVE_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# Precompiled headers: the headers that nearly every source of a target
# includes (GoogleTest and GoogleMock, or Qt's widgets, and the standard
# library) are parsed once per target instead of once per source file.
option(NUMSIEVE_PCH "Precompile the headers most sources include" ON)

# The GoogleTest programs share one precompiled header, made by the object
# library numsieve_gtest_pch with exactly their compile flags.
function(numsieve_gtest_pch target)
  if(NOT NUMSIEVE_PCH)
    return()
  endif()
  if(NOT TARGET numsieve_gtest_pch)
    add_library(numsieve_gtest_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
    target_link_libraries(numsieve_gtest_pch PRIVATE numsieve_flags GTest::gtest_main GTest::gmock)
    numsieve_test_program_flags(numsieve_gtest_pch)
    target_precompile_headers(numsieve_gtest_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
      <optional> <random> <set> <sstream> <string> <string_view> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM numsieve_gtest_pch)
endfunction()

# The window layer's libraries: Qt's widgets and painting, each library its
# own precompiled header. (Not the widget test programs: Qt Test gives each
# its own test-case folder on the command line, and GCC takes a precompiled
# header only where every macro defined there is defined the same way.)
function(numsieve_qt_pch target)
  if(NOT NUMSIEVE_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <QApplication> <QCheckBox> <QFile> <QHBoxLayout> <QLabel> <QMenu> <QPainter>
    <QPushButton> <QString> <QTimer> <QVBoxLayout> <QWidget>
    <functional> <memory> <optional> <string> <vector>)
endfunction()

# numsieve_label_targets(<label> <targets...>): the build target tests_<label>
# builds the programs that the tests of ctest label <label> run (ctest -L
# <label>), and nothing else. Targets this build does not have are left out.
# Every ctest label has its target: numsieve_add_test and numsieve_add_qt_test
# add theirs; tests registered by hand call this.
# The labels that have a target are listed in test-label-targets.txt of the
# build folder, which scripts/check-labels.sh (ctest label_targets) reads.
set(NUMSIEVE_LABEL_TARGETS_FILE ${CMAKE_BINARY_DIR}/test-label-targets.txt)
file(WRITE ${NUMSIEVE_LABEL_TARGETS_FILE} "")
function(numsieve_label_targets label)
  if(NOT TARGET tests_${label})
    add_custom_target(tests_${label})
    file(APPEND ${NUMSIEVE_LABEL_TARGETS_FILE} "${label}\n")
  endif()
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      add_dependencies(tests_${label} ${t})
    endif()
  endforeach()
endfunction()

# numsieve_add_test(<name> SOURCES <files...> LIBS <targets...> LABELS <label> [ENV <VAR=value>])
# Builds a GoogleTest program linked with gtest_main and registers its cases
# with ctest (discovered when the tests run, not at build time), with its
# ctest label (every test has one) and the environment given. The label also
# names a build target, tests_<label>.
#
# One label and one variable: gtest_discover_tests (CMake 3.25) flattens a
# list given in PROPERTIES, so a second label would be lost, as would the
# first with it. Where every test of a folder needs another label too, the
# folder sets it (set_property(DIRECTORY APPEND PROPERTY LABELS ...), as
# vendor/tests does), and calls numsieve_label_targets for its target.
function(numsieve_add_test name)
  if(NOT NUMSIEVE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  list(LENGTH T_LABELS labels)
  list(LENGTH T_ENV variables)
  if(NOT labels EQUAL 1 OR variables GREATER 1)
    message(FATAL_ERROR "numsieve_add_test(${name}): give it one ctest label (LABELS) and at "
                        "most one ENV variable")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE numsieve_flags GTest::gtest_main GTest::gmock ${T_LIBS}
    numsieve_test_platform)
  numsieve_test_program_flags(${name})
  numsieve_gtest_pch(${name})
  numsieve_label_targets(${T_LABELS} ${name})
  set(props LABELS ${T_LABELS})
  if(T_ENV)
    list(APPEND props ENVIRONMENT ${T_ENV})
  endif()
  # The list is read from the program when ctest starts; a program started
  # through wine on a loaded machine can take far longer than CMake's
  # 5 seconds to answer, and a list not read stops the whole run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()
