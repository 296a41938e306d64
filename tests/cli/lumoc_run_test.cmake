# lumoc run as users run it, natively and under Wine: every program of tests/fixtures/run/ is
# imported and run; what it prints (standard output, then standard error) must be its
# .expected file, and its exit code the one that file ends with ("退出码：N"; a file without
# that line expects a run-time error, exit code 1).
# Inputs: LUMOC, EMULATOR, WORK (scratch directory), FIXTURES (tests/fixtures).
include(${CMAKE_CURRENT_LIST_DIR}/lumoc_helpers.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

run_lumoc(2 out run)
expect_in("${out_err}" "lumoc run" "run usage")

file(GLOB programs "${FIXTURES}/run/*.txt")
if(NOT programs)
  message(SEND_ERROR "no programs in ${FIXTURES}/run")
endif()
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME_WE)
  run_lumoc(0 out import "${program}" "${WORK}/${name}.lumo")
  file(READ "${FIXTURES}/run/${name}.expected" expected)
  string(REPLACE "\r" "" expected "${expected}")
  if(expected MATCHES "退出码：(-?[0-9]+)\n$")
    set(rc "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "退出码：-?[0-9]+\n$" "" expected "${expected}")
  else()
    set(rc 1)
  endif()
  run_lumoc(${rc} out run "${WORK}/${name}.lumo")
  if(NOT "${out}${out_err}" STREQUAL "${expected}")
    file(WRITE "${WORK}/${name}.out.txt" "${out}${out_err}")
    message(SEND_ERROR "lumoc run ${name}: output differs from ${name}.expected; see ${WORK}/${name}.out.txt")
  endif()
endforeach()

# The arguments after the program's file are the program's command line (取命令行).
file(WRITE "${WORK}/arguments.txt"
  "程序集：程序集1\n\n子程序：_启动子程序     返回值类型：整数型\n"
  "局部容器：参数  数据类型：文本型  数组：0\n"
  "取命令行(参数)\n输出调试文本(取数组成员数(参数), 参数[1], 参数[2])\n返回(0)\n")
run_lumoc(0 out import "${WORK}/arguments.txt" "${WORK}/arguments.lumo")
run_lumoc(0 out run "${WORK}/arguments.lumo" a b)
if(NOT out STREQUAL "2 | a | b\n")
  message(SEND_ERROR "lumoc run with arguments a b printed '${out}', expected '2 | a | b'")
endif()
