#include "editor/form/area_list_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "editor/form/form_layout.h"
#include "editor/form/tool_tips_win32.h"
#include "platform/wide_text_win32.h"

namespace form {
namespace {

bool IsHeaderCode(UINT code, UINT a, UINT w) { return code == a || code == w; }

// The signed coordinates packed in a mouse message's LPARAM or in GetMessagePos's answer.
POINT PointOf(LPARAM packed) {
    const auto bits = static_cast<DWORD>(packed);
    return {static_cast<short>(LOWORD(bits)), static_cast<short>(HIWORD(bits))};
}

}  // namespace

AreaListView::AreaListView(const platform::CodePage& codePage, Dispatch dispatch)
    : codePage_(codePage), dispatch_(std::move(dispatch)) {}

AreaListView::~AreaListView() { Detach(); }

// The list view's messages pass through ListProc, put in front of the list view's procedure
// directly rather than with SetWindowSubclass: under Wine a subclass of the common controls looks
// its data up in the window's properties, a call to the Wine server, once for every message and
// again for every DefSubclassProc, which made the thousands of messages that fill the table take a
// second. For the same reason the tool tip does not subclass the list view (TTF_SUBCLASS): ListProc
// relays the mouse messages to it.
void AreaListView::Attach(HWND list, int dpi) {
    Detach();
    list_ = list;
    dpi_ = dpi;
    if (!list_) return;
    id_ = ControlId(GetDlgCtrlID(list_));
    SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AreaListView::ListProc)));
    toolTip_ = nullptr;  // made after the start, or when the pointer first comes over the list view
    // An owner-data list view keeps only selection and focus: the drop highlight is asked for.
    SendMessageW(list_, LVM_SETCALLBACKMASK, LVIS_DROPHILITED, 0);
}

std::wstring AreaListView::Shown(std::string_view bytes) const { return platform::Widen(codePage_.ToUtf8(bytes)); }

const scenery::AreaRow* AreaListView::RowOfItem(int item, size_t* row) const {
    if (!table_ || item < 0 || size_t(item) >= table_->Order().size()) return nullptr;
    const size_t index = table_->Order()[size_t(item)];
    if (index >= table_->Rows().size()) return nullptr;
    if (row) *row = index;
    return &table_->Rows()[index];
}

// What the list view asks of an item: its text in a column, its row index, its drop highlight.
void AreaListView::AnswerItem(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    size_t row = 0;
    const scenery::AreaRow* area = RowOfItem(item.iItem, &row);
    if (item.mask & LVIF_TEXT && item.pszText && item.cchTextMax > 0) {
        item.pszText[0] = L'\0';
        if (area && item.iSubItem >= 0 && size_t(item.iSubItem) < scenery::kColumnCount) {
            const std::wstring text = Shown(area->values[size_t(item.iSubItem)]);
            const size_t n = std::min(text.size(), size_t(item.cchTextMax) - 1);
            text.copy(item.pszText, n);
            item.pszText[n] = L'\0';
        }
    }
    if (item.mask & LVIF_PARAM) item.lParam = area ? LPARAM(row) : 0;
    if (item.mask & LVIF_STATE) {
        const bool lit = area && table_->DropHighlight() == row;
        item.state = (item.state & ~UINT(LVIS_DROPHILITED)) | (lit ? LVIS_DROPHILITED : 0);
    }
}

// The list view's search by text (a typed first letter, LVM_FINDITEM): the first item from the
// start, wrapping when asked, whose title begins with the text, or equals it, without regard to case.
int AreaListView::FindItem(const NMLVFINDITEMW& find) const {
    const LVFINDINFOW& what = find.lvfi;
    if (!table_ || !(what.flags & (LVFI_STRING | LVFI_PARTIAL)) || !what.psz) return -1;
    const int count = int(table_->Order().size());
    if (count == 0) return -1;
    std::wstring wanted = what.psz;
    CharUpperBuffW(wanted.data(), DWORD(wanted.size()));
    const bool partial = (what.flags & LVFI_PARTIAL) != 0;
    int start = find.iStart < 0 || find.iStart >= count ? 0 : find.iStart;
    for (int step = 0; step < count; ++step) {
        const int item = start + step;
        if (item >= count && !(what.flags & LVFI_WRAP)) break;
        const scenery::AreaRow* area = RowOfItem(item % count);
        if (!area) continue;
        std::wstring title = Shown(area->Title());
        if (partial && title.size() > wanted.size()) title.resize(wanted.size());
        CharUpperBuffW(title.data(), DWORD(title.size()));
        if (title == wanted) return item % count;
    }
    return -1;
}

