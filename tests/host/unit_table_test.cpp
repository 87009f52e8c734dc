/*
 * Checks the order in which UnitTable starts and ends units that use one another. Small constant
 * units form a diamond, a cycle and several failing cases; their functions write to a shared
 * journal, and Run adds the exceptions it sees. Tests then compare the whole journal, so a
 * missing, repeated or misplaced call fails.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/units.h"

namespace {

using runtime::Unit;
using runtime::UnitTable;

// Global because the units hold plain functions that can't carry a reference to the fixture; it
// must be emptied before each run.
std::vector<std::string> journal;

template <char Name>
void Initialize() {
  journal.push_back(std::string("init ") + Name);
}

template <char Name>
void Finalize() {
  journal.push_back(std::string("fin ") + Name);
}

// Writes its entry before throwing, so the journal shows that the unit was attempted.
template <char Name>
[[noreturn]] void Fail() {
  journal.push_back(std::string("fail ") + Name);
  throw std::runtime_error(std::string(1, Name));
}

// A diamond: T uses L and R, which both use B.
extern const Unit kB, kL, kR, kT;
const Unit* const kOnB[] = {&kB};
const Unit* const kOnLR[] = {&kL, &kR};
// constinit makes the compiler reject a unit that would need start-up code, so the pointers
// between units hold before any dynamic initialisation runs.
constinit const Unit kB{{}, &Initialize<'B'>, &Finalize<'B'>};
constinit const Unit kL{kOnB, &Initialize<'L'>, &Finalize<'L'>};
constinit const Unit kR{kOnB, &Initialize<'R'>, &Finalize<'R'>};
constinit const Unit kT{kOnLR, &Initialize<'T'>, &Finalize<'T'>};

// A cycle: X uses Y, Y uses X.
extern const Unit kX, kY;
const Unit* const kOnX[] = {&kX};
const Unit* const kOnY[] = {&kY};
constinit const Unit kX{kOnY, &Initialize<'X'>, &Finalize<'X'>};
constinit const Unit kY{kOnX, &Initialize<'Y'>, &Finalize<'Y'>};

// Units whose start-up or exit work fails; N has no work at all.
constinit const Unit kFailsToStart{{}, &Fail<'S'>, &Finalize<'S'>};
constinit const Unit kFailsToEnd1{{}, &Initialize<'1'>, &Fail<'1'>};
constinit const Unit kFailsToEnd2{{}, &Initialize<'2'>, &Fail<'2'>};
constinit const Unit kN{};

class UnitTableTest : public testing::Test {
 protected:
  void SetUp() override { journal.clear(); }

  // Runs the table's life and returns what happened, with the message of each failure.
  std::vector<std::string> Run(std::vector<const Unit*> uses) {
    // Finalize runs even after Initialize has thrown, as the units already started still have to
    // end.
    UnitTable table;
    try {
      table.Initialize(uses);
    } catch (const std::runtime_error& error) {
      journal.push_back(std::string("initialize threw ") + error.what());
    }
    table.Finalize([](std::exception_ptr failure) {
      try {
        std::rethrow_exception(std::move(failure));
      } catch (const std::runtime_error& error) {
        journal.push_back(std::string("finalize failed ") + error.what());
      }
    });
    // Returns a copy and leaves the journal filled, so a test that calls Run in a loop clears it
    // first.
    return journal;
  }
};

// A unit already entered is not entered again. From X, the table goes to Y, finds X already
// entered, starts Y and only then X. With R, T, B, the first use starts B and R, leaving just L
// and T for the second.
TEST_F(UnitTableTest, EachUnitStartsOnceAfterTheUnitsItUsesAndEndsInReverse) {
  const struct {
    const char* name;
    std::vector<const Unit*> uses;
    std::vector<std::string> expected;
  } cases[] = {
      {"a shared unit",
       {&kT},
       {"init B", "init L", "init R", "init T", "fin T", "fin R", "fin L", "fin B"}},
      {"a shared unit named by the program too",
       {&kR, &kT, &kB},
       {"init B", "init R", "init L", "init T", "fin T", "fin L", "fin R", "fin B"}},
      {"a cycle", {&kX}, {"init Y", "init X", "fin X", "fin Y"}},
      {"a cycle entered from both ends", {&kY, &kX}, {"init X", "init Y", "fin Y", "fin X"}},
      {"a unit without work", {&kN, &kB}, {"init B", "fin B"}},
  };
  for (const auto& c : cases) {
    journal.clear();
    EXPECT_EQ(Run(c.uses), c.expected) << c.name;
  }
}

// S does not end, because its start failed; L after it is never started.
TEST_F(UnitTableTest, AFailingInitialiserStopsStartUpAndOnlyTheStartedUnitsEnd) {
  EXPECT_EQ(Run({&kB, &kFailsToStart, &kL}),
            (std::vector<std::string>{"init B", "fail S", "initialize threw S", "fin B"}));
}

// "finalize failed 2" comes before "fail 1": the handler is called between two units, not after
// the last.
TEST_F(UnitTableTest, EveryUnitEndsEvenWhenFinalisersFailAndEachFailureIsHandedOnAsItHappens) {
  EXPECT_EQ(
      Run({&kB, &kFailsToEnd1, &kFailsToEnd2, &kL}),
      (std::vector<std::string>{"init B", "init 1", "init 2", "init L", "fin L", "fail 2",
                                "finalize failed 2", "fail 1", "finalize failed 1", "fin B"}));
}

}  // namespace
