// The stand-in's simulator variables: each id owns an 8-byte storage place whose address never
// changes, so that a module's variable write lands there and the next lookup returns it. Every id
// is a variable; one never set reads as 0.0.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace simhost {

class SimVariables {
public:
    using Storage = std::array<uint8_t, 8>;

    void SetDouble(uint32_t id, double value) { std::memcpy(StorageOf(id).data(), &value, 8); }
    double GetDouble(uint32_t id) {
        double value;
        std::memcpy(&value, StorageOf(id).data(), 8);
        return value;
    }
    // The value field's low 32 bits, the rest zero (an integer, or the address of a text).
    void SetLow32(uint32_t id, uint32_t value) {
        Storage& storage = StorageOf(id);
        storage.fill(0);
        std::memcpy(storage.data(), &value, 4);
    }

    // The variable's place, created zero-filled on first use.
    Storage& StorageOf(uint32_t id) { return storage_[id]; }

    // Zero-terminated texts kept for the program's life; their addresses go into text variables.
    const std::string& KeepText(uint32_t id, std::string text) { return texts_[id] = std::move(text); }

private:
    std::map<uint32_t, Storage> storage_;  // map nodes never move
    std::map<uint32_t, std::string> texts_;
};

// "event 0x%X param %d": the id in upper-case hexadecimal, the parameter signed decimal.
std::string FormatEvent(uint32_t eventId, int32_t parameter);

}  // namespace simhost
