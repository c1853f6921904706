// Questions are Yes/No boxes without an icon; notices carry the information icon and OK.
#include "platform/dialogs_win32.h"

#include <windows.h>

#include "platform/wide_text_win32.h"

namespace platform {

bool Win32Dialogs::AskYesNo(std::string_view text, std::string_view title, Preset preset) {
    const std::wstring wideText = Widen(text);
    const std::wstring wideTitle = Widen(title);
    const UINT button = preset == Preset::kNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    return MessageBoxW(owner_, wideText.c_str(), wideTitle.c_str(), MB_YESNO | button) == IDYES;
}

void Win32Dialogs::Notify(std::string_view text, std::string_view title) {
    const std::wstring wideText = Widen(text);
    const std::wstring wideTitle = Widen(title);
    MessageBoxW(owner_, wideText.c_str(), wideTitle.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace platform