void AreaListView::ShowTable(const scenery::AreaTable& table) {
    if (!list_) return;
    table_ = &table;
    updating_ = true;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    while (SendMessageW(list_, LVM_DELETECOLUMN, 0, 0)) {
    }
    itemOf_.assign(table.Rows().size(), -1);
    drawnLit_ = -1;  // every item is drawn again
    int count = 0;
    if (table.HasColumns()) {
        for (const scenery::Column& c : scenery::kColumns) {
            std::wstring header = platform::Widen(c.header);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
            column.fmt = c.align == scenery::Align::kRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
            column.cx = TwipsToPixels(c.widthTwips, dpi_);
            column.pszText = header.data();
            column.iSubItem = c.pos;
            SendMessageW(list_, LVM_INSERTCOLUMNW, WPARAM(c.pos), reinterpret_cast<LPARAM>(&column));
            hidden_[size_t(c.pos)] = c.widthTwips == 0;
        }
        // The first column of a report view is always left-aligned; the rows go in the order shown.
        for (size_t row : table.Order())
            if (row < itemOf_.size()) itemOf_[row] = count++;
    }
    // The list view lays its scroll bars out again at every setting of the count: only when the
    // count it has is another.
    if (count != int(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)))
        SendMessageW(list_, LVM_SETITEMCOUNT, WPARAM(count), 0);
    // A table without columns shows no header: an emptied header control may go on showing
    // the removed columns (Wine's does not paint without items).
    const LONG_PTR style = GetWindowLongPtrW(list_, GWL_STYLE);
    const LONG_PTR wanted = table.HasColumns() ? style & ~LONG_PTR(LVS_NOCOLUMNHEADER) : style | LVS_NOCOLUMNHEADER;
    if (wanted != style) SetWindowLongPtrW(list_, GWL_STYLE, wanted);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    updating_ = false;
    Resync();
}

void AreaListView::ShowSelection(const scenery::AreaTable& table) {
    table_ = &table;
    Resync();
}

void AreaListView::Resync() {
    if (!list_ || !table_) return;
    updating_ = true;
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED;
    SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
    const auto itemOf = [&](std::optional<size_t> row) { return row && *row < itemOf_.size() ? itemOf_[*row] : -1; };
    const int selected = itemOf(table_->Selected());
    if (selected >= 0) {
        LVITEMW state{};
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(selected), reinterpret_cast<LPARAM>(&state));
        SendMessageW(list_, LVM_ENSUREVISIBLE, WPARAM(selected), FALSE);
    }
    // The drop highlight is the table's, asked for by the list view: the items that show it, or
    // showed it, are drawn again.
    const int lit = itemOf(table_->DropHighlight());
    if (lit != drawnLit_) {
        if (drawnLit_ >= 0) SendMessageW(list_, LVM_REDRAWITEMS, WPARAM(drawnLit_), LPARAM(drawnLit_));
        if (lit >= 0) SendMessageW(list_, LVM_REDRAWITEMS, WPARAM(lit), LPARAM(lit));
        drawnLit_ = lit;
    }
    updating_ = false;
}

void AreaListView::ShowRow(const scenery::AreaTable& table, size_t row) {
    table_ = &table;
    if (!list_ || row >= itemOf_.size() || itemOf_[row] < 0) return;
    // Its texts come from the table as it is drawn again, its change mark in the font of the row.
    SendMessageW(list_, LVM_REDRAWITEMS, WPARAM(itemOf_[row]), LPARAM(itemOf_[row]));
}

// The tool tip of the list view: a top-level window, which under Wine costs about a millisecond
// to make, so it is made after the window's start (or when the pointer first comes over the list
// view, if that is sooner) rather than with the list view.
HWND AreaListView::ToolTip() {
    if (toolTip_ || !list_) return toolTip_;
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(list_), nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(list_, GWLP_HINSTANCE)), nullptr);
    if (!toolTip_) return nullptr;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = GetParent(list_);
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = tipText_.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return toolTip_;
}

