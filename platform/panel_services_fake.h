// Panel services for native tests, the fuzz target and the simulator stand-in's logic: a table of
// variables (value bytes and an optional storage address) and a list of the events raised.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/panel_services.h"

namespace platform {

class FakePanelServices : public PanelServices {
public:
    struct Event {
        uint32_t id;
        int32_t parameter;
        bool operator==(const Event&) const = default;
    };

    void SetDouble(uint32_t id, double value) {
        uint8_t b[8];
        std::memcpy(b, &value, 8);
        SetBytes(id, b);
    }
    void SetLow32(uint32_t id, uint32_t value) {  // an integer or a text address in the low bytes
        uint8_t b[8] = {};
        std::memcpy(b, &value, 4);
        SetBytes(id, b);
    }
    void SetBytes(uint32_t id, const uint8_t (&bytes)[8]) { std::memcpy(variables_[id].value, bytes, 8); }
    void SetStorage(uint32_t id, uint32_t address) { variables_[id].storage = address; }

    void TriggerEvent(uint32_t eventId, int32_t parameter) override { events.push_back({eventId, parameter}); }
    void LookupVariable(ModuleVariableRecord& record) override {
        lookups.push_back(record.id);
        auto it = variables_.find(record.id);
        if (it == variables_.end()) return;  // left untouched: the caller sees 0.0
        record.storage = it->second.storage;
        std::memcpy(record.value, it->second.value, 8);
    }

    std::vector<Event> events;
    std::vector<uint32_t> lookups;

private:
    struct Variable {
        uint8_t value[8] = {};
        uint32_t storage = 0;
    };
    std::map<uint32_t, Variable> variables_;
};

}  // namespace platform
