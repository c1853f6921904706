#include "platform/code_page_win32.h"

#include <windows.h>

#include <climits>

#include "platform/wide_text_win32.h"

namespace platform {

std::string Win32CodePage::ToUtf8(std::string_view bytes) const {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), wide.data(), n);
    return Narrow(wide);
}

std::string Win32CodePage::FromUtf8(std::string_view utf8) const {
    const std::wstring wide = Widen(utf8);
    if (wide.empty() || wide.size() > size_t(INT_MAX)) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace platform
