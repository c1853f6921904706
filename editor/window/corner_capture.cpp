// Corner capture with its order checks, and the action, shape and exclusion type choices that
// decide which capture controls are usable.
#include <charconv>

#include "editor/readings/coordinate.h"
#include "editor/window/main_window_model.h"

namespace window {

namespace {

constexpr ControlId kGndAltControls[] = {ControlId::kTxtGndAlt, ControlId::kCmdGndAlt, ControlId::kCmdSetGndAlt0,
                                         ControlId::kCmdSetGndAlt1};

// The value texts are written only by this program (DoubleText), so they always read back.
double ValueOf(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void MainWindowModel::CaptureCorner(Corner corner) {
    const CornerControls& row = CornerRow(corner);
    if ((Captured(row.latShown) || Captured(row.lonShown)) && !dialogs_.AskYesNo("Update existing values?", "Warning"))
        return;

    // Both readings come first; the checks then run on the widened values.
    const double lat = reader_.ReadLatitude();
    const double lon = reader_.ReadLongitude();

    const CornerChecks& checks = ChecksFor(CurrentShape(), corner);
    auto passes = [&](const CoordinateCheck& check, double value, bool latitude) {
        if (check.must == Must::kNone) return true;
        const CornerControls& other = CornerRow(check.against);
        const ControlId shown = latitude ? other.latShown : other.lonShown;
        if (!Captured(shown)) return true;
        const int64_t mine = CoordinateKey(value);
        const int64_t theirs = CoordinateKey(ValueOf(controls_.Text(latitude ? other.latValue : other.lonValue)));
        return check.must == Must::kBeAbove ? mine > theirs : mine < theirs;
    };
    if (!passes(checks.latitude, lat, true)) {
        Notify(checks.latitude.failure);
        return;
    }
    if (!passes(checks.longitude, lon, false)) {
        Notify(checks.longitude.failure);
        return;
    }

    controls_.SetText(row.latShown, readings::FormatLatDisplay(lat));
    controls_.SetText(row.latValue, DoubleText(lat));
    controls_.SetText(row.lonShown, readings::FormatLonDisplay(lon));
    controls_.SetText(row.lonValue, DoubleText(lon));
}

void MainWindowModel::OnActionClick(Action action) {
    const ControlId on = action == Action::kFlatten ? ControlId::kOptAction0 : ControlId::kOptAction1;
    const ControlId off = action == Action::kFlatten ? ControlId::kOptAction1 : ControlId::kOptAction0;
    if (controls_.State(on).checked) return;  // already chosen: nothing changes
    controls_.SetChecked(off, false);
    controls_.SetChecked(on, true);

    if (action == Action::kExclude) {
        if (CurrentShape() == Shape::kPolygon) OnShapeClick(Shape::kRectangular);
        controls_.SetEnabled(ControlId::kOptArea1, false);
        controls_.SetEnabled(ControlId::kFrmExcludeType, true);
        for (int i = 0; i < kExclTypeCount; ++i) {
            controls_.SetChecked(ExclType(i), true);
            controls_.SetEnabled(ExclType(i), i == 0);
        }
        for (ControlId c : kGndAltControls) controls_.SetEnabled(c, false);
        controls_.SetText(ControlId::kLblAction, "Exclude");
    } else {
        controls_.SetEnabled(ControlId::kOptArea1, true);
        controls_.SetEnabled(ControlId::kFrmExcludeType, false);
        for (int i = 0; i < kExclTypeCount; ++i) {
            controls_.SetChecked(ExclType(i), true);
            controls_.SetEnabled(ExclType(i), false);
        }
        for (ControlId c : kGndAltControls) controls_.SetEnabled(c, true);
        controls_.SetText(ControlId::kLblAction, "Flatten");
    }
}

void MainWindowModel::OnShapeClick(Shape shape) {
    const ControlId on = shape == Shape::kRectangular ? ControlId::kOptArea0 : ControlId::kOptArea1;
    const ControlId off = shape == Shape::kRectangular ? ControlId::kOptArea1 : ControlId::kOptArea0;
    if (controls_.State(on).checked) return;
    controls_.SetChecked(off, false);
    controls_.SetChecked(on, true);
    if (shape == Shape::kPolygon) {
        ShapeToPolygon();
    } else if (!ShapeToRectangular()) {
        // Refused: the selection goes back to the polygon, which the panel still shows, so that
        // the line builder never takes the rectangular form of corners it has not checked.
        controls_.SetChecked(ControlId::kOptArea0, false);
        controls_.SetChecked(ControlId::kOptArea1, true);
    }
}

bool MainWindowModel::ShapeToRectangular() {
    const CornerControls& nw = CornerRow(Corner::kNW);
    const CornerControls& se = CornerRow(Corner::kSE);
    auto key = [&](ControlId value) { return CoordinateKey(ValueOf(controls_.Text(value))); };
    if (Captured(nw.latShown) && Captured(se.latShown) && !(key(se.latValue) < key(nw.latValue))) {
        Notify("SE Too North");
        return false;
    }
    if (Captured(nw.lonShown) && Captured(se.lonShown) && !(key(se.lonValue) > key(nw.lonValue))) {
        Notify("SE Too West");
        return false;
    }
    ShowPolygonCorners(false);
    controls_.SetText(ControlId::kLblArea, "Rectangular");
    return true;
}

// NE and SW exist only in the four-sided shape: their buttons and both texts of their read-outs
// are enabled with it, and the buttons and shown texts appear with it. Their values are kept.
void MainWindowModel::ShowPolygonCorners(bool shown) {
    for (Corner c : {Corner::kNE, Corner::kSW}) {
        const CornerControls& row = CornerRow(c);
        controls_.SetEnabled(row.button, shown);
        controls_.SetVisible(row.button, shown);
        for (ControlId t : {row.latShown, row.latValue, row.lonShown, row.lonValue}) controls_.SetEnabled(t, shown);
        controls_.SetVisible(row.latShown, shown);
        controls_.SetVisible(row.lonShown, shown);
    }
}

void MainWindowModel::ShapeToPolygon() {
    ShowPolygonCorners(true);
    controls_.SetText(ControlId::kLblArea, "Polygonal");
}

void MainWindowModel::OnExclTypeClick(int index) {
    const ControlId box = ExclType(index);
    controls_.SetChecked(box, !controls_.State(box).checked);
    if (index != 0) return;  // the other three only carry their own mark
    const bool all = controls_.State(box).checked;
    for (int i = 1; i < kExclTypeCount; ++i) {
        if (all) controls_.SetChecked(ExclType(i), true);
        controls_.SetEnabled(ExclType(i), !all);
    }
}

}  // namespace window
