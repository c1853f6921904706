// The Shape view of the real Vornalk.exe, driven with real keys and pointer at 96 and at 144 dots
// per inch: F3 opens it without taking the focus from the main window, two corners read from the
// stand-in simulator redraw it with their readouts, an area whose Flatten.1 has crossing sides
// shows the warning in the window's own text, a line dropped on a slot redraws it, and F3 closes
// it. A picture of the window in each state is kept in the test's output folder (shots/).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/scenery/panel_controller.h"
#include "editor/window/main_window_controls.h"
#include "editor/window/main_window_layout.h"
#include "editor/window/shape_window_controls.h"
#include "editor/window/shape_window_layout.h"
#include "tests/wine/common/registered_simulator_win32.h"
#include "tests/wine/common/simulator_run_win32.h"
#include "tests/wine/common/user_input_win32.h"
#include "tests/wine/common/vornalk_driver_win32.h"
#include "tests/wine/common/wine_test_win32.h"

namespace {

namespace fs = std::filesystem;
using window::ControlId;
using window::ShapeId;
using winetest::Text;
using winetest::WaitFor;

// The screen's pixels under a window, as a 24-bit BMP file.
bool SaveWindowPicture(HWND hwnd, const fs::path& file) {
    RECT r{};
    if (!GetWindowRect(hwnd, &r)) return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<char> bits(stride * size_t(height));
    const bool got = GetDIBits(memory, bitmap, 0, UINT(height), bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!got) return false;
    BITMAPFILEHEADER head{};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info;
    head.bfSize = DWORD(head.bfOffBits + bits.size());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(bits.data(), std::streamsize(bits.size()));
    return bool(out);
}

// How many screen pixels inside the window have the colour.
int PixelsOfColour(HWND hwnd, COLORREF colour) {
    RECT r{};
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    HDC screen = GetDC(nullptr);
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) n += GetPixel(screen, x, y) == colour;
    ReleaseDC(nullptr, screen);
    return n;
}

std::string Narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

COLORREF Colour(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The screen resolution Vornalk starts with, put back at the end.
class ScreenResolution {
public:
    explicit ScreenResolution(DWORD dpi) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof before_;
        had_ = RegQueryValueExW(key, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&before_), &size) ==
               ERROR_SUCCESS;
        set_ = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
               ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~ScreenResolution() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return;
        if (had_)
            RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before_), sizeof before_);
        else
            RegDeleteValueW(key, L"LogPixels");
        RegCloseKey(key);
    }
    bool Set() const { return set_; }

private:
    DWORD before_ = 0;
    bool had_ = false;
    bool set_ = false;
};

class ShapeWindowTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        SetProcessDPIAware();
        dpi_ = GetParam();
        resolution_ = std::make_unique<ScreenResolution>(DWORD(dpi_));
        ASSERT_TRUE(resolution_->Set());
        shots_ = fs::path(winetest::WindowsPath(ZV_SHAPE_SHOTS)) / std::to_string(dpi_);
        fs::create_directories(shots_);
        root_ = fs::temp_directory_path() / ("zv_shape_window_" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "FS9");
        fs::copy_file(fs::path(winetest::WindowsPath(ZV_SHAPE_FIXTURES)) / "scenery.cfg",
                      root_ / "FS9" / "scenery.cfg");
        keys_.push_back(std::make_unique<winetest::RegisteredSimulator>(
            winetest::Wide(std::string(scenery::kVersions[2].registryKey)), (root_ / "FS9").wstring()));
        for (int v : {0, 1})
            keys_.push_back(std::make_unique<winetest::RegisteredSimulator>(
                winetest::Wide(std::string(scenery::kVersions[size_t(v)].registryKey)), std::nullopt));
        for (const auto& key : keys_) ASSERT_TRUE(key->Set());

        ASSERT_TRUE(editor_.Start("\"" + winetest::WindowsPath(ZV_VORNALK_EXE) + "\""));
        WaitForInputIdle(editor_.Handle(), winetest::kWaitMs);
        ASSERT_TRUE(WaitFor([&] {
            main_ = winetest::FindMainWindow(editor_.Id(), L"Vornalk");
            return main_ != nullptr && IsWindowVisible(main_);
        }));
    }
    void TearDown() override {
        sim_.reset();
        editor_.End();
        keys_.clear();
        resolution_.reset();
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    HWND Control(ControlId id) const { return GetDlgItem(main_, int(id)); }
    std::wstring TextOf(ControlId id) const { return Text(Control(id)); }
    HWND Shape() const {
        return winetest::FindTopWindow(editor_.Id(), [](HWND w) { return Text(w) == L"Shape"; });
    }
    bool ShapeShown() const {
        HWND shape = Shape();
        return shape && IsWindowVisible(shape);
    }
    std::wstring ShapeText(ShapeId id) const { return Text(GetDlgItem(Shape(), int(id))); }
    void Settle() const { winetest::SendWithin(main_, WM_NULL, 0, 0, 3000); }

    // F3 struck with the main window in front, as the user strikes it.
    void PressF3() {
        SetForegroundWindow(main_);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main_; }, 5000));
        ASSERT_TRUE(winetest::PressKey(VK_F3));
        Settle();
    }
    void Picture(const std::string& name) {
        Settle();
        Sleep(300);
        EXPECT_TRUE(SaveWindowPicture(Shape(), shots_ / (name + ".bmp"))) << name;
    }
    // Puts the aircraft at `at` above ground of `feet` and presses `button` to read it.
    void ReadAt(const std::string& at, int feet, ControlId button) {
        EXPECT_TRUE(winetest::ReadAt(sim_, ZV_MODULE_DLL, ZV_SIMHOST_EXE, at, feet, Control(button))) << at;
        Settle();
    }
    // The view out of the way of the controls the test uses: under the main window where there is
    // room, else at its smallest over the capture panel's top left.
    void MoveShapeAside() {
        RECT main{}, shape{};
        GetWindowRect(main_, &main);
        GetWindowRect(Shape(), &shape);
        const int height = shape.bottom - shape.top, screen = GetSystemMetrics(SM_CYSCREEN);
        if (main.bottom + height <= screen)
            SetWindowPos(Shape(), nullptr, 0, main.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(Shape(), nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);  // the least size it takes
        Settle();
    }
    winetest::RemoteListView List() const { return {Control(ControlId::kLstScenCFG), editor_.Id()}; }
    void ClickRow(int item) {
        const RECT r = List().ItemRect(item);
        ASSERT_TRUE(winetest::ClickAt(POINT{r.left + 30, (r.top + r.bottom) / 2}));
        ASSERT_TRUE(WaitFor([&] { return List().Selected() == item; }, 5000)) << "row " << item << " not selected";
        Settle();
    }

    int dpi_ = 96;
    std::unique_ptr<ScreenResolution> resolution_;
    fs::path shots_, root_;
    std::vector<std::unique_ptr<winetest::RegisteredSimulator>> keys_;
    winetest::ChildProcess editor_;
    std::unique_ptr<winetest::SimulatorRun> sim_;
    HWND main_ = nullptr;
};

