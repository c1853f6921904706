// Forms made in this process: the ground altitude editor's window (its frame and controls from
// the layout, the owner disabled while it is open and enabled again on every way out), and a
// form whose handlers fail.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/form/dialog_win32.h"
#include "editor/form/fonts_win32.h"
#include "editor/form/form_win32.h"
#include "editor/form/report.h"
#include "editor/window/alt_editor_layout.h"
#include "tests/wine/common/wine_test_win32.h"

namespace window {
namespace {

// Runs the messages of this thread through the forms until `done` holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition done, DWORD ms = 5000) {
    return winetest::WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (Form::TranslateFormMessage(msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            return done();
        },
        ms);
}

// A model that only closes the editor on OK and Cancel (and so on Enter and Escape).
class ClosingModel final : public EventSink {
public:
    explicit ClosingModel(ControlStore& controls) : controls_(controls) {}
    void Handle(const Event& e) override {
        if (e.kind != EventKind::kClick || !controls_.Usable(e.control)) return;
        if (e.control == AltEditorId::kEditCmdOK || e.control == AltEditorId::kEditCmdCancel) controls_.RequestClose();
    }

private:
    ControlStore& controls_;
};

class AltEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        editor_.reset();
        if (owner_) DestroyWindow(owner_);
    }

    void OpenEditor() {
        editor_ = Dialog::Open(GetModuleHandleW(nullptr), owner_, 200, 150, kAltEditorDialog,
                               [](ControlStore& controls) { return std::make_unique<ClosingModel>(controls); });
        ASSERT_TRUE(editor_);
        ASSERT_TRUE(editor_->IsOpen());
        PumpUntil([] { return false; }, 100);  // the messages of its opening
    }
    // Keys reach the editor through the message loop, as typing does.
    void Key(AltEditorId control, WPARAM key) {
        PostMessageW(editor_->Control(control), WM_KEYDOWN, key, 0);
        PostMessageW(editor_->Control(control), WM_KEYUP, key, 0);
    }

public:  // the ways out, taken from a table
    void ClickOK() { SendMessageW(editor_->Control(AltEditorId::kEditCmdOK), BM_CLICK, 0, 0); }
    void ClickCancel() { SendMessageW(editor_->Control(AltEditorId::kEditCmdCancel), BM_CLICK, 0, 0); }
    void PressEnter() { Key(AltEditorId::kEditTxtGndAlt, VK_RETURN); }
    void PressEscape() { Key(AltEditorId::kEditTxtGndAlt, VK_ESCAPE); }
    void CloseBox() { PostMessageW(editor_->Hwnd(), WM_CLOSE, 0, 0); }
    void Drop() { editor_.reset(); }

protected:
    bool Closed() {
        return PumpUntil([&] { return !editor_->IsOpen(); }) && IsWindowEnabled(owner_);
    }

    HWND owner_ = nullptr;
    std::unique_ptr<Dialog> editor_;
};

TEST_F(AltEditorTest, ToolWindowOfItsSizeWithItsControlsDisablingItsOwner) {
    OpenEditor();
    HWND hwnd = editor_->Hwnd();
    EXPECT_EQ(winetest::Text(hwnd), L"Ground Altitude");
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner_);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, editor_->Px(kAltEditorWidth));
    EXPECT_EQ(r.bottom - r.top, editor_->Px(kAltEditorHeight));
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);

    EXPECT_EQ(winetest::Text(editor_->Control(AltEditorId::kEditTxtGndAlt)), L"0");
    // "Quartz" 18, or the same stand-in face that the main window's altitude box gets.
    LOGFONTW shown{};
    HFONT boxFont = reinterpret_cast<HFONT>(
        SendMessageW(editor_->Control(AltEditorId::kEditTxtGndAlt), WM_GETFONT, 0, 0));
    ASSERT_TRUE(boxFont && GetObjectW(boxFont, sizeof shown, &shown));
    const FontSet mainFonts(kFonts, editor_->Dpi());
    LOGFONTW expected{};
    ASSERT_TRUE(GetObjectW(mainFonts.Get(FontId::kAltitude), sizeof expected, &expected));
    EXPECT_EQ(std::wstring(shown.lfFaceName), mainFonts.Face(FontId::kAltitude));
    EXPECT_EQ(shown.lfHeight, expected.lfHeight);
    EXPECT_EQ(shown.lfHeight, -MulDiv(18, editor_->Dpi(), 72));
    EXPECT_TRUE(GetWindowLongW(editor_->Control(AltEditorId::kEditTxtGndAlt), GWL_STYLE) & ES_RIGHT);
    EXPECT_EQ(winetest::Text(editor_->Control(AltEditorId::kEditCmdOK)), L"OK");
    EXPECT_EQ(winetest::Text(editor_->Control(AltEditorId::kEditCmdCancel)), L"Cancel");
    // OK stands left of Cancel, both under the box.
    RECT ok{}, cancel{}, box{};
    GetWindowRect(editor_->Control(AltEditorId::kEditCmdOK), &ok);
    GetWindowRect(editor_->Control(AltEditorId::kEditCmdCancel), &cancel);
    GetWindowRect(editor_->Control(AltEditorId::kEditTxtGndAlt), &box);
    EXPECT_LT(ok.right, cancel.left);
    EXPECT_GE(ok.top, box.bottom);
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_LE(cancel.bottom, client.bottom) << "the buttons fit in the client area";
    EXPECT_FALSE(IsWindowEnabled(owner_));
}

