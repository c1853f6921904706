#include "editor/form/area_list_win32.h"

#include <commctrl.h>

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
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(list_), nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(list_, GWLP_HINSTANCE)), nullptr);
    if (!toolTip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = GetParent(list_);
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = tipText_.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring AreaListView::Shown(std::string_view bytes) const { return platform::Widen(codePage_.ToUtf8(bytes)); }

void AreaListView::SetItemText(int item, int column, std::string_view bytes) {
    std::wstring text = Shown(bytes);
    LVITEMW lv{};
    lv.iSubItem = column;
    lv.pszText = text.data();
    ToList(LVM_SETITEMTEXTW, WPARAM(item), reinterpret_cast<LPARAM>(&lv));
}

// A message of the list view's own, straight to its procedure (the window is this thread's): the
// thousands that fill the table then do not each pass through the system's dispatch and ListProc.
LRESULT AreaListView::ToList(UINT msg, WPARAM wParam, LPARAM lParam) {
    return listProc_ ? CallWindowProcW(listProc_, list_, msg, wParam, lParam)
                     : SendMessageW(list_, msg, wParam, lParam);
}

void AreaListView::ShowTable(const scenery::AreaTable& table) {
    if (!list_) return;
    table_ = &table;
    updating_ = true;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    while (SendMessageW(list_, LVM_DELETECOLUMN, 0, 0)) {
    }
    itemOf_.assign(table.Rows().size(), -1);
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
        int item = 0;
        for (size_t row : table.Order()) {
            const scenery::AreaRow& area = table.Rows()[row];
            std::wstring title = Shown(area.Title());
            LVITEMW lv{};
            lv.mask = LVIF_TEXT | LVIF_PARAM;
            lv.iItem = item;
            lv.pszText = title.data();
            lv.lParam = LPARAM(row);
            const int at = int(ToList(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lv)));
            if (at < 0) continue;
            itemOf_[row] = at;
            for (size_t column = 1; column < scenery::kColumnCount; ++column)
                if (!area.values[column].empty()) SetItemText(at, int(column), area.values[column]);
            ++item;
        }
    }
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
    const int lit = itemOf(table_->DropHighlight());
    if (lit >= 0) {
        LVITEMW state{};
        state.state = state.stateMask = LVIS_DROPHILITED;
        SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(lit), reinterpret_cast<LPARAM>(&state));
    }
    updating_ = false;
}

void AreaListView::ShowRow(const scenery::AreaTable& table, size_t row) {
    table_ = &table;
    if (!list_ || row >= itemOf_.size() || itemOf_[row] < 0) return;
    const scenery::AreaRow& area = table.Rows()[row];
    updating_ = true;
    for (size_t column = 0; column < scenery::kColumnCount; ++column)
        SetItemText(itemOf_[row], int(column), area.values[column]);
    updating_ = false;
    // Its change mark shows in the font of the whole row.
    SendMessageW(list_, LVM_REDRAWITEMS, WPARAM(itemOf_[row]), LPARAM(itemOf_[row]));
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
    LVITEMW lv{};
    lv.mask = LVIF_PARAM;
    lv.iItem = item;
    if (!SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lv))) return -1;
    return int(lv.lParam);
}

bool AreaListView::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != list_) return false;
    result = 0;
    if (header.code == NM_CUSTOMDRAW) {
        // The notification's own structure, which the list view lends for the drawing.
        result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        return true;
    }
    // Clearing the table needs no word about each row it removes.
    if (header.code == LVN_DELETEALLITEMS) {
        result = TRUE;
        return true;
    }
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
            dispatch_(Event::Click(id_, int(change.lParam)));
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
        RelayToToolTip(toolTip_, MSG{list, msg, wParam, lParam, DWORD(GetMessageTime()), screen});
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
