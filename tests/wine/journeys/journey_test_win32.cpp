// Journeys through the real programs as a user makes them: corners captured by flying the
// stand-in simulator's aircraft, lines built and dropped into the scenery panel, saves compared
// byte for byte with expected files, and the simulator missing or ending during a session.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/wine/journeys/journey_win32.h"

namespace {

using namespace std::chrono_literals;
using journey::AltEditorId;
using journey::ControlId;
using winetest::kWaitMs;
using winetest::WaitFor;

const std::string kData = winetest::WindowsPath(ZV_JOURNEY_DATA);

// Corners around the runway of Innsbruck (LOWI), 1906 ft. Each coordinate lies half a hundredth
// of a minute from the hundredths it shows, so that the simulator's raw units and the readers'
// single precision cannot move it.
constexpr wchar_t kNwLat[] = L"47.267083", kNwLon[] = L"11.316917";  // N47 16.025, E11 19.015
constexpr wchar_t kSeLat[] = L"47.253917", kSeLon[] = L"11.373750";  // N47 15.235, E11 22.425
constexpr char kNwAt[] = "47.267083,11.316917";
constexpr int kGroundFeet = 1906;
constexpr wchar_t kRectangle[] =
    L"1906,N47 16.02,E11 19.01,N47 16.02,E11 22.42,N47 15.23,E11 22.42,N47 15.23,E11 19.01";
// The Flatten.0 value that the Innsbruck area brings along.
constexpr wchar_t kLowiFlatten[] =
    L"1906,N47 16.25,E11 19.40,N47 16.25,E11 22.10,N47 15.20,E11 22.10,N47 15.20,E11 19.40";

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        SetProcessDPIAware();
        const auto base = std::filesystem::temp_directory_path() /
                          ("zv_journey_" + std::to_string(GetCurrentProcessId()));
        install_ = std::make_unique<journey::Installation>(base / "Flight Simulator 9",
                                                           kData + "\\installation\\scenery.cfg", ZV_MODULE_DLL);
        ASSERT_TRUE(install_->Ready()) << "cannot lay out the simulator folder";
        original_ = install_->Bytes("scenery.cfg");
    }
    void TearDown() override {
        editor_.End();
        simulator_.Kill();
        install_.reset();
    }

    void StartSimulator(const std::string& at = kNwAt, int feet = kGroundFeet) {
        ASSERT_TRUE(simulator_.Start(install_->Folder(), at, feet)) << "the module did not start in simhost";
    }
    void StartEditor() { ASSERT_TRUE(editor_.Start()) << "no main window \"Vornalk\""; }

    // A corner button pressed; the corner then shows what the simulator gave.
    void Capture(ControlId button, ControlId latitude, const std::wstring& lat, ControlId longitude,
                 const std::wstring& lon, std::chrono::milliseconds within = std::chrono::milliseconds(kWaitMs)) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(editor_.Click(button)) << "the corner button is not under the pointer";
        ASSERT_TRUE(editor_.WaitForText(longitude, lon, DWORD(within.count())))
            << journey::Narrow(editor_.Text(latitude)) << " " << journey::Narrow(editor_.Text(longitude));
        EXPECT_EQ(editor_.Text(latitude), lat);
        EXPECT_LT(std::chrono::steady_clock::now() - start, within);
    }

    // Flies to NW and SE in the simulator's window, captures both and reads the ground altitude.
    void CaptureRectangle() {
        ASSERT_TRUE(simulator_.FlyTo(kNwLat, kNwLon, L"1906")) << simulator_.Failure();
        Capture(ControlId::kCmdNW, ControlId::kTxtNWLat0, L"N47\u00B0 16.02'", ControlId::kTxtNWLon0,
                L"E11\u00B0 19.01'");
        ASSERT_TRUE(simulator_.FlyTo(kSeLat, kSeLon, L"1906")) << simulator_.Failure();
        Capture(ControlId::kCmdSE, ControlId::kTxtSELat0, L"N47\u00B0 15.23'", ControlId::kTxtSELon0,
                L"E11\u00B0 22.42'");
        ASSERT_NO_FATAL_FAILURE(ReadGroundAltitude(L"1906"));
    }
    void ReadGroundAltitude(const std::wstring& feet) {
        ASSERT_TRUE(editor_.ClickUntil(ControlId::kCmdGndAlt, [&] {
            return editor_.Text(ControlId::kTxtGndAlt) == feet;
        })) << journey::Narrow(editor_.Text(ControlId::kTxtGndAlt));
    }

    void OpenPanel() {
        ASSERT_TRUE(editor_.ClickUntil(ControlId::kCmdCFGOn, [&] { return editor_.Rows() == 100; }))
            << "the scenery panel did not open on the hundred areas; rows: " << editor_.Rows();
        ASSERT_TRUE(editor_.Shown(ControlId::kCmdCFGOff));
    }
    void SelectArea(const std::wstring& title, int row) {
        ASSERT_TRUE(editor_.ClickRow(title)) << "no row " << journey::Narrow(title) << " in view";
        ASSERT_TRUE(WaitFor([&] { return editor_.SelectedRow() == row; }));
    }
    // Drops the line onto `slot`; the packed value shows in `shownIn`.
    void DropLine(ControlId slot, ControlId shownIn, const std::wstring& value, bool replaces = false) {
        ASSERT_TRUE(editor_.DragLineOnto(slot)) << "the line button did not turn into the dragged line";
        if (replaces) Answer(L"Warning", L"Modify existing values, continue?", IDYES);
        ASSERT_TRUE(editor_.WaitForText(shownIn, value)) << journey::Narrow(editor_.Text(shownIn));
    }

    void Answer(const std::wstring& title, const std::wstring& text, int button) {
        std::wstring seen;
        ASSERT_TRUE(editor_.Expect(title, text, button, &seen))
            << "expected " << journey::Narrow(title + L": " + text) << ", saw " << journey::Narrow(seen);
    }

    // "Save  CFG" with both of its questions answered; then scenery.cfg holds `expected`, the file
    // of that name under expected/, and the backup `backup` what the file held before.
    void SaveAndCompare(const std::wstring& backup, const std::string& expected) {
        const std::string before = install_->Bytes("scenery.cfg");
        ASSERT_TRUE(editor_.Click(ControlId::kCmdSave));
        Answer(L"Saving SCENERY.CFG", L"Are you sure?", IDYES);
        Answer(L"Saving SCENERY.CFG", L"Old SCENERY.CFG will be renamed in " + install_->FolderText() + L"\\" + backup,
               IDOK);
        const std::string want = journey::ReadBytes(kData + "\\expected\\" + expected);
        ASSERT_FALSE(want.empty());
        WaitFor(
            [&] { return editor_.NoBox() && !install_->Has("~Vornalk~") && install_->Bytes("scenery.cfg") == want; });
        EXPECT_EQ(install_->Bytes("scenery.cfg"), want) << "scenery.cfg differs from expected/" << expected;
        EXPECT_EQ(install_->Bytes(backup), before);
        EXPECT_FALSE(install_->Has("~Vornalk~"));
        EXPECT_TRUE(editor_.NoBox());
        EXPECT_TRUE(WaitFor([&] { return editor_.Rows() == 100; }));  // loaded again
    }

    std::unique_ptr<journey::Installation> install_;
    std::string original_;
    journey::Simulator simulator_{ZV_SIMHOST_EXE};
    journey::Editor editor_{ZV_VORNALK_EXE};
};

