// Drives a running Vornalk.exe from another process: its main window and controls by their fixed
// IDs and the area table's list view read through the list view's messages
// with buffers in the editor's own memory (a list view answers only into its process).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/window/main_window_controls.h"
#include "tests/wine/common/wine_test_win32.h"

namespace winetest {

// Memory in another process, freed at the end of the scope.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD pid, size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)), size_(size) {
        if (process_.Get())
            at_ = VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (at_) VirtualFreeEx(process_.Get(), at_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Ok() const { return at_ != nullptr; }
    void* At(size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
    bool Write(const void* data, size_t n, size_t offset = 0) const {
        SIZE_T done = 0;
        return at_ && offset + n <= size_ && WriteProcessMemory(process_.Get(), At(offset), data, n, &done) &&
               done == n;
    }
    bool Read(void* out, size_t n, size_t offset = 0) const {
        SIZE_T done = 0;
        return at_ && offset + n <= size_ && ReadProcessMemory(process_.Get(), At(offset), out, n, &done) && done == n;
    }

private:
    OwnedHandle process_;
    size_t size_;
    void* at_ = nullptr;
};

// A message sent with a time-out, so that a window waiting in a message box does not hang the test.
inline LRESULT SendWithin(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD ms = 5000) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, ms, &result)) return -1;
    return LRESULT(result);
}

// A list view of another process.
class RemoteListView {
public:
    RemoteListView(HWND list, DWORD pid) : list_(list), pid_(pid) {}

    int Count() const { return int(SendWithin(list_, LVM_GETITEMCOUNT, 0, 0)); }
    int Columns() const {
        HWND header = reinterpret_cast<HWND>(SendWithin(list_, LVM_GETHEADER, 0, 0));
        return header ? int(SendWithin(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    }
    int ColumnWidth(int column) const { return int(SendWithin(list_, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)); }
    UINT State(int item, UINT mask) const { return UINT(SendWithin(list_, LVM_GETITEMSTATE, WPARAM(item), mask)); }
    int Selected() const { return int(SendWithin(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }

    std::wstring Text(int item, int column) const {
        constexpr size_t kChars = 4096;
        RemoteBuffer mem(pid_, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
        LVITEMW lv{};
        lv.iSubItem = column;
        lv.cchTextMax = int(kChars);
        lv.pszText = static_cast<wchar_t*>(mem.At(sizeof(LVITEMW)));
        if (!mem.Write(&lv, sizeof lv)) return L"<no memory>";
        const LRESULT n = SendWithin(list_, LVM_GETITEMTEXTW, WPARAM(item), reinterpret_cast<LPARAM>(mem.At()));
        if (n <= 0) return {};
        std::wstring text(size_t(n), L'\0');
        mem.Read(text.data(), size_t(n) * sizeof(wchar_t), sizeof(LVITEMW));
        return text;
    }
    std::vector<std::wstring> Column(int column) const {
        std::vector<std::wstring> out;
        for (int i = 0, n = Count(); i < n; ++i) out.push_back(Text(i, column));
        return out;
    }
    // The item's rectangle on the screen (its bounds across every column).
    RECT ItemRect(int item) const {
        RemoteBuffer mem(pid_, sizeof(RECT));
        RECT r{};
        r.left = LVIR_BOUNDS;
        mem.Write(&r, sizeof r);
        SendWithin(list_, LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(mem.At()));
        mem.Read(&r, sizeof r);
        MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The text of the list view's own tool tip (the tool that is the list view itself).
    std::wstring ToolTip(HWND toolTip, HWND owner) const {
        constexpr size_t kChars = 1024;
        RemoteBuffer mem(pid_, sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(list_);
        tool.lpszText = static_cast<wchar_t*>(mem.At(sizeof(TTTOOLINFOW)));
        std::vector<wchar_t> zeros(kChars, L'\0');
        if (!mem.Write(&tool, sizeof tool) || !mem.Write(zeros.data(), kChars * sizeof(wchar_t), sizeof(TTTOOLINFOW)))
            return L"<no memory>";
        SendWithin(toolTip, TTM_GETTEXTW, WPARAM(kChars), reinterpret_cast<LPARAM>(mem.At()));
        std::vector<wchar_t> text(kChars, L'\0');
        mem.Read(text.data(), kChars * sizeof(wchar_t), sizeof(TTTOOLINFOW));
        return std::wstring(text.data());
    }

    HWND Hwnd() const { return list_; }

private:
    HWND list_;
    DWORD pid_;
};

}  // namespace winetest
