# Runs lumoc as a user does and checks exit codes and output.
# Inputs: LUMOC (the executable), EMULATOR (empty natively, the Wine wrapper for Windows builds),
# WORK (scratch directory), FIXTURES (tests/fixtures).
include(${CMAKE_CURRENT_LIST_DIR}/lumoc_helpers.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Usage errors.
run_lumoc(2 out)
run_lumoc(2 out frobnicate)
run_lumoc(2 out info)
run_lumoc(0 out help)
expect_in("${out}" "info" "help")

# Help, usage lines and the unknown-command message are UTF-8 like every other output (the
# texts are GBK inside lumoc). Each case: exit code, stream, expected text, then the arguments.
foreach(case
    "0|out|用法: lumoc 命令 [参数]|help"
    "0|out|显示本说明|help"
    "2|out|退出码: 0 成功, 1 程序报告失败, 2 用法错误"
    "2|err|lumoc: 未知命令 “frobnicate”。用 lumoc help 查看可用命令。|frobnicate"
    "2|err|用法: lumoc info 文件|info"
    "2|err|用法: lumoc text 文件|text"
    "2|err|用法: lumoc new [--module] [--start-subprogram] 文件|new"
    "2|err|用法: lumoc libs [支持库目录]|libs|a|b")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields rc stream needle)
  run_lumoc(${rc} got ${fields})
  string(JOIN " " shown lumoc ${fields})
  if(stream STREQUAL "err")
    expect_in("${got_err}" "${needle}" "${shown} (standard error)")
  else()
    expect_in("${got}" "${needle}" "${shown}")
  endif()
endforeach()

# A valid program file: every section listed, the user information, a successful read.
run_lumoc(0 out info "${FIXTURES}/container/basic.lumo")
foreach(needle "系统信息段" "用户信息段" "程序段" "程序资源段" "初始模块段" "可丢失程序段"
        "键 0x61784031" "（结束记录）" "程序名称：容器示例" "作者：测试者" "读入成功。"
        "程序内容：" "支持库：1" "0  tamrin 2.0 系统核心支持库" "程序集：1  子程序：1  全局容器：1"
        "窗口：0  常量和资源：0  报表：0" "初始模块：1  示例模块")
  expect_in("${out}" "${needle}" "info basic.lumo")
endforeach()
# Whether or not the core library can be loaded here, the listing goes on; a library that
# cannot be loaded is named, never a reason to refuse.
string(FIND "${out}" "（未能载入）" unloaded)
if(NOT unloaded EQUAL -1)
  expect_in("${out}" "以下支持库未能载入，程序内容照常列出：" "info basic.lumo unloaded note")
endif()
string(FIND "${out}" "失败" bad)
if(NOT bad EQUAL -1)
  message(SEND_ERROR "info basic.lumo reports a failure:\n${out}")
endif()

# A file whose second section header is damaged: refused with the header message.
run_lumoc(1 out info "${FIXTURES}/container/bad_header.lumo")
expect_in("${out}" "文件中的数据段信息头校验失败!" "info bad_header.lumo")
expect_in("${out}" "信息头校验失败" "info bad_header.lumo listing")
expect_in("${out}" "读入失败。" "info bad_header.lumo")

# A program naming a library that is not installed: listed all the same, the library named.
run_lumoc(0 out info "${FIXTURES}/container/missing_library.lumo")
foreach(needle "支持库：2" "1  notinstalled 1.3 未安装的支持库" "全局容器：2" "读入成功。")
  expect_in("${out}" "${needle}" "info missing_library.lumo")
endforeach()
string(FIND "${out}" "（未能载入）" unloadedSome)
if(NOT unloadedSome EQUAL -1)
  expect_in("${out}" "以下支持库未能载入，程序内容照常列出：" "info missing_library.lumo note")
  expect_in("${out}" "notinstalled.lmx" "info missing_library.lumo reason")
endif()

# A compiled module: read as compiled output, names gone, contents listed.
run_lumoc(0 out info "${FIXTURES}/container/module.lumoc")
foreach(needle "文件类型：3" "程序集：1  子程序：1  全局容器：1" "读入成功。")
  expect_in("${out}" "${needle}" "info module.lumoc")
endforeach()
string(FIND "${out}" "可丢失程序段" losable)
if(NOT losable EQUAL -1)
  message(SEND_ERROR "info module.lumoc: a compiled module carries no losable section:\n${out}")
endif()

# A file with an unknown section: read, with the warning naming it.
run_lumoc(0 out info "${FIXTURES}/container/unknown_section.lumo")
expect_in("${out}" "警告：发现不可识别的[扩展段],其数据已被跳过!" "info unknown_section.lumo")
expect_in("${out}" "程序集：1  子程序：1" "info unknown_section.lumo contents")

# Not a program file at all, and a missing file.
file(WRITE "${WORK}/junk.lumo" "this is not a program")
run_lumoc(1 out info "${WORK}/junk.lumo")
expect_in("${out}" "不是Lumo程序文件" "info junk.lumo")
run_lumoc(1 out info "${WORK}/missing.lumo")
expect_in("${out}" "失败" "info missing.lumo")
