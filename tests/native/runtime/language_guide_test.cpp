// The examples of docs/language.md: every ```lumo block is a whole program; run, it must print
// exactly the ```output block that follows it. The guide cannot drift from the language.
#include <gtest/gtest.h>

#include "doc_examples.h"

namespace lumo::rt {
namespace {

TEST(LanguageGuide, EveryExamplePrintsTheOutputShownAfterIt) {
  std::vector<DocExample> examples = DocExamples(ReadDoc("language.md"));
  ASSERT_GE(examples.size(), 4u);
  for (const DocExample& e : examples)
    if (!e.window)  // window programs run with their actions in window_programs_test.cpp
      EXPECT_EQ(PrintedByExample(e), e.output) << "language.md line " << e.line;
}

}  // namespace
}  // namespace lumo::rt