void AreaListView::ShowToolTip(std::string_view title) {
    tipText_ = Shown(title);
    if (!toolTip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetParent(list_);
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = tipText_.data();
    SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

int AreaListView::RowAt(POINT client) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int item = int(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item < 0 || !(hit.flags & LVHT_ONITEM)) return -1;
    size_t row = 0;
    return RowOfItem(item, &row) ? int(row) : -1;
}

bool AreaListView::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != list_) return false;
    result = 0;
    if (header.code == NM_CUSTOMDRAW) {
        // The notification's own structure, which the list view lends for the drawing.
        result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        return true;
    }
    // The items' texts, row index and drop highlight, and the search by text, from the table.
    if (header.code == LVN_GETDISPINFOW) {
        AnswerItem(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return true;
    }
    if (header.code == LVN_ODFINDITEMW) {
        result = FindItem(reinterpret_cast<const NMLVFINDITEMW&>(header));
        return true;
    }
    if (header.code == LVN_ODCACHEHINT) return true;
    if (updating_) return true;
    switch (header.code) {
        case NM_CLICK: {
            POINT pt = PointOf(LPARAM(GetMessagePos()));
            ScreenToClient(list_, &pt);
            dispatch_(Event::Click(id_, RowAt(pt)));
            Resync();
            return true;
        }
        case NM_SETFOCUS:
            dispatch_(Event::Focus(id_));
            return true;
        case LVN_ITEMCHANGED: {
            // A row selected by the keyboard (or by the press of a click) is a click on that row.
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (change.iItem < 0 || !(change.uChanged & LVIF_STATE) || !(change.uNewState & LVIS_SELECTED) ||
                (change.uOldState & LVIS_SELECTED))
                return true;
            size_t row = 0;
            if (!RowOfItem(change.iItem, &row)) return true;
            dispatch_(Event::Click(id_, int(row)));
            Resync();
            return true;
        }
        default:
            return false;
    }
}

// Item i of the list view shows the table's row Order()[i], the order the rows were put in.
bool AreaListView::ItemChanged(DWORD_PTR item) const {
    if (!table_ || item >= table_->Order().size()) return false;
    const size_t row = table_->Order()[item];
    return row < table_->Rows().size() && table_->Rows()[row].Modified() == scenery::kYes;
}

HFONT AreaListView::BoldFont() {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
    if (bold_ && font == boldFrom_) return bold_.Get();
    LOGFONTW shape{};
    if (!GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT), sizeof shape, &shape))
        return nullptr;
    shape.lfWeight = FW_BOLD;
    bold_.Reset(CreateFontIndirectW(&shape));
    boldFrom_ = font;
    return bold_.Get();
}

// Each item asks before it is drawn; a changed row's text is drawn in the bold font.
LRESULT AreaListView::CustomDraw(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            if (!ItemChanged(draw.nmcd.dwItemSpec)) return CDRF_DODEFAULT;
            if (HFONT bold = BoldFont()) {
                SelectObject(draw.nmcd.hdc, bold);
                return CDRF_NEWFONT;
            }
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
    }
}

// A width-0 column is hidden: its divider cannot be dragged or double-clicked open, nor its width
// changed by any other way than the program's own.
bool AreaListView::HeaderChangeRefused(const NMHDR& header) const {
    const auto& change = reinterpret_cast<const NMHEADERW&>(header);
    const bool hidden = change.iItem >= 0 && size_t(change.iItem) < scenery::kColumnCount && hidden_[change.iItem];
    if (!hidden || updating_) return false;
    if (IsHeaderCode(header.code, HDN_BEGINTRACKA, HDN_BEGINTRACKW) ||
        IsHeaderCode(header.code, HDN_DIVIDERDBLCLICKA, HDN_DIVIDERDBLCLICKW) ||
        IsHeaderCode(header.code, HDN_TRACKA, HDN_TRACKW))
        return true;
    if (IsHeaderCode(header.code, HDN_ITEMCHANGINGA, HDN_ITEMCHANGINGW))
        return change.pitem && (change.pitem->mask & HDI_WIDTH) && change.pitem->cxy != 0;
    return false;
}

// Puts the list view's own procedure back, when ours is still the one in front.
void AreaListView::Detach() {
    if (!list_ || !listProc_) return;
    if (IsWindow(list_) &&
        GetWindowLongPtrW(list_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AreaListView::ListProc)) {
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
        SetWindowLongPtrW(list_, GWLP_USERDATA, 0);
    }
    list_ = nullptr;
    listProc_ = nullptr;
}

LRESULT CALLBACK AreaListView::ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<AreaListView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->list_ != hwnd || !self->listProc_) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        const WNDPROC own = self->listProc_;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->list_ = nullptr;
        self->listProc_ = nullptr;
        return CallWindowProcW(own, hwnd, msg, wParam, lParam);
    }
    return self->HandleList(msg, wParam, lParam);
}

LRESULT AreaListView::HandleList(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND list = list_;
    const WNDPROC own = listProc_;
    if (msg == WM_NOTIFY && HeaderChangeRefused(*reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
    if (IsToolTipMouseMessage(msg)) {
        const POINT screen = PointOf(LPARAM(GetMessagePos()));
        RelayToToolTip(ToolTip(), MSG{list, msg, wParam, lParam, DWORD(GetMessageTime()), screen});
    }
    if (msg == WM_MOUSEMOVE) {
        const int row = RowAt(PointOf(lParam));
        if (row != pointerRow_) {
            pointerRow_ = row;
            dispatch_(Event{EventKind::kMouseMove, id_, kNoControl, DragState::kOver, row});
        }
    }
    return CallWindowProcW(own, list, msg, wParam, lParam);
}

}  // namespace form
