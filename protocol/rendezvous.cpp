#include "protocol/rendezvous.h"

namespace protocol {

std::string BlockName(uint32_t processId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), kHex[processId & 0xF]);
        processId >>= 4;
    } while (processId != 0);
    std::string name = std::string(kRequestMessageName) + ":" + hex + ":1";
    if (name.size() > kBlockNameLength) name.resize(kBlockNameLength);
    return name;
}

}  // namespace protocol
