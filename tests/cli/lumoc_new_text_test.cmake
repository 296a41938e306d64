# lumoc new and lumoc text as users run them: new programs of every template written to files,
# read back and listed as text.
# Inputs: LUMOC (the executable), EMULATOR (empty natively, the Wine wrapper for Windows builds),
# WORK (scratch directory), FIXTURES (tests/fixtures).
include(${CMAKE_CURRENT_LIST_DIR}/lumoc_helpers.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Usage errors.
run_lumoc(2 out new)
run_lumoc(2 out new --frobnicate "${WORK}/x.lumo")
run_lumoc(2 out new "${WORK}/a.lumo" "${WORK}/b.lumo")
run_lumoc(2 out text)
run_lumoc(0 out help)
expect_in("${out}" "new" "help")
expect_in("${out}" "text" "help")

# Ordinary program started through its window: only the start window, of the new-window size
# of a default system configuration (380 × 250).
run_lumoc(0 out new "${WORK}/window.lumo")
if(NOT EXISTS "${WORK}/window.lumo")
  message(SEND_ERROR "new did not write window.lumo")
endif()
run_lumoc(0 out text "${WORK}/window.lumo")
string(REPLACE "\n" "|" listing "${out}")
if(NOT listing STREQUAL "窗口：_启动窗口   左边：50    顶边：50    宽度：380   高度：250   备注：在程序启动后自动调入本窗口|")
  message(SEND_ERROR "text window.lumo:\n${out}")
endif()
run_lumoc(0 out info "${WORK}/window.lumo")
expect_in("${out}" "读入成功。" "info window.lumo")

# Started through the start subprogram.
run_lumoc(0 out new --start-subprogram "${WORK}/sub.lumo")
run_lumoc(0 out text "${WORK}/sub.lumo")
string(REPLACE "\n" "|" listing "${out}")
if(NOT listing STREQUAL "程序集：程序集1||子程序：_启动子程序     返回值类型：整数型      备注：本子程序在程序启动后最先执行||")
  message(SEND_ERROR "text sub.lumo:\n${out}")
endif()

# A module: both program sets, the temporary subprogram and its call.
run_lumoc(0 out new --module "${WORK}/module.lumo")
run_lumoc(0 out text "${WORK}/module.lumo")
foreach(needle "程序集：程序集1" "子程序：_启动子程序     返回值类型：整数型      备注：请在本子程序中放置Lumo模块初始化代码"
        "_临时子程序()\n *备注：在模块初始化代码执行完毕后调用模块测试代码" "子程序：_临时子程序\n※备注：本名称子程序用作测试程序用"
        "程序集：_接口程序集     备注：在本程序集中定义的子程序可被模块外部程序访问")
  expect_in("${out}" "${needle}" "text module.lumo")
endforeach()
expect_not_in("${out}" "窗口：" "text module.lumo")

# Files that cannot be listed.
file(WRITE "${WORK}/junk.lumo" "this is not a program")
run_lumoc(1 out text "${WORK}/junk.lumo")
expect_in("${out_err}" "失败" "text junk.lumo")
run_lumoc(1 out text "${WORK}/missing.lumo")
expect_in("${out_err}" "失败" "text missing.lumo")
# A directory that does not exist cannot take a new file.
run_lumoc(1 out new "${WORK}/no/such/dir/x.lumo")
