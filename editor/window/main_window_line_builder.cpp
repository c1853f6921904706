/*
 * Turns the captured corners, the altitude and the chosen options into one scenery line, and tells
 * a short press of the line button from a drag. MouseDown arms a timer; a release before it fires
 * runs Build, while TimerTick turns the press into a drag. From then on dragging_ blocks building
 * by mouse or key until DragEnded or a new press clears it.
 */
#include "editor/window/main_window_line_builder.h"

#include <string>

#include "editor/readings/coordinate.h"

namespace window {

void LineBuilder::Reset() {
    controls_.SetText(ControlId::kTxtCFGLine, kNoLine);
    controls_.SetText(ControlId::kCmdDragLine, kLineCaptionRest);
}

void LineBuilder::Build() {
    // Stops the delay before any notice can show, so that a late tick finds no press to turn into
    // a drag.
    timer_.Disarm();
    pressed_ = false;

    auto lat = [&](Corner c) { return readings::FormatLatCfg(corners_.Value(CornerRow(c).latValue)); };
    auto lon = [&](Corner c) { return readings::FormatLonCfg(corners_.Value(CornerRow(c).lonValue)); };

    // Both line types need NW and SE. Each early return leaves the previous line in its box.
    if (!corners_.CornerCaptured(Corner::kNW) || !corners_.CornerCaptured(Corner::kSE)) {
        Notify("Missing value(s)");
        return;
    }

    std::string line;
    if (corners_.CurrentAction() == Action::kFlatten) {
        const std::string_view altitude = controls_.Text(ControlId::kTxtGndAlt);
        if (altitude == kUnsetShown || altitude.empty()) {
            Notify("Missing value(s)");
            return;
        }
        line = "Flatten.0=" + std::string(altitude);
        // With NW at latitude 48, longitude 7 and SE at 47, 9, the pairs before formatting are
        // 48/7, 48/9, 47/9, 47/7: from NW by way of NE, the order the polygon uses too.
        if (corners_.CurrentShape() == Shape::kRectangular) {
            // The rectangle's other two points are made of the NW and SE coordinates.
            for (const auto& [la, lo] : {std::pair{Corner::kNW, Corner::kNW}, std::pair{Corner::kNW, Corner::kSE},
                                         std::pair{Corner::kSE, Corner::kSE}, std::pair{Corner::kSE, Corner::kNW}})
                line += "," + lat(la) + "," + lon(lo);
        } else {
            if (!corners_.CornerCaptured(Corner::kNE) || !corners_.CornerCaptured(Corner::kSW)) {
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
        // Type 0 covers the others, so its flag goes in alone even when they are checked;
        // otherwise theirs follow in index order.
        if (controls_.State(ExclType(0)).checked) {
            line += kExclFlags[0];
        } else {
            for (int i = 1; i < kExclTypeCount; ++i)
                if (controls_.State(ExclType(i)).checked) line += kExclFlags[i];
        }
    }
    controls_.SetText(ControlId::kTxtCFGLine, line);
}

void LineBuilder::MouseDown() {
    timer_.Arm(kDragDelayMs);
    pressed_ = true;
    // A press while dragging_ is still set ends that drag, so that this press's own release can
    // build again.
    if (dragging_) {
        dragging_ = false;
        controls_.RequestDrag(DragRequest::kEnd);
    }
}

void LineBuilder::TimerTick() {
    if (!pressed_) return;  // a late tick after the release: no drag
    pressed_ = false;
    dragging_ = true;
    controls_.RequestDrag(DragRequest::kStart);
    controls_.SetText(ControlId::kCmdDragLine, kLineCaptionDrag);
    timer_.Disarm();
}

// The release that ends a drag is a drop, never a build.
void LineBuilder::MouseUp() {
    if (!dragging_) Build();
}

void LineBuilder::MouseMove() {
    if (!dragging_) controls_.SetText(ControlId::kCmdDragLine, kLineCaptionRest);
}

// Only the caption changes; dragging_ stays set, since the drag goes on outside the button.
void LineBuilder::DragLeft() { controls_.SetText(ControlId::kCmdDragLine, kLineCaptionRest); }

void LineBuilder::DragEnded() { dragging_ = false; }

void LineBuilder::KeyPress() {
    if (!dragging_) Build();
}

}  // namespace window
