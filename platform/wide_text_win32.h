// UTF-8 text of the portable logic to and from the UTF-16 text of the Windows wide-character API.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace platform