// The notice of a reading that gets no answer when no simulator window is there at all.
const std::wstring kNoServerNotice =
    L"No reading came back from the simulator. Result code 1: no server window: is the simulator running with the "
    L"module loaded?\n\nCheck that the simulator is running and that the module Zandrovelmist.dll is in the "
    L"simulator's Modules folder.";

// (e) No simulator running: every reading says so at once, stores nothing, and the window goes on.
TEST_F(Journey, WithoutSimulatorReadingsAreSaidAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    std::wstring seen;
    for (ControlId button : {ControlId::kCmdNW, ControlId::kCmdGndAlt, ControlId::kCmdSE}) {
        SCOPED_TRACE(int(button));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(editor_.Click(button));
        EXPECT_TRUE(editor_.Expect(L"Vornalk", kNoServerNotice, IDOK, &seen)) << journey::Narrow(seen);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    EXPECT_EQ(editor_.Text(ControlId::kTxtNWLat0), L"?");
    EXPECT_EQ(editor_.Text(ControlId::kTxtNWLat1), L"0");
    EXPECT_EQ(editor_.Text(ControlId::kTxtSELat0), L"?");
    EXPECT_EQ(editor_.Text(ControlId::kTxtGndAlt), L"?");

    ASSERT_TRUE(editor_.Click(ControlId::kCmdDragLine));
    EXPECT_TRUE(editor_.Expect(L"Vornalk", L"Missing value(s)", IDOK, &seen)) << journey::Narrow(seen);
    EXPECT_EQ(editor_.Text(ControlId::kTxtCFGLine), L"NO DATA");
    EXPECT_TRUE(editor_.Close());
    EXPECT_EQ(editor_.ExitCode(), 0u);
}

// (f) The simulator ends during a session: the next reading says so without a crash and keeps the
// box's text, and a simulator started again is found by the reading after that.
TEST_F(Journey, SimulatorEndingAndComingBack) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(Capture(ControlId::kCmdNW, ControlId::kTxtNWLat0, L"N47\u00B0 16.02'",
                                    ControlId::kTxtNWLon0, L"E11\u00B0 19.01'"));

    simulator_.Kill();  // ends as a crash would: no shutdown of the module
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    std::wstring seen;
    // A window left behind by the killed module may still be found: then the send fails instead.
    const auto noAnswer = [&] {
        const std::optional<journey::Box> box = editor_.WaitForBox();
        seen = box ? box->title + L": " + box->text : L"no message box";
        return box && box->title == L"Vornalk" &&
               box->text.rfind(L"No reading came back from the simulator. Result code ", 0) == 0 &&
               editor_.Answer(*box, IDOK);
    };
    ASSERT_TRUE(noAnswer()) << journey::Narrow(seen);
    EXPECT_EQ(editor_.Text(ControlId::kTxtGndAlt), L"?");
    EXPECT_TRUE(editor_.Running());

    ASSERT_NO_FATAL_FAILURE(StartSimulator("47.253917,11.373750", kGroundFeet));
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, std::to_wstring(kGroundFeet)))
        << journey::Narrow(editor_.Text(ControlId::kTxtGndAlt));
    ASSERT_NO_FATAL_FAILURE(Capture(ControlId::kCmdSE, ControlId::kTxtSELat0, L"N47\u00B0 15.23'",
                                    ControlId::kTxtSELon0, L"E11\u00B0 22.42'"));
    ASSERT_TRUE(editor_.BuildLine(L"Flatten.0=1906,N47 16.02,E11 19.01,N47 16.02,E11 22.42,N47 15.23,E11 22.42,"
                                  L"N47 15.23,E11 19.01"))
        << journey::Narrow(editor_.Text(ControlId::kTxtCFGLine));

    // Closed the ordinary way this time: the module shuts down, and the reading says so again.
    ASSERT_TRUE(simulator_.Close());
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.Expect(L"Warning", L"Update existing values?", IDYES, &seen)) << journey::Narrow(seen);
    EXPECT_TRUE(noAnswer()) << journey::Narrow(seen);
    EXPECT_EQ(editor_.Text(ControlId::kTxtGndAlt), std::to_wstring(kGroundFeet));
    EXPECT_TRUE(editor_.Close());
}

