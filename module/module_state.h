// Module-wide state that the offset map hands out and fills (the scratch cells, the default cell,
// the module store, the two high tables and the text copy) and the memory search's working storage.
// Owned by the module for its lifetime and touched only on the thread that owns the request window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/panel_services.h"
#include "platform/sim_memory.h"
#include "protocol/rendezvous.h"

namespace module {

enum class OperationKind : uint32_t { kNone = 0, kWrite = 1, kRead = 2, kMemorySearch = 3 };

inline constexpr uint32_t kSimulatorDataBase = 0x20A40000;
inline constexpr uint32_t kSimulatorDataArea = kSimulatorDataBase + 0x3000;  // area position 0
inline constexpr uint32_t kSelectorByteAddress = 0x20CE3605;

inline constexpr size_t kModuleStoreSize = 88;
inline constexpr size_t kHighTableSize = 65536;
inline constexpr size_t kTextCopySize = 6;

// A stretch of a memory search's candidates, `from` to `to`, whose bytes begin at `bytes` in this
// process.
struct SearchStretch {
    const uint8_t* bytes;
    uint64_t from;
    uint64_t to;
};

// What a memory search works in, kept for the module's lifetime and reused by every search: a
// fault that ends a search skips its frames without running their destructors, and would lose
// whatever they had allocated. The pattern lives here whole (it is never longer than a block);
// the stretches of a falling search only grow between region queries, never while memory is read.
struct SearchScratch {
    std::array<uint8_t, protocol::kBlockSize> pattern{};
    std::vector<SearchStretch> stretches;
};

struct ModuleState {
    OperationKind operationKind = OperationKind::kNone;

    std::array<uint8_t, 1> cell8{};
    std::array<uint8_t, 2> cell16{};
    std::array<uint8_t, 4> cell32{};
    std::array<uint8_t, 8> cell64{};
    std::array<uint8_t, 8> defaultCell{};

    std::array<uint8_t, kModuleStoreSize> store{};
    std::array<uint8_t, kHighTableSize> highTable1{};
    std::array<uint8_t, kHighTableSize> highTable2{};

    // At most one text copy exists; every text offset replaces it; shutdown frees it.
    std::unique_ptr<std::array<uint8_t, kTextCopySize>> textCopy;

    SearchScratch search;
};

// Diagnostics go to the module log, which is open only from Open to Close; lines written while it
// is closed, or when it could not be opened, are lost.
class ModuleLog {
public:
    virtual ~ModuleLog() = default;
    virtual void Open() = 0;
    virtual void Write(std::string_view line) = 0;
    virtual void Close() = 0;
};

// Lines written with one opening of the log.
class LogLines {
public:
    explicit LogLines(ModuleLog& log) : log_(log) { log_.Open(); }
    ~LogLines() { log_.Close(); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    void Write(std::string_view line) { log_.Write(line); }

private:
    ModuleLog& log_;
};

// The module's own image and storage (code, data, the cells, the store, the high tables, the text
// copy) as addresses in the simulator's process. Requests reach them only through the offset map:
// never by an address they name.
class OwnMemory {
public:
    virtual ~OwnMemory() = default;
    // Whether [address, address + size) shares a byte with the module's image or storage.
    virtual bool Touches(uint32_t address, uint32_t size) const = 0;
};

// Where the module is not loaded into the memory it serves (native tests, tools).
class NoOwnMemory final : public OwnMemory {
public:
    bool Touches(uint32_t, uint32_t) const override { return false; }
    static const NoOwnMemory& Instance() {
        static const NoOwnMemory none;
        return none;
    }
};

// Everything a request is served against.
struct ModuleContext {
    ModuleState& state;
    platform::SimMemory& memory;
    platform::PanelServices& services;
    ModuleLog& log;
    const OwnMemory& own = NoOwnMemory::Instance();
};

}  // namespace module
