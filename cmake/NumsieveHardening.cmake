# The distribution's hardening flags for the Release build, the one the
# package is made from: what dpkg-buildflags adds with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all on this machine (on Debian 12:
# -fstack-protector-strong, -Wformat -Werror=format-security,
# -D_FORTIFY_SOURCE=2, -Wl,-z,relro -Wl,-z,now). They are asked for twice, with
# every hardening feature on and with every one off, and only the words the
# first answer adds are taken, so the build keeps its own optimisation and
# debug flags. Position-independent executables need no flag: Debian's
# compilers make them by default, which is why dpkg-buildflags adds none for
# them (the package test checks the programs are PIE).
#
# The whole tree gets the flags, libraries and test programs too, so the code
# under test is built as the product is; the test programs' own sources,
# compiled at -O0, leave _FORTIFY_SOURCE out (numsieve_test_program_flags),
# since glibc's checks need optimisation and warn without it. The sanitizer
# and fuzz builds are Debug or instrumented builds and get none of this:
# _FORTIFY_SOURCE's checked functions hide accesses from AddressSanitizer.
# The Windows build (MinGW) takes none of them: they are the flags of
# Debian's own toolchain for ELF programs (-z relro is no PE linker option).
option(NUMSIEVE_HARDENING "Release: build with the distribution's hardening flags (dpkg-buildflags)" ON)

set(NUMSIEVE_HARDENING_FLAGS "")
if(NOT NUMSIEVE_HARDENING OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR NUMSIEVE_SANITIZE
   OR NUMSIEVE_FUZZ OR WIN32)
  return()
endif()
find_program(NUMSIEVE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT NUMSIEVE_DPKG_BUILDFLAGS)
  message(STATUS "Hardening flags: no dpkg-buildflags on this machine, none added")
  return()
endif()

# numsieve_buildflags(<out> <+all|-all> <FLAGS-VARIABLE>): the answer as a list.
function(numsieve_buildflags out hardening variable)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${hardening}
            ${NUMSIEVE_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# numsieve_hardening_flags(<out> <FLAGS-VARIABLE>): the words hardening adds.
function(numsieve_hardening_flags out variable)
  numsieve_buildflags(with +all ${variable})
  numsieve_buildflags(without -all ${variable})
  if(without)
    list(REMOVE_ITEM with ${without})
  endif()
  set(${out} ${with} PARENT_SCOPE)
endfunction()

numsieve_hardening_flags(hardening_cpp CPPFLAGS)
numsieve_hardening_flags(hardening_c CFLAGS)
numsieve_hardening_flags(hardening_cxx CXXFLAGS)
numsieve_hardening_flags(hardening_ld LDFLAGS)
foreach(flag IN LISTS hardening_cpp hardening_c)
  add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
endforeach()
foreach(flag IN LISTS hardening_cpp hardening_cxx)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
endforeach()
add_link_options(${hardening_ld})
set(NUMSIEVE_HARDENING_FLAGS ${hardening_cpp} ${hardening_cxx} ${hardening_ld})
list(REMOVE_DUPLICATES NUMSIEVE_HARDENING_FLAGS)
list(JOIN NUMSIEVE_HARDENING_FLAGS " " shown)
message(STATUS "Hardening flags (dpkg-buildflags): ${shown}")