// The aircraft flown through the simulator's own window: typed position, Apply, and the corners
// read where it went.
TEST_F(Journey, CornersFollowTheAircraftFlownInTheSimulatorWindow) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator("47.2602,11.3439", 1000));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(simulator_.FlyTo(kNwLat, kNwLon, L"1906")) << simulator_.Failure();
    ASSERT_NO_FATAL_FAILURE(Capture(ControlId::kCmdNW, ControlId::kTxtNWLat0, L"N47\u00B0 16.02'",
                                    ControlId::kTxtNWLon0, L"E11\u00B0 19.01'"));
    ASSERT_TRUE(simulator_.FlyTo(kSeLat, kSeLon, L"1906")) << simulator_.Failure();
    ASSERT_NO_FATAL_FAILURE(Capture(ControlId::kCmdSE, ControlId::kTxtSELat0, L"N47\u00B0 15.23'",
                                    ControlId::kTxtSELon0, L"E11\u00B0 22.42'"));
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, L"1906"));
}

// (a) A rectangle captured and its Flatten line saved into an area that has one already.
TEST_F(Journey, RectangleFlattenSavedIntoAnArea) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator("47.2602,11.3439", 1000));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(CaptureRectangle());
    ASSERT_TRUE(editor_.BuildLine(L"Flatten.0=" + std::wstring(kRectangle)))
        << journey::Narrow(editor_.Text(ControlId::kTxtCFGLine));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_NO_FATAL_FAILURE(SelectArea(L"Innsbruck Kranebitten LOWI", 0));
    ASSERT_TRUE(editor_.WaitForText(window::TxtFlatten(0), kLowiFlatten));
    // Dropped on Flatten.5, the value is packed up to the first free slot, Flatten.1.
    ASSERT_NO_FATAL_FAILURE(DropLine(window::TxtFlatten(5), window::TxtFlatten(1), kRectangle));
    EXPECT_EQ(editor_.Text(window::TxtFlatten(5)), L"");
    ASSERT_NO_FATAL_FAILURE(SaveAndCompare(L"SCENERY_Vornalk.CFG", "flatten-rectangle.cfg"));
    EXPECT_TRUE(editor_.Close());
}

