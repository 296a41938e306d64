# Shared by the lumoc CLI tests: running lumoc (under the emulator for Windows builds) and
# checking its output. Inputs: LUMOC, EMULATOR (empty natively).

# Runs lumoc with ARGN, checks its exit code, and sets <out_var> to its standard output and
# <out_var>_err to its standard error (carriage returns removed).
function(run_lumoc expected_rc out_var)
  if(EMULATOR)
    set(cmd "${EMULATOR}" "${LUMOC}")
  else()
    set(cmd "${LUMOC}")
  endif()
  execute_process(COMMAND ${cmd} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  if(NOT rc STREQUAL "${expected_rc}")
    message(SEND_ERROR "lumoc ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${out_var}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${what}: output lacks '${needle}':\n${text}")
  endif()
endfunction()

function(expect_not_in text needle what)
  string(FIND "${text}" "${needle}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "${what}: output should not hold '${needle}':\n${text}")
  endif()
endfunction()
