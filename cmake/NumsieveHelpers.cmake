# Shared compile flags for every numsieve target, and the helper that adds a
# GoogleTest program to ctest.

add_library(numsieve_flags INTERFACE)
target_compile_features(numsieve_flags INTERFACE cxx_std_20)
target_compile_options(numsieve_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Qt strictness for the Qt-side targets (shell/, the window half of online/).
add_library(numsieve_qt_flags INTERFACE)
target_link_libraries(numsieve_qt_flags INTERFACE numsieve_flags)
target_compile_definitions(numsieve_qt_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)

# numsieve_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value>...] [LABELS <l...>])
# Builds a GoogleTest program linked with gtest_main and registers its cases
# with ctest (discovered when the tests run, not at build time).
function(numsieve_add_test name)
  if(NOT NUMSIEVE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE numsieve_flags GTest::gtest_main GTest::gmock ${T_LIBS})
  set(props "")
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()
