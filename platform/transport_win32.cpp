// Win32 side of the request transport: thin calls, a guard per mapping handle and per view.
#include "platform/transport_win32.h"

#include <windows.h>

#include "platform/handle_win32.h"

namespace platform {
namespace {

class Win32View final : public SharedView {
public:
    Win32View(void* address, size_t size) : view_(address), size_(size) {}
    std::span<uint8_t> Bytes() override { return {static_cast<uint8_t*>(view_.Get()), size_}; }

private:
    MappedView view_;
    size_t size_;
};

class Win32Mapping final : public SharedMapping {
public:
    Win32Mapping(HANDLE handle, uint32_t size) : handle_(handle), size_(size) {}

    std::unique_ptr<SharedView> MapWritable() override {
        // Length 0 maps the whole block; its size is the one the block was created with.
        void* address = MapViewOfFile(handle_.Get(), FILE_MAP_WRITE, 0, 0, 0);
        if (address == nullptr) return nullptr;
        return std::make_unique<Win32View>(address, size_);
    }

private:
    KernelHandle handle_;
    uint32_t size_;
};

}  // namespace

WindowRef Win32Transport::FindWindowByClass(const std::string& className) {
    return reinterpret_cast<WindowRef>(FindWindowExA(nullptr, nullptr, className.c_str(), nullptr));
}

WindowRef Win32Transport::FindWindowByTitle(const std::string& title) {
    return reinterpret_cast<WindowRef>(FindWindowExA(nullptr, nullptr, nullptr, title.c_str()));
}

uint32_t Win32Transport::RegisterMessage(const std::string& name) { return RegisterWindowMessageA(name.c_str()); }

uint16_t Win32Transport::AddGlobalAtom(const std::string& name) { return GlobalAddAtomA(name.c_str()); }

void Win32Transport::DeleteGlobalAtom(uint16_t atom) { GlobalDeleteAtom(atom); }

CreatedMapping Win32Transport::CreateSharedBlock(const std::string& name, uint32_t size) {
    CreatedMapping created;
    HANDLE handle = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
    // Read at once: it tells an existing block of the same name from a new one.
    const DWORD error = GetLastError();
    if (handle == nullptr) return created;
    created.existed = error == ERROR_ALREADY_EXISTS;
    created.mapping = std::make_unique<Win32Mapping>(handle, size);
    return created;
}

SendOutcome Win32Transport::SendWithTimeout(WindowRef window, uint32_t message, uint32_t wParam, uint32_t lParam,
                                            uint32_t timeoutMs) {
    SendOutcome outcome;
    DWORD_PTR returned = 0;
    // wParam and lParam are 32 bits on the programs' platform; the casts only widen elsewhere.
    const LRESULT ok = SendMessageTimeoutA(reinterpret_cast<HWND>(window), message, WPARAM(wParam),
                                           LPARAM(int32_t(lParam)), SMTO_BLOCK, timeoutMs, &returned);
    outcome.delivered = ok != 0;
    outcome.returned = returned;
    return outcome;
}

void Win32Transport::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

uint32_t Win32Transport::LastError() { return GetLastError(); }

uint32_t Win32Transport::CurrentProcessId() { return GetCurrentProcessId(); }

Transport& SystemTransport() {
    static Win32Transport transport;
    return transport;
}

}  // namespace platform
