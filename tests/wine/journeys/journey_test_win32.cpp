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
using journey::ControlId;
using winetest::kWaitMs;

const std::string kData = winetest::WindowsPath(ZV_JOURNEY_DATA);

// Corners around the runway of Innsbruck (LOWI), 1906 ft. Each coordinate lies half a hundredth
// of a minute from the hundredths it shows, so that the simulator's raw units and the readers'
// single precision cannot move it.
constexpr wchar_t kNwLat[] = L"47.267083", kNwLon[] = L"11.316917";  // N47 16.025, E11 19.015
constexpr wchar_t kSeLat[] = L"47.253917", kSeLon[] = L"11.373750";  // N47 15.235, E11 22.425
constexpr char kNwAt[] = "47.267083,11.316917";
constexpr int kGroundFeet = 1906;

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        SetProcessDPIAware();
        const auto base = std::filesystem::temp_directory_path() /
                          ("zv_journey_" + std::to_string(GetCurrentProcessId()));
        install_ = std::make_unique<journey::Installation>(
            base / "Flight Simulator 9", kData + "\\installation\\scenery.cfg", ZV_MODULE_DLL);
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

    std::unique_ptr<journey::Installation> install_;
    std::string original_;
    journey::Simulator simulator_{ZV_SIMHOST_EXE};
    journey::Editor editor_{VORNALK_EXE};
};

// (e) No simulator running: every reading gives 0 at once and the window goes on.
TEST_F(Journey, WithoutSimulatorReadingsGiveZerosAtOnce) {
    StartEditor();
    Capture(ControlId::kCmdNW, ControlId::kTxtNWLat0, L"N0\u00B0 0.00'", ControlId::kTxtNWLon0, L"E0\u00B0 0.00'", 5s);
    EXPECT_EQ(editor_.Text(ControlId::kTxtNWLat1), L"0");

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, L"0", 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    // SE reads 0 too, which is not south of NW: the capture check refuses it, and nothing hangs.
    ASSERT_TRUE(editor_.Click(ControlId::kCmdSE));
    std::wstring seen;
    EXPECT_TRUE(editor_.Expect(L"Vornalk", L"Too North", IDOK, &seen)) << journey::Narrow(seen);
    EXPECT_EQ(editor_.Text(ControlId::kTxtSELat0), L"?");

    ASSERT_TRUE(editor_.Click(ControlId::kCmdDragLine));
    EXPECT_TRUE(editor_.Expect(L"Vornalk", L"Missing value(s)", IDOK, &seen)) << journey::Narrow(seen);
    EXPECT_EQ(editor_.Text(ControlId::kTxtCFGLine), L"NO DATA");
    EXPECT_TRUE(editor_.Close());
    EXPECT_EQ(editor_.ExitCode(), 0u);
}

// (f) The simulator ends during a session: the next reading gives 0 without a crash, and a
// simulator started again is found by the reading after that.
TEST_F(Journey, SimulatorEndingAndComingBack) {
    StartSimulator();
    StartEditor();
    Capture(ControlId::kCmdNW, ControlId::kTxtNWLat0, L"N47\u00B0 16.02'", ControlId::kTxtNWLon0,
            L"E11\u00B0 19.01'");

    simulator_.Kill();  // ends as a crash would: no shutdown of the module
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, L"0", 5000))
        << journey::Narrow(editor_.Text(ControlId::kTxtGndAlt));
    EXPECT_TRUE(editor_.Running());

    StartSimulator("47.253917,11.373750", kGroundFeet);
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    std::wstring seen;
    ASSERT_TRUE(editor_.Expect(L"Warning", L"Update existing values?", IDYES, &seen)) << journey::Narrow(seen);
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, std::to_wstring(kGroundFeet)))
        << journey::Narrow(editor_.Text(ControlId::kTxtGndAlt));
    Capture(ControlId::kCmdSE, ControlId::kTxtSELat0, L"N47\u00B0 15.23'", ControlId::kTxtSELon0, L"E11\u00B0 22.42'");
    ASSERT_TRUE(editor_.BuildLine(L"Flatten.0=1906,N47 16.02,E11 19.01,N47 16.02,E11 22.42,N47 15.23,E11 22.42,"
                                  L"N47 15.23,E11 19.01"))
        << journey::Narrow(editor_.Text(ControlId::kTxtCFGLine));

    // Closed the ordinary way this time: the module shuts down, and the reading gives 0 again.
    ASSERT_TRUE(simulator_.Close());
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.Expect(L"Warning", L"Update existing values?", IDYES, &seen)) << journey::Narrow(seen);
    EXPECT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, L"0", 5000));
    EXPECT_TRUE(editor_.Close());
}

// The aircraft flown through the simulator's own window: typed position, Apply, and the corners
// read where it went.
TEST_F(Journey, CornersFollowTheAircraftFlownInTheSimulatorWindow) {
    StartSimulator("47.2602,11.3439", 1000);
    StartEditor();
    ASSERT_TRUE(simulator_.FlyTo(kNwLat, kNwLon, L"1906"));
    Capture(ControlId::kCmdNW, ControlId::kTxtNWLat0, L"N47\u00B0 16.02'", ControlId::kTxtNWLon0,
            L"E11\u00B0 19.01'");
    ASSERT_TRUE(simulator_.FlyTo(kSeLat, kSeLon, L"1906"));
    Capture(ControlId::kCmdSE, ControlId::kTxtSELat0, L"N47\u00B0 15.23'", ControlId::kTxtSELon0, L"E11\u00B0 22.42'");
    ASSERT_TRUE(editor_.Click(ControlId::kCmdGndAlt));
    ASSERT_TRUE(editor_.WaitForText(ControlId::kTxtGndAlt, L"1906"));
}

}  // namespace
