# lumoc libs as users run it. Natively no support library loads as a DLL: a directory holding
# the core library's file is scanned with lumoc's own core library in its place, and every path
# is joined with '/'. Under Wine it scans the test lib directory built beside the tests.
# Inputs: LUMOC, EMULATOR (empty natively), TESTLIB (directory holding lib/ and program/), WORK
# (scratch directory).
include(${CMAKE_CURRENT_LIST_DIR}/lumoc_helpers.cmake)

run_lumoc(2 out libs a b)

if(NOT EMULATOR)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/lib/tamrin")
  file(WRITE "${WORK}/lib/tamrin.lmx" "")
  file(WRITE "${WORK}/lib/tamrin.cdt" "")
  file(WRITE "${WORK}/lib/extra.lmx" "")
  # The directory as given, without and with its trailing separator.
  foreach(dir "${WORK}/lib" "${WORK}/lib/")
    run_lumoc(0 out libs "${dir}")
    foreach(needle
        "支持库目录：${WORK}/lib/\n"
        "系统核心支持库（tamrin）"
        "相关文件：\n  ${WORK}/lib/tamrin.lmx\n  ${WORK}/lib/tamrin.cdt\n  相关目录：\n  ${WORK}/lib/tamrin\n"
        "未能载入的支持库文件：\n  extra.lmx：支持库文件“${WORK}/lib/extra.lmx”不能载入\n")
      expect_in("${out}" "${needle}" "libs ${dir}")
    endforeach()
    expect_not_in("${out}" "\\" "libs ${dir}")
  endforeach()
  # Without the core library's file the scan fails and names the file it looked for.
  run_lumoc(1 out libs "${WORK}/empty")
  expect_in("${out}" "不能载入系统核心支持库!" "libs without core")
  expect_in("${out}" "tamrin：找不到支持库文件“${WORK}/empty/tamrin.lmx”" "libs without core")
  return()
endif()

# A lib directory without the core library.
execute_process(COMMAND "${EMULATOR}" winepath -w "${TESTLIB}/program" OUTPUT_VARIABLE progdir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
run_lumoc(1 out libs "${progdir}")
expect_in("${out}" "不能载入系统核心支持库!" "libs without core")

execute_process(COMMAND "${EMULATOR}" winepath -w "${TESTLIB}/lib" OUTPUT_VARIABLE libdir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
run_lumoc(0 out libs "${libdir}")
foreach(needle
    "系统核心支持库（tamrin）"
    "版本号：2.0   数字签名：70A140DBBDB707F522344EEE0E783221"
    "双扩展库（both）"
    "版本号：1.2   数字签名：5E571B00000000000000000000000002"
    "说明： 供支持库管理测试使用。"
    "提供了0种数据类型，4种命令，1个常量。"
    "为Lumo语言系统提供了1个附加的工具功能(在“工具”菜单中)。"
    "both.lml"
    "好测试库（good）"
    "小库（small）"
    "提供了0种数据类型，2种命令，1个常量。"
    "未能载入的支持库文件："
    "badmark.lmx：无效的支持库"
    "runtime.lmx：支持库仅为运行库，无编辑信息支持。"
    "newcore.lmx：支持库需要版本为 9.0 或以上的系统核心支持库的支持")
  expect_in("${out}" "${needle}" "libs ${libdir}")
endforeach()
