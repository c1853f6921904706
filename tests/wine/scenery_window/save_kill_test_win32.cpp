// The real Vornalk.exe killed at random moments of its saves of a 5 MB scenery.cfg: after every
// kill scenery.cfg holds either its old bytes or the saved ones, and every backup name holds a
// complete copy of the old file. The window is driven with posted messages only, so that the test
// needs neither the pointer nor the keyboard and can run beside other tests on the same display.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/scenery/panel_controller.h"
#include "editor/window/main_window_controls.h"
#include "tests/wine/common/registered_simulator_win32.h"
#include "tests/wine/common/vornalk_driver_win32.h"
#include "tests/wine/common/wine_test_win32.h"

namespace {

namespace fs = std::filesystem;
using window::ControlId;
using winetest::kWaitMs;
using winetest::MessageBoxSeen;
using winetest::ReadBytes;
using winetest::WaitFor;

constexpr int kSaves = 20;
constexpr size_t kFileBytes = 5u << 20;
constexpr int kModifiedColumn = 21;

// [General], an area with the Exclude value that each save clears, and areas padded with comment
// lines up to 5 MB.
std::string FiveMegabyteCfg() {
    std::string cfg = "[General]\r\nTitle=FS2004 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n"
                      "[Area.001]\r\nTitle=Edited Area\r\nLayer=900\r\nActive=TRUE\r\n"
                      "Flatten.0=1400,N47 28.00,E8 32.00,N47 28.00,E8 34.00,N47 26.00,E8 34.00,N47 26.00,E8 32.00\r\n"
                      "Exclude=N47 28.00,E8 32.00,N47 26.00,E8 34.00,all\r\n\r\n";
    char line[128];
    for (int n = 2; n <= 999 && cfg.size() < kFileBytes; ++n) {
        std::snprintf(line, sizeof line, "[Area.%03d]\r\nTitle=Padded Area %d\r\nLayer=%d\r\nActive=TRUE\r\n", n, n,
                      n % 800);
        cfg += line;
        for (int k = 0; k < 90; ++k) {
            std::snprintf(line, sizeof line, "; notes on the padded area, line %d of a long description\r\n", k);
            cfg += line;
        }
        cfg += "\r\n";
    }
    return cfg;
}

// Where the kills fell, told by what they left.
struct Tally {
    int beforeBackup = 0;  // scenery.cfg old, no backup yet
    int afterBackup = 0;   // scenery.cfg old, the backup complete
    int afterReplace = 0;  // scenery.cfg new
    int strayTemporary = 0;
};

class SaveKillTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        root_ = fs::temp_directory_path() / ("zv_save_kill_" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(root_);
        folder_ = root_ / "FS9";
        fs::create_directories(folder_);
        original_ = FiveMegabyteCfg();
        for (int version = 7; version <= 9; ++version)
            keys_.push_back(std::make_unique<winetest::RegisteredSimulator>(
                winetest::Wide(std::string(scenery::kVersions[size_t(version - 7)].registryKey)),
                version == 9 ? std::optional<std::wstring>(folder_.wstring()) : std::nullopt));
        for (const auto& key : keys_) ASSERT_TRUE(key->Set()) << "cannot write the simulator keys";
    }
    void TearDown() override {
        editor_.End();
        keys_.clear();
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    HWND Control(ControlId id) const { return GetDlgItem(main_, int(id)); }
    winetest::RemoteListView List() const { return {Control(ControlId::kLstScenCFG), editor_.Id()}; }
    void Post(ControlId id, UINT msg, WPARAM w = 0, LPARAM l = 0) const { PostMessageW(Control(id), msg, w, l); }
    bool Answer(const wchar_t* text, int button) {
        std::optional<MessageBoxSeen> box = winetest::WaitForMessageBox(editor_.Id());
        EXPECT_TRUE(box) << "no message box";
        if (!box) return false;
        EXPECT_EQ(box->text, text);
        return box->text == text && AnswerAndWake(*box, button);
    }

    // Starts the editor on the original file, opens the panel, clears the Exclude slot of the
    // edited area and asks for the save, up to the notice that names the backup: true when the
    // save waits only for its OK.
    bool UpToTheBackupNotice() {
        {
            std::ofstream out(folder_ / "scenery.cfg", std::ios::binary | std::ios::trunc);
            out.write(original_.data(), std::streamsize(original_.size()));
        }
        if (!editor_.Start("\"" + winetest::WindowsPath(ZV_VORNALK_EXE) + "\"")) return false;
        WaitForInputIdle(editor_.Handle(), kWaitMs);
        if (!WaitFor([&] {
                main_ = winetest::FindMainWindow(editor_.Id(), L"Vornalk");
                return main_ != nullptr && IsWindowVisible(main_);
            }))
            return false;
        Post(ControlId::kCmdCFGOn, BM_CLICK);
        if (!WaitFor([&] { return List().Count() > 1; }, 20000)) return false;
        // The edited area stands first (highest layer) and is selected: its Exclude slot cleared.
        const LPARAM inside = MAKELPARAM(4, 4);
        Post(ControlId::kTxtExclude, WM_LBUTTONDOWN, MK_LBUTTON, inside);
        Post(ControlId::kTxtExclude, WM_LBUTTONUP, 0, inside);
        Post(ControlId::kCmdDelFlat, BM_CLICK);
        if (!Answer(L"Clear line?", IDYES)) return false;
        if (List().Text(0, kModifiedColumn) != L"YES") return false;
        Post(ControlId::kCmdSave, BM_CLICK);
        if (!Answer(L"Are you sure?", IDYES)) return false;
        box_ = winetest::WaitForMessageBox(editor_.Id());
        return box_ && box_->text.starts_with(L"Old SCENERY.CFG will be renamed in ");
    }

    // Answers a box with a posted click. Under Wine without a window manager the editor's thread
    // then waits up to 2 s for the box's window to be withdrawn; a look into its memory from
    // outside wakes it, as a real click's input would. Returns once the box has gone.
    bool AnswerAndWake(const MessageBoxSeen& box, int button) {
        PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box.hwnd, button)));
        const bool gone = WaitFor(
            [&] {
                { winetest::RemoteBuffer wake(editor_.Id(), 16); }
                return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd);
            },
            5000);
        winetest::RemoteBuffer wake(editor_.Id(), 16);
        return gone;
    }

    std::vector<fs::path> Backups() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("SCENERY_Vornalk")) out.push_back(entry.path());
        }
        return out;
    }

    fs::path root_, folder_;
    std::string original_;
    std::vector<std::unique_ptr<winetest::RegisteredSimulator>> keys_;
    winetest::ChildProcess editor_;
    HWND main_ = nullptr;
    std::optional<MessageBoxSeen> box_;
};

