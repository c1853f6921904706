// The scenery panel's logic on the real registry and file system under Wine: simulator keys in
// the test prefix point at fixture folders (one with a space and a letter outside ASCII in its
// name); the panel finds them, loads a 999-area scenery.cfg, takes a dropped line and saves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/scenery/panel_controller.h"
#include "editor/scenery/scenery_saver.h"
#include "platform/dialogs_fake.h"
#include "platform/file_system_win32.h"
#include "platform/registry_win32.h"
#include "platform/wide_text_win32.h"
#include "tests/editor/scenery/panel_fixture.h"
#include "tests/editor/scenery/scenery_corpus.h"
#include "tests/wine/common/registered_simulator_win32.h"
#include "tests/wine/common/wine_test_win32.h"

namespace {

namespace fs = std::filesystem;

std::wstring WideKey(int version) { return platform::Widen(scenery::kVersions[size_t(version - 7)].registryKey); }

const wchar_t kGamesKey[] = L"SOFTWARE\\Microsoft\\Microsoft Games";
const wchar_t kSimulatorKey[] = L"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator";

bool KeyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

class ScenerySimulatorsTest : public testing::Test {
protected:
    void SetUp() override {
        gamesKeyExisted_ = KeyExists(kGamesKey);
        root_ = fs::temp_directory_path() / ("zv_scenery_" + std::to_string(GetCurrentProcessId()));
        fs9_ = root_ / L"Flight Simulator 9";
        fs8_ = root_ / L"FS2002 Z\u00fcrich";
        fs::create_directories(fs9_);
        fs::create_directories(fs8_);
        WriteFile(fs9_ / "scenery.cfg", scenery_corpus::SceneryCfg(999));
        WriteFile(fs8_ / "SCENERY.CFG", scenery_test::Cfg({scenery_test::Area("Eight", 1)}));
        // Other tests of this prefix may have installed a simulator of their own.
        registered_.push_back(std::make_unique<winetest::RegisteredSimulator>(WideKey(9), fs9_.wstring()));
        registered_.push_back(std::make_unique<winetest::RegisteredSimulator>(WideKey(8), fs8_.wstring()));
        registered_.push_back(std::make_unique<winetest::RegisteredSimulator>(WideKey(7), std::nullopt));
        for (const auto& r : registered_) ASSERT_TRUE(r->Set()) << "cannot write the simulator keys";
    }
    void TearDown() override {
        registered_.clear();
        if (!gamesKeyExisted_) {  // the prefix as it was: no key of the simulators' maker either
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSimulatorKey);
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, kGamesKey);
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path root_, fs9_, fs8_;
    std::vector<std::unique_ptr<winetest::RegisteredSimulator>> registered_;
    bool gamesKeyExisted_ = true;
    platform::Win32Registry registry_;
    platform::Win32FileSystem files_;
    scenery::FileSystemBytes bytes_{files_};
    platform::FakeDialogs dialogs_;
    scenery_test::RecordingView view_;
    scenery::PanelController panel_{registry_, bytes_, dialogs_, view_};
};

TEST_F(ScenerySimulatorsTest, FindsLoadsEditsAndSaves) {
    panel_.InitializeRight();
    panel_.LocateSimulatorFolders();
    EXPECT_EQ(panel_.FSVersion(), 9);
    EXPECT_TRUE(panel_.VersionButton(0).enabled);
    EXPECT_TRUE(panel_.VersionButton(1).enabled);
    EXPECT_FALSE(panel_.VersionButton(2).enabled);
    EXPECT_EQ(panel_.FSPath2004(), platform::Narrow(fs9_.wstring()));
    EXPECT_EQ(panel_.FSPath2002(), platform::Narrow(fs8_.wstring()));

    const auto start = std::chrono::steady_clock::now();
    panel_.CmdCFGOn();
    const auto loadMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("opening the panel on 999 areas: %lld ms\n", static_cast<long long>(loadMs));
    ASSERT_EQ(panel_.Table().Rows().size(), 999u);
    const auto& rows = panel_.Table().Rows();
    const auto& order = panel_.Table().Order();
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GE(rows[order[i - 1]].values[scenery::kStrLayerColumn], rows[order[i]].values[scenery::kStrLayerColumn]);
    EXPECT_EQ(rows[order[0]].values[5], "1");  // the first row shown has Priority 1
    EXPECT_EQ(panel_.Table().Selected(), order[0]);
    EXPECT_TRUE(dialogs_.shown().empty());

    // A Flatten line dropped on the selected area, then saved with a backup, then loaded again.
    const size_t row = *panel_.Table().Selected();
    const std::string section = rows[row].section;
    panel_.OnSlotDrop(9, "Flatten.0=777,N47 00.00,E008 00.00,N47 01.00,E008 01.00");
    EXPECT_EQ(rows[row].Modified(), "YES");
    scenery::SceneryFileSaver saver(files_, dialogs_);
    dialogs_.QueueAnswers({true});
    panel_.CmdSave(saver);
    EXPECT_FALSE(panel_.CfgModified());
    EXPECT_TRUE(fs::exists(fs9_ / "SCENERY_Vornalk.CFG"));
    const std::string saved = winetest::ReadBytes(fs9_ / "scenery.cfg");
    const std::string written = "=777,N47 00.00,E008 00.00,N47 01.00,E008 01.00\r\n";
    const size_t at = saved.find(written);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(saved.substr(saved.rfind("\r\n", at) + 2, at - saved.rfind("\r\n", at) - 2), "Flatten.3");
    const auto reloaded = panel_.Table().Find(section);
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(panel_.Table().Rows()[*reloaded].Modified(), "NO");

    // The other version, from the folder with the space and the umlaut.
    panel_.OnVersionClick(1);
    ASSERT_EQ(panel_.Table().Rows().size(), 1u);
    EXPECT_EQ(panel_.Table().Rows()[0].Title(), "Eight");
    EXPECT_TRUE(panel_.CmdCFGOff());
    EXPECT_EQ(panel_.WidthTwips(), 9675);
}

}  // namespace
