// Recording message boxes for tests.
#include "platform/dialogs_fake.h"

#include <utility>

namespace platform {

bool FakeDialogs::AskYesNo(std::string_view text, std::string_view title, Preset preset) {
    shown_.push_back({Kind::kQuestion, std::string(text), std::string(title), preset});
    if (answers_.empty()) {
        ++unanswered;
        return defaultAnswer;
    }
    bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void FakeDialogs::Notify(std::string_view text, std::string_view title) {
    shown_.push_back({Kind::kNotice, std::string(text), std::string(title)});
}

std::vector<FakeDialogs::Shown> FakeDialogs::TakeShown() { return std::exchange(shown_, {}); }

}  // namespace platform
