// The main window as a user meets it: how it opens for each show command, what it looks like to
// the system and the taskbar, how it reacts to the window operations, and every way to close it.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "driver/foreground.h"
#include "driver/icon_image.h"
#include "driver/main_window.h"
#include "driver/process.h"
#include "driver/taskbar.h"
#include "driver/window_manager_icons.h"
#include "driver/wine.h"
#include "screen_density.h"

namespace {

using namespace std::chrono_literals;

constexpr DWORD kSizeableFrame =
    WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// A window the taskbar gives a button of its own: visible, not a tool window, and unowned or
// marked as an application window.
bool QualifiesForTaskbar(const driver::WindowInfo& window) {
  return window.visible && !(window.ex_style & WS_EX_TOOLWINDOW) &&
         (!window.owner || (window.ex_style & WS_EX_APPWINDOW));
}

// The program, started and shown, with its main window at hand; closed at the end of a test
// unless the test closed it.
class RunningProgram {
 public:
  explicit RunningProgram(std::optional<WORD> show_command = {}, std::optional<POINT> position = {})
      : process_(driver::Process::launch(QUORVANE_EXE_PATH, show_command, {}, position)) {
    form_ = driver::wait_for_main_window(process_, 20s);
    process_.wait_until_idle(20s);
  }

  driver::Process& process() { return process_; }
  HWND form() const { return form_; }
  driver::WindowInfo describe_form() const { return driver::describe(form()); }

  std::optional<DWORD> close() {
    driver::request_close(form());
    return process_.wait_for_exit(20s);
  }

 private:
  driver::Process process_;
  HWND form_ = nullptr;
};

struct ShowCase {
  const char* name;
  std::optional<WORD> show_command;
  bool maximized;
  bool minimized;
};

class ShowCommand : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowCommand, OpensTheMainWindowInTheStateTheLauncherAskedFor) {
  const ShowCase& c = GetParam();
  RunningProgram program(c.show_command);
  ASSERT_TRUE(program.form()) << "no visible main window";