TEST_P(ShapeWindowTest, OpensRedrawsWarnsAndCloses) {
    // F3 opens it, owned by the main window, which keeps the focus.
    EXPECT_EQ(Shape(), nullptr);
    PressF3();
    ASSERT_TRUE(WaitFor([&] { return ShapeShown(); }, 5000)) << "F3 opened no Shape view";
    EXPECT_EQ(GetWindow(Shape(), GW_OWNER), main_);
    EXPECT_EQ(GetForegroundWindow(), main_);
    EXPECT_TRUE(GetWindowLongW(Shape(), GWL_STYLE) & WS_THICKFRAME) << "resizable";
    EXPECT_EQ(ShapeText(ShapeId::kLblReadouts), L"");
    EXPECT_EQ(ShapeText(ShapeId::kLblWarnings), L"");
    MoveShapeAside();
    Picture("1-opened");

    // Two corners and the ground altitude from the simulator: the captured rectangle and its sizes.
    ReadAt("47.2633,11.3250", 1900, ControlId::kCmdNW);
    winetest::SendWithin(Control(ControlId::kCmdGndAlt), BM_CLICK, 0, 0, 10000);
    ReadAt("47.2550,11.3683", 1900, ControlId::kCmdSE);
    sim_.reset();
    ASSERT_TRUE(WaitFor([&] { return ShapeText(ShapeId::kLblReadouts).find(L"NW-NE") != std::wstring::npos; }, 5000))
        << "the capture did not reach the view: " << Narrow(ShapeText(ShapeId::kLblReadouts));
    const std::wstring readouts = ShapeText(ShapeId::kLblReadouts);
    EXPECT_EQ(readouts.substr(0, 8), L"Captured");
    // About 3.27 km by 0.92 km (the readings pass through single precision).
    EXPECT_NE(readouts.find(L"NW-NE 326"), std::wstring::npos) << Narrow(readouts);
    EXPECT_NE(readouts.find(L" ft), NE-SE 92"), std::wstring::npos) << Narrow(readouts);
    EXPECT_NE(readouts.find(L"Altitude 1900 ft"), std::wstring::npos);
    EXPECT_NE(GetForegroundWindow(), Shape()) << "an update takes no focus";
    EXPECT_GT(PixelsOfColour(Shape(), Colour(0xFF7F0E)), 20) << "the captured shape in its colour";
    Picture("2-captured");

    // The scenery panel on Innsbruck: its Flatten.1 has crossing sides.
    ASSERT_TRUE(winetest::Click(Control(ControlId::kCmdCFGOn)));
    ASSERT_TRUE(WaitFor([&] { return List().Count() == 3; }, 10000));
    ClickRow(0);
    ASSERT_EQ(List().Text(List().Selected(), 0), L"Innsbruck");
    ASSERT_TRUE(WaitFor([&] { return !ShapeText(ShapeId::kLblWarnings).empty(); }, 5000));
    EXPECT_EQ(ShapeText(ShapeId::kLblWarnings), L"Flatten.1: sides cross: corners not in order");
    Picture("3-crossing-sides");

    // Salzburg has no slot values; the built line dropped on its Flatten.0 draws it over the
    // captured rectangle (a little inside it: the line's hundredths are cut off).
    ClickRow(1);
    ASSERT_EQ(List().Text(List().Selected(), 0), L"Salzburg");
    EXPECT_EQ(ShapeText(ShapeId::kLblWarnings), L"");
    EXPECT_EQ(PixelsOfColour(Shape(), Colour(0x1F77B4)), 0) << "no Flatten.0 yet";
    HWND lineButton = Control(ControlId::kCmdDragLine);
    winetest::SendWithin(lineButton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    winetest::SendWithin(lineButton, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    ASSERT_EQ(TextOf(ControlId::kTxtCFGLine).substr(0, 15), L"Flatten.0=1900,");
    ASSERT_TRUE(winetest::MoveTo(winetest::CentreOf(lineButton)));
    ASSERT_TRUE(winetest::LeftDown());
    ASSERT_TRUE(WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Drag SCENERY.CFG Line   >>>"; }, 3000));
    ASSERT_TRUE(winetest::GlideTo(winetest::CentreOf(Control(window::TxtFlatten(0))), 16));
    ASSERT_TRUE(winetest::LeftUp());
    ASSERT_TRUE(WaitFor([&] { return !TextOf(window::TxtFlatten(0)).empty(); }, 5000));
    const int drawn = PixelsOfColour(Shape(), Colour(0x1F77B4));
    EXPECT_GT(drawn, 20) << "Flatten.0 in its colour";
    Picture("4-dropped");
    // Clicked, the slot is highlighted and its shape drawn stronger (a thicker line, hatched).
    ASSERT_TRUE(winetest::Click(Control(window::TxtFlatten(0))));
    Settle();
    EXPECT_TRUE(WaitFor([&] { return 2 * PixelsOfColour(Shape(), Colour(0x1F77B4)) > 3 * drawn; }, 3000))
        << PixelsOfColour(Shape(), Colour(0x1F77B4)) << " pixels against " << drawn;
    Picture("5-slot-clicked");

    // F3 closes it; the next F3 opens it at the same place.
    RECT before{};
    GetWindowRect(Shape(), &before);
    PressF3();
    ASSERT_TRUE(WaitFor([&] { return !ShapeShown(); }, 5000)) << "F3 did not close the Shape view";
    Picture("6-closed");
    PressF3();
    ASSERT_TRUE(WaitFor([&] { return ShapeShown(); }, 5000));
    RECT after{};
    GetWindowRect(Shape(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    // The system menu's item does the same.
    winetest::SendWithin(main_, WM_SYSCOMMAND, window::kShapeMenuCommand, 0);
    EXPECT_TRUE(WaitFor([&] { return !ShapeShown(); }, 5000)) << "the system menu item did not close it";
}

INSTANTIATE_TEST_SUITE_P(Dpi, ShapeWindowTest, ::testing::Values(96, 144));

}  // namespace
