// The area table (lstScenCFG of the main window) in a report-view list view on Win32. Shows the
// table's columns at their widths (a width-0 column stays hidden: the user cannot drag it open),
// its rows in the order shown with each item carrying its row's index, the selected row, the drop
// highlight and the tool tip; and turns the list view's clicks, keyboard selection, focus and
// pointer moves into events naming the row by its index. The list view holds no items of its own
// (owner data): it asks for the texts, row index and drop highlight of the items it shows or is
// asked about, and this answers them from the table, so that a load costs the rows on the screen
// and not the thousands in the file; its item count is set only when it changes. A changed row (Modified "YES", a
// column that stays hidden) is drawn in bold, through the list view's custom draw, which works for a list view that
// holds its items and for one that asks for them alike.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form/event.h"
#include "editor/scenery/area_table.h"
#include "platform/code_page.h"
#include "platform/handle_win32.h"

namespace form {

class AreaListView {
public:
    using Dispatch = std::function<void(const Event&)>;

    AreaListView(const platform::CodePage& codePage, Dispatch dispatch);
    ~AreaListView();
    AreaListView(const AreaListView&) = delete;
    AreaListView& operator=(const AreaListView&) = delete;

    // The list view of the form (its parent is `form`) at the form's resolution; its events name
    // it by its control id.
    void Attach(HWND list, int dpi);

    void ShowTable(const scenery::AreaTable& table);
    void ShowSelection(const scenery::AreaTable& table);
    void ShowRow(const scenery::AreaTable& table, size_t row);
    void ShowToolTip(std::string_view title);
    // Makes the list view's tool tip, if the pointer has not needed it yet (after the start).
    void MakeToolTip() { ToolTip(); }

    // A WM_NOTIFY of the form from the list view; true when it was taken.
    bool OnNotify(const NMHDR& header, LRESULT& result);

private:
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleList(UINT msg, WPARAM wParam, LPARAM lParam);
    void Detach();
    bool HeaderChangeRefused(const NMHDR& header) const;
    int RowAt(POINT client) const;  // the row index under a point of the list view, -1 for none
    std::wstring Shown(std::string_view bytes) const;
    const scenery::AreaRow* RowOfItem(int item, size_t* row = nullptr) const;  // the row an item shows
    void AnswerItem(NMLVDISPINFOW& info) const;
    int FindItem(const NMLVFINDITEMW& find) const;
    void Resync();  // the selection and drop highlight as the table has them
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);
    bool ItemChanged(DWORD_PTR item) const;  // the row that list view item shows is marked "YES"
    HFONT BoldFont();                        // the list view's font in bold, made when first needed
    HWND ToolTip();                          // the list view's tool tip, made when first asked for

    const platform::CodePage& codePage_;
    Dispatch dispatch_;
    HWND list_ = nullptr;
    ControlId id_;
    WNDPROC listProc_ = nullptr;  // the list view's own procedure, under ours
    HWND toolTip_ = nullptr;
    int dpi_ = 96;
    std::wstring tipText_;
    const scenery::AreaTable* table_ = nullptr;  // as last shown
    std::vector<int> itemOf_;                    // list view item of each row
    int drawnLit_ = -1;                          // the item last drawn with the drop highlight
    bool hidden_[scenery::kColumnCount] = {};    // width-0 columns
    bool updating_ = false;  // changes the program makes raise notifications that are not the user's
    int pointerRow_ = -1;
    platform::Font bold_;       // the bold of boldFrom_
    HFONT boldFrom_ = nullptr;  // the list view's font when bold_ was made
};

}  // namespace form