  EXPECT_EQ(::IsZoomed(program.form()) != FALSE, c.maximized);
  EXPECT_EQ(::IsIconic(program.form()) != FALSE, c.minimized);
  if (c.minimized) {
    EXPECT_NE(::GetForegroundWindow(), program.form()) << "a minimised start must not activate";
  }
  EXPECT_EQ(program.close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, ShowCommand,
    testing::Values(ShowCase{"None", std::nullopt, false, false},
                    ShowCase{"Normal", SW_SHOWNORMAL, false, false},
                    ShowCase{"Maximized", SW_SHOWMAXIMIZED, true, false},
                    ShowCase{"MinimizedNotActivated", SW_SHOWMINNOACTIVE, false, true}),
    [](const testing::TestParamInfo<ShowCase>& tested) { return tested.param.name; });

TEST(MainWindow, IsASizeableUnownedTopLevelWindowWithTheStoredCaptionAndClientArea) {
  RunningProgram program;
  ASSERT_TRUE(program.form());
  const driver::WindowInfo form = program.describe_form();

  EXPECT_EQ(form.text, L"Form6");
  EXPECT_EQ(form.style & kSizeableFrame, kSizeableFrame);
  EXPECT_FALSE(form.style & (WS_CHILD | WS_POPUP));
  EXPECT_FALSE(form.ex_style & WS_EX_TOOLWINDOW);
  EXPECT_EQ(form.owner, nullptr);
  EXPECT_EQ(driver::width(form.client_rect), 635);
  EXPECT_EQ(driver::height(form.client_rect), 299);
  EXPECT_EQ(program.close(), 0u);
}

TEST(MainWindow, IsPlacedWhereTheSystemPlacesNewWindowsNotAtTheStoredPosition) {
  // A launcher's start-up position applies only to windows that leave their placement to the
  // system; the stored Left and Top (0, 0) must not.
  const POINT launcher_position{300, 200};
  RunningProgram program(std::nullopt, launcher_position);
  ASSERT_TRUE(program.form());
  const driver::WindowInfo form = program.describe_form();

  EXPECT_NEAR(form.window_rect.left, launcher_position.x, 40);
  EXPECT_NEAR(form.window_rect.top, launcher_position.y, 40);
  EXPECT_EQ(program.close(), 0u);
}

TEST(MainWindow, IsTheProgramsOnlyWindowThatQualifiesForATaskbarButton) {
  RunningProgram program;
  ASSERT_TRUE(program.form());

  const auto windows = program.process().windows();
  EXPECT_EQ(std::count_if(windows.begin(), windows.end(), QualifiesForTaskbar), 1);

  auto application = std::find_if(windows.begin(), windows.end(), [](const auto& window) {
    return window.class_name == L"TApplication";
  });
  ASSERT_NE(application, windows.end()) << "no hidden application window";
  EXPECT_FALSE(application->visible);
  EXPECT_EQ(application->text, L"");
  EXPECT_TRUE(application->ex_style & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(application->ex_style & WS_EX_NOACTIVATE);
  EXPECT_EQ(program.close(), 0u);
}

// The running program as the X window manager sees it, which only a test under Wine can ask.
class WindowManagersView : public testing::Test {
 protected:
  void SetUp() override {
    wine_ = driver::Wine::find();
    if (!wine_) GTEST_SKIP() << "the window manager's view is read from the X server, under Wine";
    program_.emplace();
    ASSERT_TRUE(program_->form());
  }

  std::optional<driver::Wine> wine_;
  std::optional<RunningProgram> program_;
};

TEST_F(WindowManagersView, ListsTheProgramsOnlyTaskbarEntry) {
  // One entry of the program's, labelled with the caption.
  std::vector<driver::TaskbarEntry> entries;
  const bool listed = driver::wait_until(
      [&] {
        entries.clear();
        for (auto& entry : driver::taskbar_entries(*wine_)) {
          if (entry.instance == L"quorvane.exe") entries.push_back(entry);
        }
        return entries.size() == 1 && entries[0].name == L"Form6";
      },
      10s);
  EXPECT_TRUE(listed) << entries.size() << " taskbar entries for the program";
  EXPECT_EQ(program_->close(), 0u);
}

// The form has no icon of its own, so its window shows the program's: the window manager gets
// a big and a small image, each the one the resource holds for that size. (Under Wine another
// process's icon handles cannot be read; Wine hands the window manager the pixels.)
TEST_F(WindowManagersView, ShowsTheProgramsIconBigAndSmall) {
  const auto icons = driver::wait_for(
      [&]() -> std::optional<std::vector<driver::IconImage>> {
        auto found = driver::window_manager_icons(*wine_, program_->form());
        if (found.empty()) return std::nullopt;
        return found;
      },
      10s);
  ASSERT_TRUE(icons) << "the window manager got no icon";
  std::vector<int> sizes;
  for (const auto& shown : *icons) {
    sizes.push_back(shown.width);
    EXPECT_TRUE(shown == driver::resource_icon_image(QUORVANE_EXE_PATH, L"MAINICON", shown.width))
        << "the " << shown.width << " x " << shown.height << " image is not MAINICON's";
  }
  EXPECT_EQ(sizes,
            (std::vector<int>{::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CXSMICON)}));
  EXPECT_EQ(program_->close(), 0u);
}

// What the window's frame answers for a point on the screen, as it answers the mouse; HTERROR
// when the window gives no answer.
LRESULT HitTest(HWND window, POINT point) {
  DWORD_PTR answer = 0;
  if (!::SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y),
                             SMTO_ABORTIFHUNG, 5000, &answer)) {
    return HTERROR;
  }
  return static_cast<LRESULT>(answer);
}

