/*
 * Checks the order in which exit work runs, newest first, and that one Run also takes up work
 * added while it is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exit_work.h"

namespace {

TEST(ExitWork, TheLastRegisteredRunsFirstAndWorkAddedMeanwhileStillRuns) {
  std::vector<std::string> done;
  runtime::ExitWork work;
  // This piece runs last, so what it adds arrives when nothing else is waiting.
  work.Add([&] {
    done.emplace_back("first");
    work.Add([&] { done.emplace_back("added while running"); });
  });
  work.Add([&] { done.emplace_back("second"); });
  work.Add([&] { done.emplace_back("third"); });

  work.Run();
  EXPECT_EQ(done, (std::vector<std::string>{"third", "second", "first", "added while running"}));

  work.Run();  // each piece of work runs once
  EXPECT_EQ(done.size(), 4u);
}

}  // namespace
