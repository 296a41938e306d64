# lumoc build as users run it, natively and under Wine: a program imported from text is built
# into an executable whose output-tab lines lumoc prints; a program that fails name linking
# prints the error list and exits with 1, one with a statement the run time cannot compile the
# statement's place and fault. Under Wine the standalone executable is started from
# a directory of its own and must do what the program says.
# Inputs: LUMOC, EMULATOR, WORK (scratch directory).
include(${CMAKE_CURRENT_LIST_DIR}/lumoc_helpers.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/alone")

run_lumoc(2 out build)
expect_in("${out_err}" "lumoc build" "build usage")
run_lumoc(2 out build "${WORK}/a.lumo" "${WORK}/a.exe" --unknown)

file(WRITE "${WORK}/hello.txt"
  "程序集：程序集1\n\n子程序：_启动子程序     返回值类型：整数型\n"
  "局部容器：参数  数据类型：文本型  数组：0\n"
  "取命令行(参数)\n标准输出(, “built ”, 取数组成员数(参数), “ ”, 参数[1])\n返回(3)\n")
run_lumoc(0 out import "${WORK}/hello.txt" "${WORK}/hello.lumo")
run_lumoc(0 out build "${WORK}/hello.lumo" "${WORK}/hello.exe")
set(lines "正在编译现行Lumo程序...\n正在进行名称连接...\n正在写出可执行文件\n写出可执行文件成功\n编译现行Lumo程序成功\n")
if(NOT out STREQUAL lines)
  message(SEND_ERROR "lumoc build printed:\n${out}\nexpected:\n${lines}")
endif()
file(SIZE "${WORK}/hello.exe" size)
if(NOT size EQUAL 40960)
  message(SEND_ERROR "a small installed build is ${size} bytes, expected the stub's 40960")
endif()

# Name linking refuses a DLL command that returns a date: the error list, exit code 1, no file.
file(WRITE "${WORK}/bad.txt"
  "程序集：程序集1\n\n子程序：_启动子程序     返回值类型：整数型\n返回(0)\n\n"
  "Dll命令：甲  返回值类型：日期时间型  Dll库文件名：a.dll  在Dll库中的命令名：A\n")
run_lumoc(0 out import "${WORK}/bad.txt" "${WORK}/bad.lumo")
run_lumoc(1 out build "${WORK}/bad.lumo" "${WORK}/bad.exe")
expect_in("${out}" "错误(10016): Dll命令的返回值数据类型只能设定为" "linking failure")
if(EXISTS "${WORK}/bad.exe")
  message(SEND_ERROR "a failed build wrote bad.exe")
endif()

# A statement the run time cannot compile, in a handler that never runs: the build names the
# subprogram and the statement and says what is wrong; exit code 1, no file.
file(WRITE "${WORK}/unsupported.txt"
  "程序集：程序集1\n\n子程序：_启动子程序     返回值类型：整数型\n返回(0)\n\n"
  "子程序：_按钮1_被单击\n局部容器：t  数据类型：文本型\nt ＝ 1\n")
run_lumoc(0 out import "${WORK}/unsupported.txt" "${WORK}/unsupported.lumo")
run_lumoc(1 out build "${WORK}/unsupported.lumo" "${WORK}/unsupported.exe")
expect_in("${out}"
  "子程序“_按钮1_被单击”中的语句“t ＝ 1”不能编译：数据类型不匹配：不能将整数型的值用作文本型。\n编译现行Lumo程序失败！"
  "the statement that cannot be compiled")
if(EXISTS "${WORK}/unsupported.exe")
  message(SEND_ERROR "a build refused for a statement wrote unsupported.exe")
endif()
# lumoc run still runs it: the statement fails only if it runs.
run_lumoc(0 out run "${WORK}/unsupported.lumo")

if(EMULATOR)
  # Standalone: the core library travels inside; the executable runs alone.
  run_lumoc(0 out build "${WORK}/hello.lumo" "${WORK}/alone/hello.exe" --standalone)
  file(MAKE_DIRECTORY "${WORK}/tmp")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMP=${WORK}/tmp" "TEMP=${WORK}/tmp"
                  "${EMULATOR}" "${WORK}/alone/hello.exe" first second
                  WORKING_DIRECTORY "${WORK}/alone"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE ran ERROR_VARIABLE ran_err TIMEOUT 120)
  if(NOT rc EQUAL 3 OR NOT ran STREQUAL "built 2 first")
    message(SEND_ERROR "the standalone executable: exit ${rc}, printed '${ran}' '${ran_err}'")
  endif()
endif()