// (b) A four-sided polygon, its altitude changed in the ground altitude editor, saved.
TEST_F(Journey, PolygonWithAltitudeChangedInTheEditor) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator("47.2602,11.3439", 1000));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(editor_.ClickUntil(ControlId::kOptArea1, [&] { return editor_.Shown(ControlId::kCmdNE); }));
    struct Corner {
        const wchar_t *lat, *lon;
        ControlId button, latitude, longitude;
        const wchar_t *shownLat, *shownLon;
    };
    const Corner corners[] = {
        {kNwLat, kNwLon, ControlId::kCmdNW, ControlId::kTxtNWLat0, ControlId::kTxtNWLon0, L"N47\u00B0 16.02'",
         L"E11\u00B0 19.01'"},
        {L"47.268417", L"11.371750", ControlId::kCmdNE, ControlId::kTxtNELat0, ControlId::kTxtNELon0,
         L"N47\u00B0 16.10'", L"E11\u00B0 22.30'"},
        {kSeLat, kSeLon, ControlId::kCmdSE, ControlId::kTxtSELat0, ControlId::kTxtSELon0, L"N47\u00B0 15.23'",
         L"E11\u00B0 22.42'"},
        {L"47.252583", L"11.318917", ControlId::kCmdSW, ControlId::kTxtSWLat0, ControlId::kTxtSWLon0,
         L"N47\u00B0 15.15'", L"E11\u00B0 19.13'"},
    };
    for (const Corner& c : corners) {
        ASSERT_TRUE(simulator_.FlyTo(c.lat, c.lon, L"1906")) << simulator_.Failure();
        ASSERT_NO_FATAL_FAILURE(Capture(c.button, c.latitude, c.shownLat, c.longitude, c.shownLon));
    }
    ASSERT_NO_FATAL_FAILURE(ReadGroundAltitude(L"1906"));
    const std::wstring corners8 = L",N47 16.02,E11 19.01,N47 16.10,E11 22.30,N47 15.23,E11 22.42,N47 15.15,E11 19.13";
    ASSERT_TRUE(editor_.BuildLine(L"Flatten.0=1906" + corners8))
        << journey::Narrow(editor_.Text(ControlId::kTxtCFGLine));

    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_NO_FATAL_FAILURE(SelectArea(L"Innsbruck City Objects", 5));
    ASSERT_NO_FATAL_FAILURE(DropLine(window::TxtFlatten(0), window::TxtFlatten(0), L"1906" + corners8));

    // A double-click on the slot opens the editor on its altitude; 1910 typed, OK, Yes.
    ASSERT_TRUE(winetest::DoubleClick(editor_.Control(window::TxtFlatten(0))));
    HWND altitudeEditor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (altitudeEditor = editor_.AltitudeEditor()) != nullptr; }))
        << "the ground altitude editor did not open";
    HWND box = GetDlgItem(altitudeEditor, int(AltEditorId::kEditTxtGndAlt));
    ASSERT_TRUE(WaitFor([&] { return winetest::Text(box) == L"1906"; })) << journey::Narrow(winetest::Text(box));
    EXPECT_FALSE(IsWindowEnabled(editor_.Main()));
    ASSERT_TRUE(winetest::TypeOver(box, L"1910"));
    ASSERT_TRUE(WaitFor([&] { return winetest::Text(box) == L"1910"; })) << journey::Narrow(winetest::Text(box));
    ASSERT_TRUE(winetest::Click(GetDlgItem(altitudeEditor, int(AltEditorId::kEditCmdOK))));
    ASSERT_NO_FATAL_FAILURE(Answer(L"Warning", L"Modify existing values, continue?", IDYES));
    ASSERT_TRUE(editor_.WaitForText(window::TxtFlatten(0), L"1910" + corners8));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(altitudeEditor) || !IsWindowVisible(altitudeEditor); }));
    EXPECT_TRUE(IsWindowEnabled(editor_.Main()));

    ASSERT_NO_FATAL_FAILURE(SaveAndCompare(L"SCENERY_Vornalk.CFG", "flatten-polygon.cfg"));
    EXPECT_TRUE(editor_.Close());
}

