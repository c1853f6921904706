// Modal message boxes as the editor's logic uses them. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A question with Yes and No and no icon. True when the user answered Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
    // A notice with the information icon and OK.
    virtual void Notify(std::string_view text, std::string_view title) = 0;
};

}  // namespace platform
