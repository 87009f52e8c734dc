// The COM apartment that Application->Initialize joins, in-process, each case on a thread of its
// own that starts outside any apartment: the thread is in a single-threaded apartment while the
// object lives and leaves it with the object; an apartment it could not join is not left.

#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

#include "components/com_apartment.h"

namespace {

template <class Case>
void OnAThreadOfItsOwn(Case run) {
  std::thread(run).join();
}

TEST(ComApartment, HoldsTheThreadInASingleThreadedApartmentWhileItLives) {
  OnAThreadOfItsOwn([] {
    {
      const ComApartment apartment;
      // A thread can't be in two kinds of apartment; the refusal takes nothing to undo.
      EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Outside any apartment again, so the thread joins one afresh.
    EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ::CoUninitialize();
  });
}

TEST(ComApartment, DoesNotLeaveTheApartmentOfAThreadThatItCouldNotJoin) {
  OnAThreadOfItsOwn([] {
    ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    { const ComApartment apartment; }
    // Still in the multithreaded apartment the thread joined by itself.
    EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    ::CoUninitialize();
    ::CoUninitialize();
  });
}

}  // namespace
