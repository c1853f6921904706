// The module's face towards the simulator: the exported Linkage and ImportTable records, the
// library entry point, and the initialisation and shutdown entries.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "module/module_log.h"
#include "module/module_shell.h"

namespace {

using ModuleEntry = void(WINAPI*)();

// Seven 32-bit words that the simulator reads after loading the module. Left writable: once
// the module is loaded the record is the simulator's.
struct ModuleLinkage {
    uint32_t moduleId;
    ModuleEntry init;
    ModuleEntry shutdown;
    uint32_t word4;
    uint32_t word5;
    uint32_t version;
    uint32_t word7;
};
static_assert(sizeof(ModuleLinkage) == 28);

struct ImportEntry {
    uint32_t identifier;
    uint32_t pointer;  // stored by the simulator; read afresh for every panel service call
};
static_assert(sizeof(ImportEntry) == 8);

void WINAPI ModuleInit();
void WINAPI ModuleShutdown();

HINSTANCE gInstance = nullptr;

}  // namespace

// Exported as data under these undecorated names (Zandrovelmist.def).
extern "C" {
ModuleLinkage Linkage = {0x01800000, ModuleInit, ModuleShutdown, 0, 0, 0x700, 0};
ImportEntry ImportTable[2] = {{module::shell::kPanelServicesImportId, 0}, {0, 0}};
}

namespace module::shell {

const volatile uint32_t& PanelServicesTableAddress() { return ImportTable[0].pointer; }

}  // namespace module::shell

namespace {

void LogLibraryAddresses(module::LogBurst& log) {
    uint32_t addresses[module::kLoggedLibraryCount] = {};
    for (size_t i = 0; i < module::kLoggedLibraryCount; ++i) {
        HMODULE library = GetModuleHandleA(module::kLoggedLibraries[i].fileName);
        addresses[i] = uint32_t(reinterpret_cast<uintptr_t>(library));
    }
    for (uint32_t rank = 0; rank < module::kLoggedLibraryCount; ++rank) {
        for (size_t i = 0; i < module::kLoggedLibraryCount; ++i) {
            if (module::kLoggedLibraries[i].logRank == rank)
                log.Write(module::FoundLine(module::kLoggedLibraries[i].logName, addresses[i]));
        }
    }
}

// Each step runs only when the one before it succeeded; the log closes in any case. The log
// shows how far it got.
void WINAPI ModuleInit() {
    try {
        module::LogBurst log(module::kModuleLogPath, module::LogBurst::Mode::kCreate);
        log.Write(module::kInitLine);
        if (!module::shell::CreateRequestWindow(gInstance)) return;
        log.Write(module::kWindowLine);
        if (module::shell::RegisterRequestMessage() == 0) return;
        log.Write(module::kMessageLine);
        LogLibraryAddresses(log);
        auto& state = module::shell::State();
        std::fill(state.highTable2.begin(), state.highTable2.end(), uint8_t(0xFF));
        std::fill(state.highTable1.begin(), state.highTable1.end(), uint8_t(0xFF));
    } catch (...) {
        // Nothing may unwind into the simulator.
    }
}

void WINAPI ModuleShutdown() {
    try {
        module::LogBurst log(module::kModuleLogPath, module::LogBurst::Mode::kAppend);
        module::shell::State().textCopy.reset();
        module::shell::DestroyRequestWindow();
        log.Write(module::kDeinitLine);
    } catch (...) {
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    gInstance = instance;
    return TRUE;
}
