# Toolchain for the Windows build (x86-64, Debian's MinGW-w64 with POSIX
# threads, so std::thread and std::mutex work). Programs and try_run go
# through wine (scripts/wine-run.sh: a wine prefix of the build's own, the
# DLL folders on its PATH).
#
# The libraries built from Debian's source packages by
# scripts/windows-deps.sh are found through the file it writes,
# <cache>/deps.cmake; the cache folder is NUMSIEVE_WINDOWS_DEPS (a cache
# variable or the environment), by default $XDG_CACHE_HOME/numsieve-windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT NUMSIEVE_WINDOWS_DEPS)
  if(DEFINED ENV{NUMSIEVE_WINDOWS_DEPS})
    set(NUMSIEVE_WINDOWS_DEPS "$ENV{NUMSIEVE_WINDOWS_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(NUMSIEVE_WINDOWS_DEPS "$ENV{XDG_CACHE_HOME}/numsieve-windows")
  else()
    set(NUMSIEVE_WINDOWS_DEPS "$ENV{HOME}/.cache/numsieve-windows")
  endif()
endif()
set(NUMSIEVE_WINDOWS_DEPS "${NUMSIEVE_WINDOWS_DEPS}" CACHE PATH
    "Folder of the Windows libraries built by scripts/windows-deps.sh")
# try_compile projects see the same variable.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NUMSIEVE_WINDOWS_DEPS)

# NUMSIEVE_WINDOWS_PREFIXES: one install folder per library.
set(NUMSIEVE_WINDOWS_PREFIXES "")
if(EXISTS "${NUMSIEVE_WINDOWS_DEPS}/deps.cmake")
  include("${NUMSIEVE_WINDOWS_DEPS}/deps.cmake")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${NUMSIEVE_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH ${NUMSIEVE_WINDOWS_PREFIXES})

# pkg-config reads only the libraries' own .pc files, never the machine's.
set(pc_dirs "")
foreach(prefix IN LISTS NUMSIEVE_WINDOWS_PREFIXES)
  list(APPEND pc_dirs "${prefix}/lib/pkgconfig")
endforeach()
list(JOIN pc_dirs ":" pc_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's own tools (moc, rcc, uic) come from the machine's Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

get_filename_component(numsieve_toolchain_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${numsieve_toolchain_root}/scripts/wine-run.sh")
