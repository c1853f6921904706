// The system's single-byte code page, in which scenery.cfg is written, as the UTF-8 that the
// window's controls take and give.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class CodePage {
public:
    virtual ~CodePage() = default;
    // Bytes of the code page (a file's text) as UTF-8.
    virtual std::string ToUtf8(std::string_view bytes) const = 0;
    // UTF-8 as bytes of the code page; a character the code page lacks becomes "?".
    virtual std::string FromUtf8(std::string_view utf8) const = 0;
};

// Latin-1 (ISO 8859-1): every byte is the character of the same number. For tests and for machines
// without a system code page.
class Latin1CodePage final : public CodePage {
public:
    std::string ToUtf8(std::string_view bytes) const override;
    std::string FromUtf8(std::string_view utf8) const override;
};

}  // namespace platform
