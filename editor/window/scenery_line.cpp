// The scenery line built from the capture model, and the line button's press, delay and drag.
#include <charconv>
#include <string>

#include "editor/readings/coordinate.h"
#include "editor/window/main_window_model.h"

namespace window {

namespace {

double ValueOf(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void MainWindowModel::BuildSceneryLine() {
    timer_.Disarm();
    pressed_ = false;

    auto lat = [&](Corner c) { return readings::FormatLatCfg(ValueOf(controls_.Text(CornerRow(c).latValue))); };
    auto lon = [&](Corner c) { return readings::FormatLonCfg(ValueOf(controls_.Text(CornerRow(c).lonValue))); };
    auto captured = [&](Corner c) { return Captured(CornerRow(c).latShown) && Captured(CornerRow(c).lonShown); };

    if (!captured(Corner::kNW) || !captured(Corner::kSE)) {
        Notify("Missing value(s)");
        return;
    }

    std::string line;
    if (CurrentAction() == Action::kFlatten) {
        const std::string_view altitude = controls_.Text(ControlId::kTxtGndAlt);
        if (altitude == kUnsetShown || altitude.empty()) {
            Notify("Missing value(s)");
            return;
        }
        line = "Flatten.0=" + std::string(altitude);
        if (CurrentShape() == Shape::kRectangular) {
            // The rectangle's other two points are made of the NW and SE coordinates.
            for (const auto& [la, lo] : {std::pair{Corner::kNW, Corner::kNW}, std::pair{Corner::kNW, Corner::kSE},
                                         std::pair{Corner::kSE, Corner::kSE}, std::pair{Corner::kSE, Corner::kNW}})
                line += "," + lat(la) + "," + lon(lo);
        } else {
            if (!captured(Corner::kNE) || !captured(Corner::kSW)) {
                Notify("Missing value(s)");
                return;
            }
            for (Corner c : {Corner::kNW, Corner::kNE, Corner::kSE, Corner::kSW}) line += "," + lat(c) + "," + lon(c);
        }
    } else {
        bool any = false;
        for (int i = 0; i < kExclTypeCount; ++i) any = any || controls_.State(ExclType(i)).checked;
        if (!any) {
            Notify("Missing value(s)");
            return;
        }
        line = "Exclude=" + lat(Corner::kNW) + "," + lon(Corner::kNW) + "," + lat(Corner::kSE) + "," + lon(Corner::kSE);
        if (controls_.State(ExclType(0)).checked) {
            line += kExclFlags[0];
        } else {
            for (int i = 1; i < kExclTypeCount; ++i)
                if (controls_.State(ExclType(i)).checked) line += kExclFlags[i];
        }
    }
    controls_.SetText(ControlId::kTxtCFGLine, line);
}

void MainWindowModel::OnMouseDown(ControlId id) {
    if (id != ControlId::kCmdDragLine || !controls_.Usable(id)) return;
    timer_.Arm(kDragDelayMs);
    pressed_ = true;
    if (dragging_) {
        dragging_ = false;
        controls_.RequestDrag(DragRequest::kEnd);
    }
}

void MainWindowModel::OnTimerTick() {
    if (!pressed_) return;  // a late tick after the release: no drag
    pressed_ = false;
    dragging_ = true;
    controls_.RequestDrag(DragRequest::kStart);
    controls_.SetText(ControlId::kCmdDragLine, kLineCaptionDrag);
    timer_.Disarm();
}

void MainWindowModel::OnMouseUp(ControlId id) {
    // The release that ends a drag is a drop, never a build.
    if (id != ControlId::kCmdDragLine || dragging_ || !controls_.Usable(id)) return;
    BuildSceneryLine();
}

void MainWindowModel::OnMouseMove(ControlId id) {
    if (id != ControlId::kCmdDragLine || dragging_) return;
    controls_.SetText(id, kLineCaptionRest);
}

void MainWindowModel::OnDragOver(ControlId target, ControlId source, DragState state) {
    if (target == ControlId::kCmdDragLine) {
        if (state == DragState::kLeave) controls_.SetText(target, kLineCaptionRest);
        return;
    }
    if (scenery_) scenery_->OnDragOver(target, source, state);
}

void MainWindowModel::OnDrop(ControlId target, ControlId source) {
    dragging_ = false;
    if (target != ControlId::kCmdDragLine && scenery_) scenery_->OnDrop(target, source);
}

void MainWindowModel::OnDragEnded() { dragging_ = false; }

}  // namespace window
