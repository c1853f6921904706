// The system's ANSI code page (CP_ACP), as the profile functions and the simulators read files.
#pragma once

#include "platform/code_page.h"

namespace platform {

class Win32CodePage final : public CodePage {
public:
    std::string ToUtf8(std::string_view bytes) const override;
    std::string FromUtf8(std::string_view utf8) const override;
};

}  // namespace platform
