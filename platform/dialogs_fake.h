// Message boxes for tests: records every question and notice, and answers questions from a queue.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

class FakeDialogs : public Dialogs {
public:
    enum class Kind { kQuestion, kNotice };
    struct Shown {
        Kind kind;
        std::string text;
        std::string title;
        Preset preset = Preset::kYes;  // questions: the button Enter takes
        bool operator==(const Shown&) const = default;
    };

    using Dialogs::AskYesNo;
    bool AskYesNo(std::string_view text, std::string_view title, Preset preset) override;
    void Notify(std::string_view text, std::string_view title) override;

    // Answers for the coming questions, in order. With the queue empty a question is answered
    // with `defaultAnswer` and counted in `unanswered`.
    void QueueAnswers(std::initializer_list<bool> answers) { answers_.insert(answers_.end(), answers); }
    size_t PendingAnswers() const { return answers_.size(); }

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<Shown> TakeShown();
    void Clear() {
        shown_.clear();
        answers_.clear();
        unanswered = 0;
    }

    bool defaultAnswer = false;
    int unanswered = 0;

private:
    std::deque<bool> answers_;
    std::vector<Shown> shown_;
};

}  // namespace platform
