// The description of a window's controls as data: one row per control with its kind, place in
// twips, caption, tool tip, font, alignment, start states and the behaviour columns that the form
// host acts on. Any window of the program is a table of these rows.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "editor/form/control_id.h"

namespace form {

enum class ControlKind : uint8_t {
    kButton,         // push button with a caption
    kPictureButton,  // push button that shows a small drawn picture instead of a caption
    kOption,         // option button of a group; the first of each group starts the group
    kCheck,          // check box
    kFrame,          // frame (group box) that encloses and disables other controls
    kLabel,          // static text
    kEdit,           // single-line text box
    kListView,       // report-view list
};

enum class Align : uint8_t { kLeft, kCenter, kRight };

// What a control does with the mouse beyond what its kind does by itself.
enum class Mouse : uint8_t {
    kNone,
    kClickOnRelease,  // a release of the left button is a click (a text box that acts when clicked)
    kClickOnPress,    // a press of the left button is a click, a double press a double-click
    kDragSource,      // presses, releases and moves of every button are events; Space and Enter its click
};

// A small number that a program gives, through an enum of its own (uint8_t based), to each of
// its pictures or fonts; the Tag keeps the two kinds apart.
template <typename E>
concept ByteEnum = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, uint8_t>;

template <typename Tag>
class ByteId {
public:
    constexpr ByteId() = default;
    template <ByteEnum E>
    constexpr ByteId(E id) : value_(static_cast<uint8_t>(id)) {}  // NOLINT: a program's enum values are ids

    constexpr uint8_t Value() const { return value_; }
    constexpr size_t Index() const { return value_; }
    // Back to the program's own enum, where its drawing or its logic needs the name.
    template <ByteEnum E>
    constexpr explicit operator E() const {
        return static_cast<E>(value_);
    }
    friend constexpr bool operator==(ByteId, ByteId) = default;

private:
    uint8_t value_ = 0;
};

// The picture a picture button draws in place of a caption. A program numbers its pictures 1, 2,
// ... (0 for none); the window that shows them draws them (form_win32.h's Form::DrawPicture).
using PictureId = ByteId<struct PictureTag>;
inline constexpr PictureId kNoPicture{};

// A font of the program's windows. A program numbers its fonts 0, 1, 2, ... and describes them in
// a table of FontSpecs, row i for font i, from which the form creates them (fonts_win32.h).
using FontId = ByteId<struct FontTag>;

struct FontSpec {
    FontId id;
    std::string_view face;  // as designed
    int hundredthsOfPoint;  // 975 for 9.75 pt
    bool bold;
    bool italic;
    bool fixedPitch;  // a typewriter face: where the face is missing, another fixed-pitch one stands in
    // Installed faces to try in order where the designed face is missing (none: the system's font
    // mapper picks one for the designed name); a stand-in is drawn bold.
    std::array<std::wstring_view, 3> standIns{};
};

// Row i of a font table describes font i.
constexpr bool FontsInOrder(std::span<const FontSpec> fonts) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].id.Index() != i) return false;
    return true;
}

struct TwipRect {
    int left, top, width, height;
    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    constexpr bool Contains(const TwipRect& r) const {
        return r.left >= left && r.top >= top && r.Right() <= Right() && r.Bottom() <= Bottom();
    }
};

// How a control starts (the window's logic changes these states afterwards), and its looks.
enum StartFlags : uint8_t {
    kNone = 0,
    kLocked = 1,          // read-only text box
    kHidden = 2,          // not shown
    kDisabled = 4,        // greyed
    kNeverShown = 8,      // a value text: holds a value for the logic and is never shown
    kBlueText = 16,       // a label in the dark blue of the corner lines
    kLinePointer = 32,    // shows the scenery line's mouse pointer
    kDefaultButton = 64,  // Enter clicks it
    kCancelButton = 128,  // Escape clicks it
};

inline constexpr ControlId kNoFrame = ControlId(0);

struct ControlLayout {
    ControlId id;
    ControlKind kind;
    TwipRect rect;             // client-area coordinates, twips
    std::string_view caption;  // UTF-8; the initial text of a text box
    std::string_view toolTip;  // UTF-8; empty: none
    FontId font;
    Align align;
    uint8_t flags;    // StartFlags
    ControlId frame;  // the frame that holds (and disables) the control, kNoFrame when none
    Mouse mouse = Mouse::kNone;
    bool dropTarget = false;  // a drag over it is an event on it, and so are Ctrl+V and Shift+Insert
    PictureId picture = kNoPicture;
};

// Short names for the columns' types in layout tables: a window's layout says
// `using namespace form::row_names;` in its own namespace, beside its `C` for its control ids and
// its `F` for the program's fonts and `P` for its pictures.
namespace row_names {
using K = ControlKind;
using A = Align;
using M = Mouse;
}  // namespace row_names