TEST_F(AltEditorTest, EveryWayOutEnablesTheOwner) {
    struct Way {
        const char* what;
        void (AltEditorTest::*close)();
    };
    const Way ways[] = {
        {"OK", &AltEditorTest::ClickOK},         {"Cancel", &AltEditorTest::ClickCancel},
        {"Enter", &AltEditorTest::PressEnter},   {"Escape", &AltEditorTest::PressEscape},
        {"close box", &AltEditorTest::CloseBox}, {"end of the object", &AltEditorTest::Drop},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        OpenEditor();
        ASSERT_FALSE(IsWindowEnabled(owner_));
        (this->*way.close)();
        EXPECT_TRUE(!editor_ || Closed()) << "still open";
        EXPECT_TRUE(IsWindowEnabled(owner_));
    }
}

// Enter clicks the focused push button, else the default one; Escape clicks the cancel button.
class RecordingModel final : public EventSink {
public:
    explicit RecordingModel(std::vector<form::ControlId>& clicks) : clicks_(clicks) {}
    void Handle(const Event& e) override {
        if (e.kind == EventKind::kClick) clicks_.push_back(e.control);
    }

private:
    std::vector<form::ControlId>& clicks_;
};

TEST_F(AltEditorTest, EnterAndEscapeStandForTheirButtons) {
    std::vector<form::ControlId> clicks;
    editor_ = Dialog::Open(GetModuleHandleW(nullptr), owner_, 200, 150, kAltEditorDialog,
                           [&](ControlStore&) { return std::make_unique<RecordingModel>(clicks); });
    ASSERT_TRUE(editor_);
    const auto press = [&](AltEditorId focus, WPARAM key) {
        SetFocus(editor_->Control(focus));
        Key(focus, key);
        PumpUntil([] { return false; }, 200);
    };
    press(AltEditorId::kEditTxtGndAlt, VK_RETURN);
    press(AltEditorId::kEditTxtGndAlt, VK_ESCAPE);
    press(AltEditorId::kEditCmdCancel, VK_RETURN);
    press(AltEditorId::kEditCmdOK, VK_ESCAPE);
    EXPECT_EQ(clicks, (std::vector<form::ControlId>{AltEditorId::kEditCmdOK, AltEditorId::kEditCmdCancel,
                                                    AltEditorId::kEditCmdCancel, AltEditorId::kEditCmdCancel}));
    EXPECT_TRUE(editor_->IsOpen()) << "this model closes nothing";
}

// A model and a window whose handlers throw: the failure is reported and the window stays, also
// when the close request is what failed.
class ThrowingModel final : public EventSink {
public:
    void Handle(const Event&) override { throw std::runtime_error("model failed"); }
};

class ThrowingForm final : public Form {
public:
    ThrowingForm() : Form(kAltEditorLayout, kFonts, controls_, model_), controls_(kAltEditorLayout) {}

private:
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM, LPARAM) override {
        if (msg == WM_CLOSE) throw std::runtime_error("close failed");
        return std::nullopt;
    }
    ControlStore controls_;
    ThrowingModel model_;
};

constexpr FormFrame kThrowingFrame{.className = L"ZvThrowingForm",
                                   .caption = L"throwing",
                                   .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   .exStyle = 0,
                                   .widthTwips = kAltEditorWidth,
                                   .heightTwips = kAltEditorHeight};

#ifdef NDEBUG
TEST(FormFailures, AreReportedAndKeepTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
    std::vector<std::string> reports;
    const ReportSink previous = SetReportSink([&](std::string_view line) { reports.emplace_back(line); });
    {
        ThrowingForm form;
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr), kThrowingFrame));
        SendMessageW(form.Hwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(form.Hwnd())) << "the failed close request destroyed the window";
        SendMessageW(form.Control(AltEditorId::kEditCmdOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindow(form.Hwnd()));
    }
    SetReportSink(previous);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("close failed"), std::string::npos);
    EXPECT_NE(reports[1].find("model failed"), std::string::npos);
}
#else
// A Debug build stops at the report, in the window procedure, before anything is destroyed.
TEST(FormFailures, StopADebugBuildAtTheReport) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
    EXPECT_DEATH(
        {
            ThrowingForm form;
            if (form.Create(GetModuleHandleW(nullptr), kThrowingFrame)) SendMessageW(form.Hwnd(), WM_CLOSE, 0, 0);
        },
        "exception in the window procedure: close failed");
}
#endif

}  // namespace
}  // namespace window
