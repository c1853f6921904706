// A module served against fake simulator memory (the data area at its fixed address, filled with a
// recognisable pattern) and fake panel services, with the log lines kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/module_state.h"
#include "platform/panel_services_fake.h"
#include "platform/sim_memory_fake.h"

namespace module::testing {

// Keeps the lines written while open, and counts the openings.
class RecordingLog final : public ModuleLog {
public:
    void Open() override {
        ++openings;
        open = true;
    }
    void Write(std::string_view line) override {
        if (open) lines.emplace_back(line);
    }
    void Close() override { open = false; }
    std::vector<std::string> lines;
    int openings = 0;
    bool open = false;
};

inline constexpr uint32_t kDataAreaSize = 0x3300;  // up to the last data area position, 0x32FF

// The byte the fake data area holds at area position p: not 0, and different for neighbours.
constexpr uint8_t AreaByte(uint32_t position) { return uint8_t(position * 7 + 0x31); }

class ServingTest : public ::testing::Test {
protected:
    ServingTest() {
        auto& area = memory.Map(kSimulatorDataArea, kDataAreaSize);
        for (uint32_t p = 0; p < kDataAreaSize; ++p) area[p] = AreaByte(p);
        state->highTable1.fill(0xFF);  // as the initialisation leaves them
        state->highTable2.fill(0xFF);
    }

    uint8_t Area(uint32_t position) { return *memory.At(kSimulatorDataArea + position); }

    platform::FakeSimMemory memory;
    platform::FakePanelServices services;
    RecordingLog log;
    std::unique_ptr<ModuleState> state = std::make_unique<ModuleState>();
    ModuleContext context{*state, memory, services, log};
};

}  // namespace module::testing
