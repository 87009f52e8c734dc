// The test driver against real windows: the test's own message boxes and windows, the program
// as a process to start and end, and the window manager's taskbar.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <string>

#include "driver/foreground.h"
#include "driver/handle.h"
#include "driver/message_box.h"
#include "driver/process.h"
#include "driver/taskbar.h"
#include "driver/top_level_windows.h"
#include "driver/window_manager_icons.h"
#include "driver/wine.h"

namespace {

using namespace std::chrono_literals;

// Handles the messages of this thread's windows while a wait lasts, as the X side of Wine
// needs to map and name them.
template <typename Condition>
bool pump_until(Condition condition, driver::milliseconds timeout) {
  // The queue is emptied before each check, so the condition sees the effect of the messages
  // handled so far. Only the calling thread's messages are taken, so the windows must belong to
  // it.
  return driver::wait_until(
      [&] {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        return condition();
      },
      timeout);
}

// DestroyWindow works only on the thread that created the window, so an OwnWindow has to be
// released there.
struct WindowDestroyer {
  void operator()(HWND window) const { ::DestroyWindow(window); }
};
using OwnWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

OwnWindow make_window(const wchar_t* title, DWORD ex_style, HWND owner = nullptr) {
  // Static is a class the system provides, so nothing needs registering first.
  return OwnWindow(::CreateWindowExW(ex_style, L"Static", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     100, 100, 300, 200, owner, nullptr, nullptr, nullptr));
}

struct MessageBoxCase {
  UINT buttons;
  // The button's id, which MessageBoxW must also return.
  int pressed;
};

class MessageBoxTest : public testing::TestWithParam<MessageBoxCase> {};

TEST_P(MessageBoxTest, ReadsTheBoxAndPressesTheButton) {
  // MessageBoxW does not return until the box is closed, so it runs on a thread of its own while
  // the test looks for the box and presses its button.
  auto shown = std::async(std::launch::async, [] {
    return ::MessageBoxW(nullptr, L"The message\nin two lines", L"The caption",
                         GetParam().buttons | MB_ICONWARNING);
  });
  const auto box =
      driver::wait_for([] { return driver::ShownMessageBox::find(::GetCurrentProcessId()); }, 10s);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption(), L"The caption");
  EXPECT_EQ(box->text(), L"The message\nin two lines");

  EXPECT_TRUE(box->press(GetParam().pressed));
  ASSERT_EQ(shown.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(shown.get(), GetParam().pressed);
}

// Where a box has several buttons, the case presses one other than the first, which is the
// default; a press that merely triggered the default would fail.
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxTest,
                         testing::Values(MessageBoxCase{MB_OK, IDOK},
                                         MessageBoxCase{MB_OKCANCEL, IDCANCEL},
                                         MessageBoxCase{MB_YESNO, IDNO},
                                         MessageBoxCase{MB_ABORTRETRYIGNORE, IDRETRY}));

TEST(MessageBox, PressingAButtonTheBoxLacksLeavesItOpen) {
  auto shown = std::async(std::launch::async,
                          [] { return ::MessageBoxW(nullptr, L"Text", L"Caption", MB_OK); });
  const auto box =
      driver::wait_for([] { return driver::ShownMessageBox::find(::GetCurrentProcessId()); }, 10s);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->press(IDCANCEL));
  // The call is still waiting, so the refused press did not close the box.
  EXPECT_EQ(shown.wait_for(100ms), std::future_status::timeout);
  // Closes the box for good: get() below waits until MessageBoxW returns.
  box->press(IDOK);
  EXPECT_EQ(shown.get(), IDOK);
}

