// A started main window model over recording dialogs, a recording timer, a reader that returns
// what the test puts into it, and the window's real scenery side over a fake registry and fake
// files (no simulator installed until a test installs one).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/readings/coordinate.h"
#include "editor/readings/position_reader.h"
#include "editor/scenery/scenery_ports.h"
#include "editor/scenery/scenery_saver.h"
#include "editor/window/main_window_layout.h"
#include "editor/window/main_window_model.h"
#include "editor/window/main_window_scenery_panel_port.h"
#include "platform/code_page.h"
#include "platform/dialogs_fake.h"
#include "platform/file_system_fake.h"
#include "platform/registry_fake.h"
#include "platform/timer_fake.h"

namespace platform {
inline void PrintTo(const FakeDialogs::Shown& s, std::ostream* os) {
    *os << (s.kind == FakeDialogs::Kind::kQuestion ? "question \"" : "notice \"") << s.text << "\" titled \"" << s.title
        << '"' << (s.preset == Preset::kNo ? " on No" : "");
}
}  // namespace platform

namespace window::test {

// A reading whose result is not kSuccess gives 0, as the real readers do.
class FakeReader : public readings::PositionReader {
public:
    float ReadLatitude(connection::ResultCode& result) override { return Read(lat, latResult, result); }
    float ReadLongitude(connection::ResultCode& result) override { return Read(lon, lonResult, result); }
    float ReadGroundAltitude(connection::ResultCode& result) override { return Read(altitude, altitudeResult, result); }
    float lat = 0, lon = 0, altitude = 0;
    connection::ResultCode latResult = connection::ResultCode::kSuccess;
    connection::ResultCode lonResult = connection::ResultCode::kSuccess;
    connection::ResultCode altitudeResult = connection::ResultCode::kSuccess;
    int reads = 0;

private:
    float Read(float value, connection::ResultCode given, connection::ResultCode& result) {
        ++reads;
        result = given;
        return given == connection::ResultCode::kSuccess ? value : 0.0f;
    }
};

// What the scenery side asks of the real window, recorded.
struct RecordingWindow : SceneryWindow {
    void ShowTable(const scenery::AreaTable& table) override { tables.push_back(table.Rows().size()); }
    void ShowSelection(const scenery::AreaTable& table) override { selections.push_back(table.Selected()); }
    void ShowRow(const scenery::AreaTable&, size_t row) override { rows.push_back(row); }
    void ShowToolTip(std::string_view title) override { tips.emplace_back(title); }
    void Focus(ControlId id) override { focus.push_back(id); }
    void OpenAltitudeEditor(std::string_view slotText) override { editors.emplace_back(slotText); }

    std::vector<size_t> tables;  // row counts
    std::vector<std::optional<size_t>> selections;
    std::vector<size_t> rows;
    std::vector<std::string> tips;
    std::vector<ControlId> focus;
    std::vector<std::string> editors;
};

// The scenery side as the program builds it, over fakes.
struct ScenerySide {
    ScenerySide(ControlStore& controls, platform::Dialogs& dialogs)
        : saver(files, dialogs), port(controls, registry, bytes, dialogs, saver, codePage, window) {}

    platform::FakeRegistry registry;
    platform::FakeFileSystem files;
    scenery::FileSystemBytes bytes{files};
    scenery::SceneryFileSaver saver;
    platform::Latin1CodePage codePage;
    RecordingWindow window;
    SceneryPanelPort port;
};

// Passes every call on to the real scenery side; a test derives from it to see the calls.
class ForwardingPort : public SceneryPort {
public:
    explicit ForwardingPort(SceneryPort& real) : real_(real) {}
    void ResetPanel() override { real_.ResetPanel(); }
    void AfterStart() override { real_.AfterStart(); }
    void Handle(const Event& event) override { real_.Handle(event); }
    void DropLine(ControlId target, std::string_view line) override { real_.DropLine(target, line); }
    bool ClosePanel() override { return real_.ClosePanel(); }

private:
    SceneryPort& real_;
};

// `Port` stands between the model and the real scenery side.
template <typename Port = ForwardingPort>
class ModelTestWith : public ::testing::Test {
protected:
    ModelTestWith() {
        model.Start();
        scenery.AfterStart();
    }

    const scenery::PanelController& Panel() const { return side.port.Panel(); }

    // FS2004 installed in C:\FS9 with `cfg` as its scenery.cfg, found as at start-up.
    void Install(const std::string& cfg) {
        side.registry.Set(scenery::kVersions[2].registryKey, "EXE Path", "C:\\FS9");
        side.files.PutFile("C:\\FS9\\scenery.cfg", cfg);
        scenery.AfterStart();
    }

    using Shown = platform::FakeDialogs::Shown;
    using Kind = platform::FakeDialogs::Kind;
    static Shown Notice(std::string text) { return {Kind::kNotice, std::move(text), "Vornalk"}; }
    static Shown Question(std::string text, std::string title, platform::Preset preset = platform::Preset::kYes) {
        return {Kind::kQuestion, std::move(text), std::move(title), preset};
    }

    // Puts a corner into the model as a capture would, from exact value texts.
    void SetCorner(Corner c, const std::string& lat, const std::string& lon) {
        const CornerControls& row = CornerRow(c);
        controls.SetText(row.latShown, readings::FormatLatDisplay(std::stod(lat)));
        controls.SetText(row.latValue, lat);
        controls.SetText(row.lonShown, readings::FormatLonDisplay(std::stod(lon)));
        controls.SetText(row.lonValue, lon);
    }

    // Presses a corner button with the aircraft at (lat, lon).
    void Capture(Corner c, float lat, float lon) {
        reader.lat = lat;
        reader.lon = lon;
        Click(CornerRow(c).button);
    }

    // The window's events, one at a time.
    void Click(ControlId id) { model.Handle(Event::Click(id)); }
    void DoubleClick(ControlId id) { model.Handle(Event::DoubleClick(id)); }
    void Type(ControlId id, std::string_view text) { model.Handle(Event::TextChanged(id, text)); }
    void MouseDown(ControlId id) { model.Handle(Event::Mouse(EventKind::kMouseDown, id)); }
    void MouseUp(ControlId id) { model.Handle(Event::Mouse(EventKind::kMouseUp, id)); }
    void MouseMove(ControlId id) { model.Handle(Event::Mouse(EventKind::kMouseMove, id)); }
    void Tick() { model.Handle(Event::TimerTick()); }
    void DragOver(ControlId target, ControlId source, DragState state) {
        model.Handle(Event::DragOver(target, source, state));
    }
    void Drop(ControlId target, ControlId source) { model.Handle(Event::Drop(target, source)); }
    void DragEnded() { model.Handle(Event::DragEnded(ControlId::kCmdDragLine)); }

    std::string Text(ControlId id) const { return std::string(controls.Text(id)); }
    std::string ShownLat(Corner c) const { return Text(CornerRow(c).latShown); }
    std::string ShownLon(Corner c) const { return Text(CornerRow(c).lonShown); }
    bool Checked(ControlId id) const { return controls.State(id).checked; }
    bool Enabled(ControlId id) const { return controls.State(id).enabled; }
    bool Visible(ControlId id) const { return controls.State(id).visible; }

    platform::FakeDialogs dialogs;
    platform::FakeTimer timer;
    FakeReader reader;
    ControlStore controls{kLayout};
    ScenerySide side{controls, dialogs};
    Port scenery{side.port};
    MainWindowModel model{controls, dialogs, timer, reader, scenery};
};

using ModelTest = ModelTestWith<>;

}  // namespace window::test
