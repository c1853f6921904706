// A started main window model over recording dialogs, a recording timer and a reader that returns
// what the test puts into it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "editor/readings/coordinate.h"
#include "editor/readings/position_reader.h"
#include "editor/window/main_window_layout.h"
#include "editor/window/main_window_model.h"
#include "platform/dialogs_fake.h"
#include "platform/timer_fake.h"
#include "tests/editor/window/main_window_basic_scenery_port.h"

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

// `Port` is the scenery side the model is built with.
template <typename Port = BasicSceneryPort>
class ModelTestWith : public ::testing::Test {
protected:
    ModelTestWith() { model.Start(); }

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
    Port scenery{controls, dialogs};
    MainWindowModel model{controls, dialogs, timer, reader, scenery};
};

using ModelTest = ModelTestWith<>;

}  // namespace window::test
