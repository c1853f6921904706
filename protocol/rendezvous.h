// Names and numbers on which a client and the module meet: the request window, the two request
// messages, the shared block and its name.
#pragma once

#include <cstdint>
#include <string>

namespace protocol {

inline constexpr char kServerClassName[] = "ZANDROVELMIST";  // registered by the module
inline constexpr char kServerWindowTitle[] = "Zandrovelmist";
inline constexpr char kClientSearchClass[] = "Zandrovelmist";  // class names match without case
inline constexpr char kFallbackServerTitle[] = "Harnoquistelwand";
inline constexpr char kRequestMessageName[] = "Zandrovelmist:Call";

// Its lParam is the address of a block inside the simulator's own process.
inline constexpr uint32_t kDirectRequestMessage = 0x500;

inline constexpr uint32_t kBlockSize = 0x8000;  // 32,768 bytes, page-file backed, read/write
inline constexpr uint32_t kFillLimit = 0x7F00;  // records plus terminator stay below this
inline constexpr size_t kBlockNameLength = 24;  // the name is cut to this many characters

// "Zandrovelmist:Call:" + process id in upper-case hex without leading zeros + ":1", cut to its
// first 24 characters. Both the global atom and the file mapping carry this name.
std::string BlockName(uint32_t processId);

}  // namespace protocol
