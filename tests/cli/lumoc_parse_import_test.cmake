# lumoc parse and lumoc import as users run them: lines typed into a saved program, and whole
# programs read from their text and listed again.
# Inputs: LUMOC, EMULATOR, WORK (scratch directory), FIXTURES (tests/fixtures).
include(${CMAKE_CURRENT_LIST_DIR}/lumoc_helpers.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Usage errors.
run_lumoc(2 out parse)
run_lumoc(2 out parse "${WORK}/p.lumo" _启动子程序)
run_lumoc(2 out import "${WORK}/only-one")
run_lumoc(0 out help)
expect_in("${out}" "parse" "help")
expect_in("${out}" "import" "help")

# Typing lines into a program.
run_lumoc(0 out new --start-subprogram "${WORK}/p.lumo")
run_lumoc(1 out parse "${WORK}/p.lumo" 没有这个子程序 "返回 (0)")
expect_in("${out}" "没有名为“没有这个子程序”的子程序" "parse unknown subprogram")
# A missing name is refused unless --create is given; nothing is written then.
run_lumoc(1 out parse "${WORK}/p.lumo" _启动子程序 "如果 (甲 ＞ 1)" --write)
expect_in("${out}" "--create" "parse refused")
run_lumoc(1 out parse "${WORK}/p.lumo" _启动子程序 "甲 = 1 +")
expect_in("${out}" "错误(24): 运算符无右侧运算数据。" "parse error list")
run_lumoc(0 out parse "${WORK}/p.lumo" _启动子程序 "如果 (甲 ＞ 1)" --create --write)
expect_in("${out}" "    如果(甲 ＞ 1)" "parse if")
string(REGEX MATCH "^6B [0-9A-F ]+" head "${out}")
if(NOT head)
  message(SEND_ERROR "parse if: the line kind 6B does not come first:\n${out}")
endif()
# Names are read as input words: a bare x types 假 (one of its readings is xia), so the new
# variable x is typed with the English lead.
run_lumoc(0 out parse "${WORK}/p.lumo" _启动子程序 "'x = 甲 + 1" --create --write)
run_lumoc(0 out text "${WORK}/p.lumo")
expect_in("${out}" "局部容器：甲" "text after parse")
expect_in("${out}" "如果(甲 ＞ 1)\n否则\n如果结束\nx ＝ 甲 ＋ 1" "text after parse")
# Input words: first letters, full pinyin, shuangpin and the English name of 取整.
foreach(word qz quzheng :quvg int)
  run_lumoc(0 out parse "${WORK}/p.lumo" _启动子程序 "${word} (1.23)")
  expect_in("${out}" "    取整(1.23)" "parse input word ${word}")
endforeach()
# A word typed with ":" that spells nothing is not found and not offered for creation.
run_lumoc(1 out parse "${WORK}/p.lumo" _启动子程序 ":vvvv (1)" --create)
expect_in("${out}" "错误(37)" "parse explicit input word not found")

# Whole programs: the text of an imported fixture is the fixture again.
foreach(name guess_number window_program)
  run_lumoc(0 out import "${FIXTURES}/programs/${name}.txt" "${WORK}/${name}.lumo")
  run_lumoc(0 out text "${WORK}/${name}.lumo")
  file(READ "${FIXTURES}/programs/${name}.txt" expected)
  string(REPLACE "\r" "" expected "${expected}")
  if(NOT out STREQUAL expected)
    file(WRITE "${WORK}/${name}.out.txt" "${out}")
    message(SEND_ERROR "import then text of ${name} differs from the fixture; see ${WORK}/${name}.out.txt")
  endif()
endforeach()

# A line that does not parse stops the import with its number; nothing is written.
file(READ "${FIXTURES}/programs/guess_number.txt" text)
string(REPLACE "次数 ＝ 次数 ＋ 1" "次数 ＝ 次数 ＋" text "${text}")
file(WRITE "${WORK}/broken.txt" "${text}")
run_lumoc(1 out import "${WORK}/broken.txt" "${WORK}/broken.lumo")
expect_in("${out}" "第 13 行：错误(24): 运算符无右侧运算数据。" "import broken")
if(EXISTS "${WORK}/broken.lumo")
  message(SEND_ERROR "import wrote a program although a line did not parse")
endif()
# An unknown data type in a definition row.
file(WRITE "${WORK}/badtype.txt" "全局容器：甲  数据类型：没有的类型\n")
run_lumoc(1 out import "${WORK}/badtype.txt" "${WORK}/badtype.lumo")
expect_in("${out}" "第 1 行：没有找到名为“没有的类型”的数据类型。" "import bad type")
