// Message boxes of the Windows API behind platform::Dialogs, owned by one window.
#pragma once

#include <windows.h>

#include "platform/dialogs.h"

namespace platform {

class Win32Dialogs final : public Dialogs {
public:
    // owner: the window the boxes are modal to (null: none until SetOwner).
    explicit Win32Dialogs(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    using Dialogs::AskYesNo;
    bool AskYesNo(std::string_view text, std::string_view title, Preset preset) override;
    void Notify(std::string_view text, std::string_view title) override;

private:
    HWND owner_;
};

}  // namespace platform