// (c) An Exclude line of two types over the Exclude value an area has.
TEST_F(Journey, ExcludeWithTwoTypesIntoTheExcludeSlot) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator("47.2602,11.3439", 1000));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(CaptureRectangle());
    ASSERT_TRUE(editor_.ClickUntil(ControlId::kOptAction1, [&] { return editor_.Checked(ControlId::kOptAction1); }));
    ASSERT_TRUE(
        editor_.ClickUntil(ControlId::kChkExclType0, [&] { return !editor_.Checked(ControlId::kChkExclType0); }));
    ASSERT_TRUE(
        editor_.ClickUntil(ControlId::kChkExclType2, [&] { return !editor_.Checked(ControlId::kChkExclType2); }));
    const std::wstring value = L"N47 16.02,E11 19.01,N47 15.23,E11 22.42,objects,ndbs";
    ASSERT_TRUE(editor_.BuildLine(L"Exclude=" + value)) << journey::Narrow(editor_.Text(ControlId::kTxtCFGLine));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_NO_FATAL_FAILURE(SelectArea(L"Innsbruck Kranebitten LOWI", 0));
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtExclude, L"N47 16.25,E11 19.40,N47 15.20,E11 22.10,objects"));
    ASSERT_NO_FATAL_FAILURE(DropLine(ControlId::kTxtExclude, ControlId::kTxtExclude, value, true));
    ASSERT_NO_FATAL_FAILURE(SaveAndCompare(L"SCENERY_Vornalk.CFG", "exclude-two-types.cfg"));
    EXPECT_TRUE(editor_.Close());
}

// (d) A second save in the same folder keeps the first backup and makes SCENERY_Vornalk[1].CFG.
TEST_F(Journey, SecondSaveMakesTheNextBackup) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator("47.2602,11.3439", 1000));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(CaptureRectangle());
    ASSERT_TRUE(editor_.BuildLine(L"Flatten.0=" + std::wstring(kRectangle)));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_NO_FATAL_FAILURE(SelectArea(L"Innsbruck Kranebitten LOWI", 0));
    ASSERT_NO_FATAL_FAILURE(DropLine(window::TxtFlatten(1), window::TxtFlatten(1), kRectangle));
    ASSERT_NO_FATAL_FAILURE(SaveAndCompare(L"SCENERY_Vornalk.CFG", "flatten-rectangle.cfg"));

    // The area's old Flatten.0 cleared: the new value moves up into its line.
    ASSERT_NO_FATAL_FAILURE(SelectArea(L"Innsbruck Kranebitten LOWI", 0));
    ASSERT_TRUE(editor_.WaitForText(window::TxtFlatten(1), kRectangle));
    ASSERT_TRUE(editor_.Click(window::TxtFlatten(0)));
    ASSERT_TRUE(editor_.Click(ControlId::kCmdDelFlat));
    ASSERT_NO_FATAL_FAILURE(Answer(L"Warning", L"Clear line?", IDYES));
    ASSERT_TRUE(editor_.WaitForText(window::TxtFlatten(0), kRectangle));
    ASSERT_NO_FATAL_FAILURE(SaveAndCompare(L"SCENERY_Vornalk[1].CFG", "second-save.cfg"));
    EXPECT_EQ(install_->Bytes("SCENERY_Vornalk.CFG"), original_);
    EXPECT_TRUE(editor_.Close());
}

