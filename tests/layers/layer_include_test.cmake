# The layer rule as the build applies it: compiles small files with the include path of one
# layer (INCLUDES, the layer target's own). A file including one header of the layer itself and
# one of each layer below it (ALLOWED) must compile; a file including a header of any other
# layer (REFUSED, one file per header) must fail because that header is not found.
# Lists are passed with "|" between items.
foreach(v CXX INCLUDES ALLOWED WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} not given")
  endif()
endforeach()
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" refused "${REFUSED}")
string(REPLACE "|" ";" flags "${FLAGS}")
foreach(dir IN LISTS includes)
  list(APPEND flags -I${dir})
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Compiles a file holding the given include lines; sets rc and out in the caller.
function(probe name)
  set(source ${WORK}/${name}.cpp)
  set(text "")
  foreach(header IN LISTS ARGN)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  file(WRITE ${source} "${text}")
  # The compiler's messages in English, whatever the locale.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANG=C
      ${CXX} ${flags} -fsyntax-only ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(rc ${result} PARENT_SCOPE)
  set(out "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
probe(allowed ${allowed})
if(NOT rc EQUAL 0)
  string(APPEND failures "\nthe layer's own and lower headers do not compile in it (${allowed}):\n${out}")
else()
  message(STATUS "compiles: ${allowed}")
endif()
foreach(h IN LISTS refused)
  string(MAKE_C_IDENTIFIER "${h}" name)
  probe(refused_${name} ${h})
  string(FIND "${out}" "${h}: No such file or directory" found)
  if(rc EQUAL 0)
    string(APPEND failures "\n${h} compiled, but its layer is not below this one\n")
  elseif(found EQUAL -1)
    string(APPEND failures "\n${h} failed, but not because it was not found:\n${out}")
  else()
    message(STATUS "not found, as it must be: ${h}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
