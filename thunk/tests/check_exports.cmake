# Checks the built library with binutils: exactly the 40 exported names, and
# every exported function pops its own arguments (ret $n) except
# FreeDosMemory, which has none.
# Usage: cmake -DLIB=<library> -P check_exports.cmake
set(expected
  AddResource32=12 AllocateBuffer32=12 BufferSpace32=4 CB_Event32=8 CloseDriver16=4
  CountResources32=8 DeleteResource32=12 DisplayPixels32=24 DisposeHandle32=8
  FindResource16=12 FreeBuffer32=8 FreeDosMemory=0 FreeLibrary16=4 FreeResource16=4
  GetHandleSize32=8 GetProcAddress16=8 GetResource32=12 HostProc32=12 LoadLibrary16=4
  LoadResource16=8 LockBuffer32=12 LockHandle32=12 LockResource16=4 MemManInfo16=4
  NewHandle32=8 OpenDriver16=4 OpenFile16=12 Progress32=12 SetHandleSize32=12
  SizeofResource16=8 SpaceProc32=8 TestAbort32=4 UnlockBuffer32=8 UnlockHandle32=8
  UnlockResource16=4 XlbrCall16BitPlugin=24 lclose16=4 sendDriverMessage16=16
  ut16_ThunkData32=data ut32_ThunkData32=data)

execute_process(COMMAND nm -D --defined-only ${LIB} OUTPUT_VARIABLE nm_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" lines "${nm_out}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${line}")
  list(APPEND names "${name}")
endforeach()
list(SORT names)
set(want "")
foreach(e IN LISTS expected)
  string(REGEX REPLACE "=.*" "" n "${e}")
  list(APPEND want "${n}")
endforeach()
if(NOT names STREQUAL want)
  message(FATAL_ERROR "exports differ:\n got  ${names}\n want ${want}")
endif()

execute_process(COMMAND objdump -d --no-show-raw-insn ${LIB} OUTPUT_VARIABLE dis RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIB}")
endif()
string(REPLACE "\n\n" ";" blocks "${dis}")
foreach(e IN LISTS expected)
  string(REGEX REPLACE "=.*" "" n "${e}")
  string(REGEX REPLACE ".*=" "" bytes "${e}")
  if(bytes STREQUAL "data")
    continue()
  endif()
  set(body "")
  foreach(b IN LISTS blocks)
    if(b MATCHES "<${n}>:")
      set(body "${b}")
    endif()
  endforeach()
  string(REGEX MATCHALL "ret[^\n]*" rets "${body}")
  if(NOT rets)
    message(FATAL_ERROR "${n}: no return found")
  endif()
  if(bytes EQUAL 0)
    set(want_ret "ret")
  else()
    math(EXPR hex "${bytes}" OUTPUT_FORMAT HEXADECIMAL)
    set(want_ret "ret +\\$${hex}")
  endif()
  foreach(r IN LISTS rets)
    string(STRIP "${r}" r)
    if(NOT r MATCHES "^${want_ret}$")
      message(FATAL_ERROR "${n}: '${r}', expected ${want_ret}")
    endif()
  endforeach()
endforeach()
message(STATUS "40 exports, callee-pops where they take arguments")