TEST_F(SaveKillTest, EveryKillLeavesSceneryCfgOldOrNewAndEveryBackupComplete) {
    const auto started = std::chrono::steady_clock::now();
    // One save to its end: the saved bytes and how long a save takes from the OK on.
    ASSERT_TRUE(UpToTheBackupNotice());
    auto okAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(AnswerAndWake(*box_, IDOK));
    ASSERT_TRUE(WaitFor([&] { return List().Text(0, kModifiedColumn) == L"NO"; }, 30000)) << "the save did not end";
    const auto saveTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                okAt);
    const std::string saved = ReadBytes(folder_ / "scenery.cfg");
    ASSERT_NE(saved, original_);
    ASSERT_EQ(saved.find("Exclude=N47 28.00"), std::string::npos);
    editor_.End();
    for (const fs::path& backup : Backups()) fs::remove(backup);

    // Kill moments spread over the whole save, a little beyond its measured end.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, int(saveTime.count() * 11 / 10) + 1);
    Tally tally;
    for (int save = 0; save < kSaves; ++save) {
        SCOPED_TRACE("save " + std::to_string(save + 1));
        ASSERT_TRUE(UpToTheBackupNotice());
        const int delayMs = moment(random);
        const auto clickedAt = std::chrono::steady_clock::now();
        AnswerAndWake(*box_, IDOK);
        const auto since = std::chrono::steady_clock::now() - clickedAt;
        const int left = delayMs - int(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
        if (left > 0) Sleep(DWORD(left));
        editor_.End();  // TerminateProcess, and the wait for its end

        const std::string now = ReadBytes(folder_ / "scenery.cfg");
        EXPECT_TRUE(now == original_ || now == saved)
            << "killed after " << delayMs << " ms: " << now.size() << " bytes";
        const std::vector<fs::path> backups = Backups();
        EXPECT_LE(backups.size(), 1u);
        for (const fs::path& backup : backups)
            EXPECT_EQ(ReadBytes(backup), original_) << backup.filename().string() << " killed after " << delayMs;
        if (now == saved) {
            ++tally.afterReplace;
            EXPECT_EQ(backups.size(), 1u) << "saved without a backup";
        } else if (now == original_) {
            ++(backups.empty() ? tally.beforeBackup : tally.afterBackup);
        }
        tally.strayTemporary += fs::exists(folder_ / "~Vornalk~");
        for (const fs::path& backup : Backups()) fs::remove(backup);
    }
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    std::printf(
        "kill test: %d saves of a %zu-byte scenery.cfg killed at random moments up to %lld ms after OK (a save and "
        "its reload take %lld ms): scenery.cfg old without a backup %d times, old with its complete backup %d "
        "times, new with its complete backup %d times; a temporary file left %d times; %lld s in all\n",
        kSaves, original_.size(), static_cast<long long>(saveTime.count() * 11 / 10),
        static_cast<long long>(saveTime.count()), tally.beforeBackup, tally.afterBackup, tally.afterReplace,
        tally.strayTemporary, static_cast<long long>(total.count()));
    EXPECT_EQ(tally.beforeBackup + tally.afterBackup + tally.afterReplace, kSaves);
    EXPECT_GT(tally.beforeBackup + tally.afterBackup, 0) << "no kill fell inside a save";
    EXPECT_LT(total.count(), 60) << "the kill test must stay under a minute";
}

}  // namespace
