// A form's window, in-process: the window class it is created from, which is registered once and
// stays, its creation again after it was destroyed, and its size when the screen cannot tell its
// density. A system call is made to fail by pointing this executable's import of it elsewhere.

#include <windows.h>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "components/application.h"
#include "form_window_form.h"
#include "programs/import_patch.h"
#include "registered_class.h"
#include "runtime/exception.h"
#include "runtime/units.h"

namespace {

const runtime::Unit* const kUses[] = {&kApplicationUnit};

// The forms take the application's icon and report through it, so it lives while a test runs.
class FormWindow : public testing::Test {
 protected:
  void SetUp() override { units_.Initialize(kUses); }
  void TearDown() override {
    units_.Finalize(
        [](const std::exception_ptr&) { ADD_FAILURE() << "a unit failed to finalise"; });
  }

  static std::unique_ptr<TWindowedForm> NewForm() {
    return std::make_unique<TWindowedForm>(nullptr, typeid(TWindowedForm));
  }

  // What creating the form's window raised; empty when it was created.
  static std::wstring HandleNeededError(TForm& form) {
    try {
      form.HandleNeeded();
      return {};
    } catch (const Exception& error) {
      return error.Message();
    }
  }

 private:
  runtime::UnitTable units_;
};

ATOM WINAPI FailingRegisterClassExW(const WNDCLASSEXW*) {
  ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

TEST_F(FormWindow, AClassThatCannotBeRegisteredIsNamedInTheError) {
  auto form = NewForm();
  const ReplacedImport failing("user32.dll", "RegisterClassExW",
                               reinterpret_cast<const void*>(&FailingRegisterClassExW));
  ASSERT_TRUE(failing);
  EXPECT_EQ(HandleNeededError(*form),
            L"Cannot register the window class TWindowedForm (system error 8)");
}

TEST_F(FormWindow, IsCreatedAgainAfterItWasDestroyedAndItsClassStaysForTheNextForm) {
  auto form = NewForm();
  ASSERT_EQ(HandleNeededError(*form), L"");
  ASSERT_TRUE(::DestroyWindow(form->Handle()));
  ASSERT_FALSE(form->Handle());
  EXPECT_EQ(HandleNeededError(*form), L"");
  EXPECT_TRUE(::IsWindow(form->Handle()));
  form.reset();
  EXPECT_TRUE(ClassRegistered(L"TWindowedForm"));
  EXPECT_EQ(HandleNeededError(*NewForm()), L"");
}

// A class of the form's name that is not ours would get the form's window none of its messages.
TEST_F(FormWindow, AClassOfItsNameWithAnotherProcedureIsNamedInTheError) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  ::UnregisterClassW(L"TWindowedForm", instance);  // ours, if an earlier test registered it
  WNDCLASSEXW other{};
  other.cbSize = sizeof other;
  other.lpfnWndProc = &::DefWindowProcW;
  other.hInstance = instance;
  other.lpszClassName = L"TWindowedForm";
  ASSERT_TRUE(::RegisterClassExW(&other));
  auto form = NewForm();
  EXPECT_EQ(HandleNeededError(*form),
            L"Cannot register the window class TWindowedForm (system error 1410)");
  EXPECT_TRUE(::UnregisterClassW(L"TWindowedForm", instance));
}

// Forms of one class share its registration; the one that registered it may go first.
TEST_F(FormWindow, AFormOutlivesTheFormOfItsClassThatRegisteredIt) {
  auto first = NewForm();
  auto second = NewForm();
  ASSERT_EQ(HandleNeededError(*first), L"");
  ASSERT_EQ(HandleNeededError(*second), L"");
  ASSERT_TRUE(::DestroyWindow(second->Handle()));
  first.reset();
  EXPECT_EQ(HandleNeededError(*second), L"");
  EXPECT_TRUE(::IsWindow(second->Handle()));
}

HDC WINAPI NoDeviceContext(HWND) { return nullptr; }

TEST_F(FormWindow, KeepsItsDesignedSizeWhenTheScreenCannotTellItsDensity) {
  std::unique_ptr<TWindowedForm> form;
  {
    const ReplacedImport no_screen("user32.dll", "GetDC",
                                   reinterpret_cast<const void*>(&NoDeviceContext));
    ASSERT_TRUE(no_screen);
    form = NewForm();  // the form is scaled to the screen as it is constructed
  }
  ASSERT_EQ(HandleNeededError(*form), L"");
  RECT client{};
  ASSERT_TRUE(::GetClientRect(form->Handle(), &client));
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ(client.bottom, 120);
}

}  // namespace