TEST(TopLevelWindows, DescribesEachWindowOfTheProcess) {
  const auto owner = make_window(L"Owner", 0);
  // Declared after its owner and so destroyed before it. Destroying an owner destroys the windows
  // it owns, which would leave this pointer with a dead handle.
  const auto tool = make_window(L"Tool", WS_EX_TOOLWINDOW, owner.get());
  ::ShowWindow(owner.get(), SW_HIDE);

  const auto windows = driver::top_level_windows(::GetCurrentProcessId());
  const auto find = [&](HWND handle) {
    return std::find_if(windows.begin(), windows.end(),
                        [&](const auto& window) { return window.handle == handle; });
  };
  // The hidden owner must be listed as well. These two checks also guard the dereferences below,
  // as find returns end() for a missing window.
  ASSERT_NE(find(owner.get()), windows.end());
  ASSERT_NE(find(tool.get()), windows.end());
  EXPECT_FALSE(find(owner.get())->visible);

  const auto& described = *find(tool.get());
  EXPECT_EQ(described.class_name, L"Static");
  EXPECT_EQ(described.text, L"Tool");
  EXPECT_TRUE(described.visible);
  EXPECT_EQ(described.owner, owner.get());
  // WS_OVERLAPPEDWINDOW is several bits, so the masked value is compared with the whole set; a
  // plain truth test would pass with just one of them.
  EXPECT_EQ(described.style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  EXPECT_TRUE(described.ex_style & WS_EX_TOOLWINDOW);
  RECT client{};
  ::GetClientRect(tool.get(), &client);
  // GetClientRect puts the origin at 0, 0, so right and bottom are the width and height.
  EXPECT_EQ(driver::width(described.client_rect), client.right);
  EXPECT_EQ(driver::height(described.client_rect), client.bottom);
  // The window rectangle includes the frame, so it must be wider than the client area.
  EXPECT_GT(driver::width(described.window_rect), client.right);
}

// The ALT press that lifts the foreground lock leaves ALT up once this thread's windows have
// handled its keys.
TEST(Foreground, IsTakenFromAnotherWindow) {
  const auto first = make_window(L"First", 0);
  const auto second = make_window(L"Second", 0);
  // The first window comes round again, so the foreground is also taken back from the second.
  for (HWND window : {first.get(), second.get(), first.get()}) {
    driver::bring_to_foreground(window, 5s);
    EXPECT_EQ(::GetForegroundWindow(), window);
    // The high word of GetQueueStatus tells which kinds of message are in the queue now; zero
    // means no key message is left. GetKeyState follows the messages this thread has taken from
    // its queue, so the queue must be emptied before ALT is checked.
    EXPECT_TRUE(pump_until([] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; }, 5s));
    // A negative value would mean the key is down.
    EXPECT_GE(::GetKeyState(VK_MENU), 0) << "ALT is still down";
  }
}

// A window destroyed as soon as made can never take the foreground: it stands in for one that
// Windows' foreground lock keeps out.
TEST(Foreground, FailsSayingWhichWindowKeepsIt) {
  const auto holder = make_window(L"Holder", 0);
  driver::bring_to_foreground(holder.get(), 5s);
  HWND gone = nullptr;
  {
    const auto destroyed = make_window(L"Gone", 0);
    // Only the handle's value outlives the block; the window is destroyed at its end.
    gone = destroyed.get();
  }
  try {
    // The attempt is bound to fail, so a short time-out keeps the test quick.
    driver::bring_to_foreground(gone, 200ms);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("it stays with \"Holder\" (class Static)"),
              std::string::npos)
        << error.what();
  }
}

TEST(Process, EndsTheProgramIfTheTestDidNot) {
  // Kept outside the block, so that the process can be looked up after its Process object is gone.
  DWORD id = 0;
  {
    auto program = driver::Process::launch(QUORVANE_EXE_PATH, SW_SHOWNORMAL);
    id = program.id();
    ASSERT_TRUE(program.wait_for_window([](const auto& window) { return window.visible; }, 20s));
    // No exit code after 50 ms means that the program is still running, so what ends it is the
    // Process object's destruction at the end of the block.
    EXPECT_EQ(program.wait_for_exit(50ms), std::nullopt);
  }
  const driver::Handle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
  // A null handle is accepted because the process may be gone entirely. If it can still be opened,
  // a wait of zero succeeds only when it has already ended.
  EXPECT_TRUE(!process || ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0);
}

TEST(Process, ReportsAProgramThatCannotStart) {
  EXPECT_THROW(driver::Process::launch(L"Z:/no/such/program.exe"), std::system_error);
}

