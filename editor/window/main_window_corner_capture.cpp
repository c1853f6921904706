#include "editor/window/main_window_corner_capture.h"

#include "editor/readings/coordinate.h"

namespace window {

Action CornerCapture::CurrentAction() const {
    return controls_.State(ControlId::kOptAction0).checked ? Action::kFlatten : Action::kExclude;
}

Shape CornerCapture::CurrentShape() const {
    return controls_.State(ControlId::kOptArea0).checked ? Shape::kRectangular : Shape::kPolygon;
}

bool CornerCapture::CornerCaptured(Corner corner) const {
    const CornerControls& row = CornerRow(corner);
    return Captured(row.latShown) && Captured(row.lonShown);
}

bool CornerCapture::AnyCaptured() const {
    for (const CornerControls& c : kCorners)
        if (Captured(c.latShown) || Captured(c.lonShown)) return true;
    return false;
}

void CornerCapture::ResetCorners() {
    for (const CornerControls& c : kCorners) {
        controls_.SetText(c.latShown, kUnsetShown);
        controls_.SetText(c.latValue, kUnsetValue);
        controls_.SetText(c.lonShown, kUnsetShown);
        controls_.SetText(c.lonValue, kUnsetValue);
    }
}

void CornerCapture::Capture(Corner corner) {
    const CornerControls& row = CornerRow(corner);
    if ((Captured(row.latShown) || Captured(row.lonShown)) && !dialogs_.AskYesNo("Update existing values?", "Warning"))
        return;

    // Both readings come first; the checks then run on the widened values. A reading that got no
    // answer is said, and the corner keeps its values; after a failed latitude the longitude is not
    // read, which would only make the user wait once more for the same silence.
    connection::ResultCode result = connection::ResultCode::kSuccess;
    const double lat = reader_.ReadLatitude(result);
    double lon = 0;
    if (result == connection::ResultCode::kSuccess) lon = reader_.ReadLongitude(result);
    if (result != connection::ResultCode::kSuccess) {
        dialogs_.Notify(NoReadingNotice(result), kNoticeTitle);
        return;
    }

    const CornerChecks& checks = ChecksFor(CurrentShape(), corner);
    auto passes = [&](const CoordinateCheck& check, double value, bool latitude) {
        if (check.must == Must::kNone) return true;
        const CornerControls& other = CornerRow(check.against);
        if (!Captured(latitude ? other.latShown : other.lonShown)) return true;
        const int64_t mine = CoordinateKey(value);
        const int64_t theirs = CoordinateKey(Value(latitude ? other.latValue : other.lonValue));
        return check.must == Must::kBeAbove ? mine > theirs : mine < theirs;
    };
    if (!passes(checks.latitude, lat, true)) {
        dialogs_.Notify(checks.latitude.failure, kNoticeTitle);
        return;
    }
    if (!passes(checks.longitude, lon, false)) {
        dialogs_.Notify(checks.longitude.failure, kNoticeTitle);
        return;
    }

    controls_.SetText(row.latShown, readings::FormatLatDisplay(lat));
    controls_.SetText(row.latValue, DoubleText(lat));
    controls_.SetText(row.lonShown, readings::FormatLonDisplay(lon));
    controls_.SetText(row.lonValue, DoubleText(lon));
}

void CornerCapture::ChooseAction(Action action) {
    const ControlId on = action == Action::kFlatten ? ControlId::kOptAction0 : ControlId::kOptAction1;
    const ControlId off = action == Action::kFlatten ? ControlId::kOptAction1 : ControlId::kOptAction0;
    if (controls_.State(on).checked) return;  // already chosen: nothing changes

    if (action == Action::kExclude) {
        // Exclude takes the rectangle. When the polygon's corners cannot become one, the action
        // stays Flatten too, so that the options, the summary and the next line agree.
        if (CurrentShape() == Shape::kPolygon && !ChooseShape(Shape::kRectangular)) return;
        controls_.SetChecked(off, false);
        controls_.SetChecked(on, true);
        controls_.SetEnabled(ControlId::kOptArea1, false);
        controls_.SetEnabled(ControlId::kFrmExcludeType, true);
        for (int i = 0; i < kExclTypeCount; ++i) {
            controls_.SetChecked(ExclType(i), true);
            controls_.SetEnabled(ExclType(i), i == 0);
        }
        altitude_.SetUsable(false);
        controls_.SetText(ControlId::kLblAction, "Exclude");
    } else {
        controls_.SetChecked(off, false);
        controls_.SetChecked(on, true);
        controls_.SetEnabled(ControlId::kOptArea1, true);
        controls_.SetEnabled(ControlId::kFrmExcludeType, false);
        for (int i = 0; i < kExclTypeCount; ++i) {
            controls_.SetChecked(ExclType(i), true);
            controls_.SetEnabled(ExclType(i), false);
        }
        altitude_.SetUsable(true);
        controls_.SetText(ControlId::kLblAction, "Flatten");
    }
}

bool CornerCapture::ChooseShape(Shape shape) {
    const ControlId on = shape == Shape::kRectangular ? ControlId::kOptArea0 : ControlId::kOptArea1;
    const ControlId off = shape == Shape::kRectangular ? ControlId::kOptArea1 : ControlId::kOptArea0;
    if (controls_.State(on).checked) return true;
    if (shape == Shape::kRectangular && !ToRectangular()) {
        // Refused: the selection stays on the polygon, which the panel still shows, so that the
        // line builder never takes the rectangular form of corners it has not checked.
        return false;
    }
    controls_.SetChecked(off, false);
    controls_.SetChecked(on, true);
    if (shape == Shape::kPolygon) {
        ShowPolygonCorners(true);
        controls_.SetText(ControlId::kLblArea, "Polygonal");
    }
    return true;
}

bool CornerCapture::ToRectangular() {
    const CornerControls& nw = CornerRow(Corner::kNW);
    const CornerControls& se = CornerRow(Corner::kSE);
    auto key = [&](ControlId value) { return CoordinateKey(Value(value)); };
    if (Captured(nw.latShown) && Captured(se.latShown) && !(key(se.latValue) < key(nw.latValue))) {
        dialogs_.Notify("SE Too North", kNoticeTitle);
        return false;
    }
    if (Captured(nw.lonShown) && Captured(se.lonShown) && !(key(se.lonValue) > key(nw.lonValue))) {
        dialogs_.Notify("SE Too West", kNoticeTitle);
        return false;
    }
    ShowPolygonCorners(false);
    controls_.SetText(ControlId::kLblArea, "Rectangular");
    return true;
}

// NE and SW exist only in the four-sided shape: their buttons and both texts of their read-outs
// are enabled with it, and the buttons and shown texts appear with it. Their values are kept.
void CornerCapture::ShowPolygonCorners(bool shown) {
    for (Corner c : {Corner::kNE, Corner::kSW}) {
        const CornerControls& row = CornerRow(c);
        controls_.SetEnabled(row.button, shown);
        controls_.SetVisible(row.button, shown);
        for (ControlId t : {row.latShown, row.latValue, row.lonShown, row.lonValue}) controls_.SetEnabled(t, shown);
        controls_.SetVisible(row.latShown, shown);
        controls_.SetVisible(row.lonShown, shown);
    }
}

void CornerCapture::ClickExclType(int index) {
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