// A table of rows is well formed when its ids rise strictly (rows are found by id), every control
// lies inside `client` and inside the frame it names, and the behaviour columns fit the kinds.
template <size_t N>
constexpr const ControlLayout* FindRow(const ControlLayout (&rows)[N], ControlId id) {
    for (const ControlLayout& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

// An option starts a group unless it follows an option of the same frame; every other control
// starts its own group, so that arrow keys move only within an option group.
constexpr bool StartsGroup(std::span<const ControlLayout> rows, size_t i) {
    const ControlLayout& row = rows[i];
    return row.kind != ControlKind::kOption || i == 0 || rows[i - 1].kind != ControlKind::kOption ||
           rows[i - 1].frame != row.frame;
}

template <size_t N>
constexpr bool RowsWellFormed(const ControlLayout (&rows)[N], const TwipRect& client) {
    for (size_t i = 0; i < N; ++i) {
        const ControlLayout& row = rows[i];
        if (i > 0 && uint16_t(row.id) <= uint16_t(rows[i - 1].id)) return false;
        if (row.rect.width <= 0 || row.rect.height <= 0 || !client.Contains(row.rect)) return false;
        if (row.frame != kNoFrame) {
            const ControlLayout* frame = FindRow(rows, row.frame);
            if (!frame || frame->kind != ControlKind::kFrame || !frame->rect.Contains(row.rect)) return false;
        }
        if ((row.kind == ControlKind::kPictureButton) != (row.picture != kNoPicture)) return false;
        if (row.mouse == Mouse::kDragSource && row.kind != ControlKind::kButton) return false;
        if ((row.mouse == Mouse::kClickOnPress || row.mouse == Mouse::kClickOnRelease) &&
            row.kind != ControlKind::kEdit)
            return false;
        if (row.dropTarget && row.kind == ControlKind::kFrame) return false;
    }
    return true;
}

struct TwipPoint {
    int x, y;
    bool operator==(const TwipPoint&) const = default;
};
constexpr TwipPoint Centre(const TwipRect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

// Twips to device pixels at a given number of pixels per logical inch, rounded to nearest.
constexpr int TwipsToPixels(int twips, int dpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}
constexpr int PixelsToTwips(int pixels, int dpi) {
    const long long scaled = static_cast<long long>(pixels) * 1440;
    return dpi <= 0 ? 0 : static_cast<int>(scaled >= 0 ? (scaled + dpi / 2) / dpi : -((-scaled + dpi / 2) / dpi));
}

// The side of a rectangle (a control of the owner) on which a dialog opens: left or right of it
// with the tops in line, above or below it with the left edges in line.
enum class Side : uint8_t { kLeft, kRight, kAbove, kBelow };

// The outer top left of a window `width` x `height` twips large that opens beside `anchor`.
constexpr TwipPoint Beside(const TwipRect& anchor, int width, int height, Side side) {
    if (side == Side::kLeft) return {anchor.left - width, anchor.top};
    if (side == Side::kRight) return {anchor.Right(), anchor.top};
    if (side == Side::kAbove) return {anchor.left, anchor.top - height};
    return {anchor.left, anchor.Bottom()};
}
static_assert(Beside({1000, 500, 300, 200}, 100, 50, Side::kRight) == TwipPoint{1300, 500});
static_assert(Beside({1000, 500, 300, 200}, 100, 50, Side::kAbove) == TwipPoint{1000, 450});
static_assert(Beside({1000, 500, 300, 200}, 100, 50, Side::kBelow) == TwipPoint{1000, 700});

// Where a control counts as standing on the screen when a dialog opens beside it: the owner's
// outer top left plus the control's place in the owner's client area (its layout row), as the
// window was designed. Counted from the control's own place on the screen instead, the dialog
// would move by the owner's caption and border.
constexpr TwipRect AnchorPlace(TwipPoint ownerOuter, const TwipRect& inClient) {
    return {ownerOuter.x + inClient.left, ownerOuter.y + inClient.top, inClient.width, inClient.height};
}
static_assert(Beside(AnchorPlace({1500, 900}, {10440, 4320, 3735, 255}), 1815, 1095, Side::kLeft) ==
              TwipPoint{1500 + 10440 - 1815, 900 + 4320});

// A small window owned by another (form_win32.h's Dialog): its layout and fonts, its window class and
// caption, its outer size, the control that has the focus when it opens and the side of its
// anchor where it opens. Enter and Escape click the rows flagged kDefaultButton and kCancelButton.
struct DialogSpec {
    std::span<const ControlLayout> layout;
    std::span<const FontSpec> fonts;  // the program's font table, which the layout's font column names
    const wchar_t* className;
    const wchar_t* caption;
    int widthTwips;   // outer width
    int heightTwips;  // outer height
    ControlId focus;
    Side side = Side::kLeft;
};

// The left edge for a window that grows to `width` pixels from `left`, keeping it inside a work
// area from `areaLeft` to `areaRight`: moved left as far as its right edge needs, never right, and
// never past the area's left edge (a window wider than the area keeps its left edge there).
constexpr int LeftWithinArea(int left, int width, int areaLeft, int areaRight) {
    if (left + width <= areaRight) return left;
    const int moved = areaRight - width < areaLeft ? areaLeft : areaRight - width;
    return moved < left ? moved : left;
}
static_assert(LeftWithinArea(100, 977, 0, 1280) == 100);
static_assert(LeftWithinArea(600, 977, 0, 1280) == 303);
static_assert(LeftWithinArea(600, 1465, 0, 1280) == 0);
static_assert(LeftWithinArea(-50, 1465, 0, 1280) == -50);
static_assert(LeftWithinArea(1500, 977, 1280, 2560) == 1500);
static_assert(LeftWithinArea(2000, 977, 1280, 2560) == 1583);

}  // namespace form