// Under Wine every process holds administrator rights, so only the text can be shown here.
TEST(Process, SaysWhyAProgramThatNeedsAdministratorRightsCannotStart) {
  EXPECT_EQ(driver::launch_failure_text(L"C:\\Q.exe", ERROR_FILE_NOT_FOUND),
            "cannot start C:\\Q.exe");
  EXPECT_EQ(driver::launch_failure_text(L"C:\\Q.exe", driver::error_elevation_required),
            "cannot start C:\\Q.exe: it requires administrator rights; run the tests from an "
            "elevated prompt");
}

bool listed(const std::vector<driver::TaskbarEntry>& entries, const std::wstring& name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const auto& entry) { return entry.name == name; });
}

TEST(Taskbar, ListsManagedWindowsButNotToolWindows) {
  const auto wine = driver::Wine::find();
  if (!wine) GTEST_SKIP() << "the taskbar read here is the X window manager's, under Wine";
  const auto normal = make_window(L"Driver taskbar probe", 0);
  const auto tool = make_window(L"Driver tool probe", WS_EX_TOOLWINDOW);

  std::vector<driver::TaskbarEntry> entries;
  // The window manager learns of new windows in its own time, so the list is read again until the
  // normal window is in it. Each round replaces the entries, and the checks below use the last
  // list.
  ASSERT_TRUE(pump_until(
      [&] {
        entries = driver::taskbar_entries(*wine);
        return listed(entries, L"Driver taskbar probe");
      },
      20s));
  EXPECT_FALSE(listed(entries, L"Driver tool probe"));
  // The wait above has proved that the entry exists, so the result can be dereferenced.
  const auto probe = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
    return entry.name == L"Driver taskbar probe";
  });
  EXPECT_EQ(probe->instance, L"driver_test.exe");
}

TEST(Taskbar, ParsesTheWindowManagersReport) {
  // Three windows, one case each: one that asks to be left off the taskbar, one with both kinds of
  // name, and one with only the old WM_NAME and no class.
  const auto entries = driver::parse_taskbar_report(
      "window 0x200001\n"
      "_NET_WM_STATE = _NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_ABOVE\n"
      "_NET_WM_NAME = \"hidden\"\n"
      "window 0x200002\n"
      "_NET_WM_STATE:  not found.\n"
      "_NET_WM_NAME = \"Caf\xc3\xa9 \\\"quoted\\\" \\\\ back\"\n"
      "WM_NAME = \"Cafe\"\n"
      "WM_CLASS = \"program.exe\", \"Program.exe\"\n"
      "window 0x200003\n"
      "_NET_WM_STATE = \n"
      "_NET_WM_NAME:  not found.\n"
      "WM_NAME = \"Only the old name\"\n"
      "WM_CLASS:  not found.\n"
      "report complete\n");
  // The first window is dropped for its SKIP_TASKBAR state.
  ASSERT_EQ(entries.size(), 2u);
  // _NET_WM_NAME wins over WM_NAME. Its bytes C3 A9 are read as UTF-8 for é, and the backslashes
  // that escape quotes and backslashes are removed.
  EXPECT_EQ(entries[0].name, L"Caf\u00e9 \"quoted\" \\ back");
  EXPECT_EQ(entries[0].instance, L"program.exe");
  EXPECT_EQ(entries[0].class_name, L"Program.exe");
  EXPECT_EQ(entries[1].name, L"Only the old name");
  EXPECT_EQ(entries[1].instance, L"");
}

TEST(WindowManagerIcons, ParsesTheIconProperty) {
  // Two images in a row: 2 by 1 with two pixels, then 1 by 2 with two more. 4278190335 is
  // 0xFF0000FF and 16777215 is 0x00FFFFFF.
  const auto images = driver::parse_icon_property(
      "_NET_WM_ICON = 2, 1, 4278190335, 16777215, 1, 2, 0, 4294967295\n");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0], (driver::IconImage{2, 1, {0xFF0000FF, 0x00FFFFFF}}));
  EXPECT_EQ(images[1], (driver::IconImage{1, 2, {0, 0xFFFFFFFF}}));

  EXPECT_TRUE(driver::parse_icon_property("_NET_WM_ICON:  not found.\n").empty());
  // A 2 by 2 image needs four pixels and only three follow, so the parser must throw and not
  // return a partial image.
  EXPECT_THROW(driver::parse_icon_property("_NET_WM_ICON = 2, 2, 1, 2, 3\n"), std::runtime_error);
}

}  // namespace