// The control that has the keyboard focus on the thread of `window`.
HWND FocusBeside(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The slots from the keyboard: Tab reaches them, Space selects one as a click does, Enter opens
// the ground altitude editor on a filled Flatten slot, and Space on the delete button clears the
// selected slot.
TEST_F(Journey, SlotsAnswerTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_TRUE(editor_.WaitForText(window::TxtFlatten(0), kLowiFlatten));  // the highest layer, shown at once
    // Tab (or Shift+Tab) pressed until the control has the focus.
    const auto tabTo = [&](ControlId id, bool back = false) {
        HWND target = editor_.Control(id);
        for (int presses = 0; presses < 40; ++presses) {
            HWND before = FocusBeside(target);
            if (before == target) return true;
            if (!winetest::PressKey(VK_TAB, back)) return false;
            WaitFor([&] { return FocusBeside(target) != before; }, 2000);
        }
        return false;
    };
    ASSERT_TRUE(tabTo(window::TxtFlatten(0)));
    ASSERT_TRUE(winetest::PressKey(VK_RETURN));
    HWND altitudeEditor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (altitudeEditor = editor_.AltitudeEditor()) != nullptr; }))
        << "Enter on the filled slot did not open the ground altitude editor";
    HWND box = GetDlgItem(altitudeEditor, int(AltEditorId::kEditTxtGndAlt));
    ASSERT_TRUE(WaitFor([&] { return winetest::Text(box) == L"1906"; })) << journey::Narrow(winetest::Text(box));
    ASSERT_TRUE(winetest::WaitForFocus(box) && winetest::PressKey(VK_ESCAPE));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(altitudeEditor) || !IsWindowVisible(altitudeEditor); }));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(editor_.Main()) != FALSE; }));

    // Enter on an empty slot opens nothing, and Space there selects nothing for the delete button.
    ASSERT_TRUE(tabTo(window::TxtFlatten(1)));
    ASSERT_TRUE(winetest::PressKey(VK_RETURN) && winetest::PressKey(VK_SPACE));
    ASSERT_TRUE(tabTo(ControlId::kCmdDelFlat));
    ASSERT_TRUE(winetest::PressKey(VK_SPACE));
    ASSERT_NO_FATAL_FAILURE(Answer(L"Deleting", L"Nothing selected", IDOK));
    EXPECT_EQ(editor_.AltitudeEditor(), nullptr);

    ASSERT_TRUE(tabTo(window::TxtFlatten(0), true));
    ASSERT_TRUE(winetest::PressKey(VK_SPACE));
    ASSERT_TRUE(tabTo(ControlId::kCmdDelFlat));
    ASSERT_TRUE(winetest::PressKey(VK_SPACE));
    ASSERT_NO_FATAL_FAILURE(Answer(L"Warning", L"Clear line?", IDYES));
    EXPECT_TRUE(editor_.WaitForText(window::TxtFlatten(0), L""));

    PostMessageW(editor_.Main(), WM_CLOSE, 0, 0);
    ASSERT_NO_FATAL_FAILURE(Answer(L"Exiting", L"Are you sure?", IDYES));
    ASSERT_NO_FATAL_FAILURE(Answer(L"Warning", L"Scenery.cfg has been modified. Discard changes?", IDYES));
    EXPECT_TRUE(editor_.WaitForExit());
    EXPECT_EQ(install_->Bytes("scenery.cfg"), original_);
}

}  // namespace
