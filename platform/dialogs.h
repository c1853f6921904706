// Modal message boxes as the editor's logic uses them. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The button of a question that Enter takes while the user has not moved on: Yes, or No for the
// questions whose Yes throws the user's work away.
enum class Preset : uint8_t { kYes, kNo };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A question with Yes and No and no icon. True when the user answered Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view title, Preset preset) = 0;
    bool AskYesNo(std::string_view text, std::string_view title) { return AskYesNo(text, title, Preset::kYes); }
    // A notice with the information icon and OK.
    virtual void Notify(std::string_view text, std::string_view title) = 0;
};

}  // namespace platform