TEST(MainWindow, MinimizesMaximizesRestoresAndResizesWithoutLimits) {
  RunningProgram program;
  ASSERT_TRUE(program.form());
  HWND form = program.form();

  // Showing and placing succeed whatever the style; what lets the user resize the window is a
  // frame whose edges and corners answer the mouse with the sizing codes.
  const RECT frame = program.describe_form().window_rect;
  const LONG middle_x = (frame.left + frame.right) / 2;
  const LONG middle_y = (frame.top + frame.bottom) / 2;
  EXPECT_EQ(HitTest(form, {frame.left, middle_y}), HTLEFT);
  EXPECT_EQ(HitTest(form, {frame.right - 1, middle_y}), HTRIGHT);
  EXPECT_EQ(HitTest(form, {middle_x, frame.bottom - 1}), HTBOTTOM);
  EXPECT_EQ(HitTest(form, {frame.right - 1, frame.bottom - 1}), HTBOTTOMRIGHT);

  ::ShowWindow(form, SW_MINIMIZE);
  EXPECT_TRUE(driver::wait_until([&] { return ::IsIconic(form); }, 5s));
  ::ShowWindow(form, SW_RESTORE);
  EXPECT_TRUE(driver::wait_until([&] { return !::IsIconic(form); }, 5s));
  ::ShowWindow(form, SW_MAXIMIZE);
  EXPECT_TRUE(driver::wait_until([&] { return ::IsZoomed(form); }, 5s));
  ::ShowWindow(form, SW_RESTORE);
  EXPECT_TRUE(driver::wait_until([&] { return !::IsZoomed(form); }, 5s));

  // The program sets no limit of its own, so the window takes any size up to the largest the
  // system lets a window take, a little above the screen's: the sizes are relative to it, for a
  // screen of any size.
  const SIZE largest{::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
  // The window manager may still be answering the restore with a size of its own, which undoes a
  // size set before it arrives; so the size is asked for again until it holds.
  for (SIZE size : {SIZE{200, 150}, largest, SIZE{largest.cx * 2 / 3, largest.cy / 2}}) {
    EXPECT_TRUE(driver::wait_until(
        [&] {
          const driver::WindowInfo now = driver::describe(form);
          if (driver::width(now.window_rect) == size.cx &&
              driver::height(now.window_rect) == size.cy) {
            return true;
          }
          ::SetWindowPos(form, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
          return false;
        },
        10s))
        << "could not resize to " << size.cx << " x " << size.cy;
  }
  EXPECT_EQ(program.close(), 0u);
}

struct CloseCase {
  const char* name;
  void (*close)(HWND form);
};

class Closing : public testing::TestWithParam<CloseCase> {};

TEST_P(Closing, EndsTheProgramWithExitCodeZero) {
  RunningProgram program;
  ASSERT_TRUE(program.form());
  GetParam().close(program.form());
  EXPECT_EQ(program.process().wait_for_exit(20s), 0u);
}

void PressAltF4(HWND form) {
  driver::bring_to_foreground(form, 5s);
  INPUT keys[4]{};
  const WORD sequence[4][2] = {
      {VK_MENU, 0}, {VK_F4, 0}, {VK_F4, KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1];
  }
  ::SendInput(4, keys, sizeof(INPUT));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, Closing,
    testing::Values(CloseCase{"CloseRequest", [](HWND form) { driver::request_close(form); }},
                    CloseCase{"SystemMenuClose",
                              [](HWND form) { ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                    CloseCase{"AltF4", &PressAltF4}),
    [](const testing::TestParamInfo<CloseCase>& tested) { return tested.param.name; });

TEST(MainWindow, ScalesItsClientAreaToTheScreenDensity) {
  // The program declares no awareness of densities: Windows tells it 96 whatever the screen and
  // stretches its window instead, so its own scaling runs only where Wine passes a density on (to
  // the next process started).
  if (!driver::Wine::find()) GTEST_SKIP() << "the program scales itself only under Wine";
  ScreenDensity density(120);
  RunningProgram program;
  ASSERT_TRUE(program.form());
  const driver::WindowInfo form = program.describe_form();

  EXPECT_EQ(driver::width(form.client_rect), 794);
  EXPECT_EQ(driver::height(form.client_rect), 374);
  EXPECT_EQ(program.close(), 0u);
}

}  // namespace
