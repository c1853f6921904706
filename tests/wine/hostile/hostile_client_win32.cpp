// A hostile client of the module: runs the stand-in simulator with the real module and attacks it
// for a while, as any program on the desktop could, checking every answer against a model of the
// module's storage and of the simulator's memory.
//
//   hostile_client [--seconds N] [--seed N]     (ZV_HOSTILE_SECONDS overrides the default of 60)
//
// Rounds of phases until the time is up: random and structured batches over mappings of 1 byte to
// 64 MiB, the fixed cases (searches of the whole address space, a block rewritten while served,
// direct messages at every kind of address, read-only, image and reserve-only mappings, 64 KiB of
// hits), mappings closed and replaced while served, and floods from several threads. After each
// phase the module must still answer a known read, the simulator memory and the module storage
// must hold what the model says, and no request may have taken 2 s. At the end the figures:
// requests, the slowest one, and the simulator's views and handles before and after.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/handle_win32.h"
#include "protocol/records.h"
#include "protocol/rendezvous.h"
#include "tests/wine/common/simulator_run_win32.h"

namespace {

using protocol::BlockWriter;
using protocol::LoadU32;
using protocol::StoreU32;

constexpr uint32_t kBlockSize = protocol::kBlockSize;
constexpr uint32_t kDataArea = 0x20A43000;
constexpr uint32_t kAreaSize = 0x3400;   // every offset's bytes lie below this area position
constexpr uint32_t kSpare = 0x20A46400;  // committed simulator memory that no offset reaches
constexpr uint32_t kSpareSize = 0xC00;
constexpr uint32_t kStoreFirst = 0x04E0;
constexpr uint32_t kStoreSize = 88;
constexpr uint32_t kTable1 = 0x10000;
constexpr uint32_t kTable2 = 0x20000;
constexpr uint32_t kTableSize = 0x10000;
constexpr double kSlowLimitMs = 2000.0;
constexpr uint32_t kFloodThreads = 8;

// Data area ranges whose offsets answer their own area position.
constexpr uint32_t kAreaRanges[][2] = {{0x0020, 0x023A}, {0x0280, 0x02C4}, {0x04B4, 0x04DA}, {0x0560, 0x0580},
                                       {0x085C, 0x0872}, {0x0C20, 0x0C6C}, {0x0D0C, 0x0D9C}, {0x3060, 0x30D0}};
// Simulator variables the host is started with: id 100 + i holds kVariableValues[i].
constexpr double kVariableValues[] = {1.5, -2.25, 1e10, 0.0, 47.26, -11.34};

std::atomic<bool> gFailed{false};
std::mutex gReportMutex;

void Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(gReportMutex);
    if (!gFailed.exchange(true)) std::printf("FAILED: %s\n", what.c_str());
    std::fflush(stdout);
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    std::atomic<uint64_t> requests{0};
    std::atomic<uint64_t> posted{0};
    std::atomic<uint64_t> faultEnded{0};  // batches the module ended because memory went away mid-copy
    std::atomic<double> lastMs{0};
    std::mutex mutex;
    double slowestMs = 0;
    std::string slowest;

    void Count(double ms, const char* what) {
        ++requests;
        lastMs = ms;
        std::lock_guard<std::mutex> lock(mutex);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = what;
        }
    }
};
Figures gFigures;

// The simulator's process as seen from outside: its memory, its views and handles, the module.
class Target {
public:
    explicit Target(DWORD pid)
        : process_(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_VM_OPERATION | PROCESS_DUP_HANDLE,
                               FALSE, pid)),
          pid_(pid) {
        platform::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid));
        MODULEENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = snapshot && Module32First(snapshot.Get(), &entry); more;
             more = Module32Next(snapshot.Get(), &entry)) {
            if (_wcsicmp(entry.szModule, L"Zandrovelmist.dll") == 0) {
                moduleBase_ = uint32_t(reinterpret_cast<uintptr_t>(entry.modBaseAddr));
                moduleSize_ = entry.modBaseSize;
            }
        }
    }
    bool Valid() const { return bool(process_) && moduleSize_ != 0; }
    uint32_t ModuleBase() const { return moduleBase_; }
    uint32_t ModuleSize() const { return moduleSize_; }

    std::vector<uint8_t> Read(uint32_t address, uint32_t size) const {
        std::vector<uint8_t> bytes(size);
        SIZE_T got = 0;
        if (!ReadProcessMemory(process_.Get(), reinterpret_cast<const void*>(uintptr_t(address)), bytes.data(), size,
                               &got) ||
            got != size)
            bytes.clear();
        return bytes;
    }

    // Mapped views: allocations of mapped memory, counted by their base.
    uint32_t Views() const {
        uint32_t views = 0;
        uintptr_t last = 0;
        ForEachRegion([&](const MEMORY_BASIC_INFORMATION& info) {
            const auto base = reinterpret_cast<uintptr_t>(info.AllocationBase);
            if (info.State != MEM_FREE && info.Type == MEM_MAPPED && base != last) {
                ++views;
                last = base;
            }
        });
        return views;
    }
    // Bytes of committed memory that can be read: what a search of everything goes through.
    uint64_t ReadableBytes() const {
        uint64_t total = 0;
        ForEachRegion([&](const MEMORY_BASIC_INFORMATION& info) {
            if (info.State == MEM_COMMIT && !(info.Protect & (PAGE_GUARD | PAGE_NOACCESS))) total += info.RegionSize;
        });
        return total;
    }
    // Every region of the process's lower 2 GiB, in address order.
    template <typename Visit>
    void ForEachRegion(Visit visit) const {
        for (uintptr_t at = 0x10000; at < 0x80000000u;) {
            MEMORY_BASIC_INFORMATION info{};
            if (VirtualQueryEx(process_.Get(), reinterpret_cast<const void*>(at), &info, sizeof info) != sizeof info)
                break;
            visit(info);
            const uintptr_t next = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
            if (next <= at) break;
            at = next;
        }
    }
    // The process's open handles. Where the system does not count them (Wine answers 0), every
    // handle value is tried by duplicating it.
    long Handles() const {
        DWORD count = 0;
        if (GetProcessHandleCount(process_.Get(), &count) && count > 0) return long(count);
        long found = 0;
        for (uintptr_t value = 4; value < 0x10000; value += 4) {
            HANDLE copy = nullptr;
            if (!DuplicateHandle(process_.Get(), reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                                 DUPLICATE_SAME_ACCESS))
                continue;
            ++found;
            CloseHandle(copy);
        }
        return found;
    }
    DWORD Pid() const { return pid_; }

    // Pages of the simulator's own reservation, committed, protected or decommitted from here.
    bool Commit(uint32_t address, uint32_t size) const {
        return VirtualAllocEx(process_.Get(), reinterpret_cast<void*>(uintptr_t(address)), size, MEM_COMMIT,
                              PAGE_READWRITE) != nullptr;
    }
    bool Protect(uint32_t address, uint32_t size, DWORD protect) const {
        DWORD old = 0;
        return VirtualProtectEx(process_.Get(), reinterpret_cast<void*>(uintptr_t(address)), size, protect, &old) != 0;
    }
    bool Decommit(uint32_t address, uint32_t size) const {
        return VirtualFreeEx(process_.Get(), reinterpret_cast<void*>(uintptr_t(address)), size, MEM_DECOMMIT) != 0;
    }

private:
    platform::KernelHandle process_;
    DWORD pid_;
    uint32_t moduleBase_ = 0;
    uint32_t moduleSize_ = 0;
};

struct Answer {
    bool delivered = false;
    uint32_t returned = 0;
    double ms = 0;
};

// Sends a request and times the answer; no answer within 10 s, or a slow one, fails the run.
Answer SendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what) {
    Answer answer;
    DWORD_PTR returned = 0;
    const double start = NowMs();
    answer.delivered = SendMessageTimeoutA(window, message, wParam, lParam, SMTO_BLOCK, 10000, &returned) != 0;
    answer.ms = NowMs() - start;
    answer.returned = uint32_t(returned);
    gFigures.Count(answer.ms, what);
    if (!answer.delivered) Fail(std::string(what) + ": not answered within 10 s");
    if (answer.ms > kSlowLimitMs) Fail(std::string(what) + ": took " + std::to_string(answer.ms) + " ms");
    return answer;
}

// A named block of the client's own: an atom, a mapping of any size and its view.
class Client {
public:
    Client(HWND window, uint32_t message, const std::string& name) : window_(window), message_(message), name_(name) {
        atom_.Reset(GlobalAddAtomA(name.c_str()));
    }
    // A new mapping of `size` bytes (page-file backed, committed or reserved) under the name.
    // The old mapping goes first, so that the name is free for the new one.
    bool Map(uint32_t size, DWORD protect = PAGE_READWRITE) {
        Unmap();
        mapping_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name_.c_str()));
        if (!mapping_ || GetLastError() == ERROR_ALREADY_EXISTS) return false;
        size_ = size;
        if ((protect & 0xFF) != PAGE_READWRITE || (protect & SEC_RESERVE)) return true;
        view_.Reset(MapViewOfFile(mapping_.Get(), FILE_MAP_WRITE, 0, 0, std::min(size, kBlockSize + 0x1000)));
        return bool(view_);
    }
    // Any mapping under the name (an image section, say), which the client does not write.
    void Hold(HANDLE mapping) {
        view_.Reset();
        mapping_.Reset(mapping);
        size_ = 0;
    }
    void Unmap() {
        view_.Reset();
        mapping_.Reset();
    }
    uint8_t* Bytes() const { return static_cast<uint8_t*>(view_.Get()); }
    uint32_t Size() const { return size_; }
    // What the module serves of a mapping of this size: whole pages, at most one block.
    uint32_t Capacity() const { return std::min(kBlockSize, (size_ + 0xFFFu) & ~0xFFFu); }
    const std::string& Name() const { return name_; }

    Answer Send(const char* what) const { return SendTimed(window_, message_, WPARAM(atom_.Get()), 0, what); }

private:
    HWND window_;
    uint32_t message_;
    std::string name_;
    platform::GlobalAtom atom_;
    platform::KernelHandle mapping_;
    platform::MappedView view_;
    uint32_t size_ = 0;
};

Answer SendDirect(HWND window, uint32_t address, const char* what) {
    return SendTimed(window, protocol::kDirectRequestMessage, 0, LPARAM(address), what);
}

// What the module's storage and the simulator's memory hold, as far as the test has changed them.
struct Model {
    std::vector<uint8_t> area;  // the data area below the spare bytes, as read at the start of a phase
    std::vector<uint8_t> spare = std::vector<uint8_t>(kSpareSize);
    std::vector<uint8_t> store = std::vector<uint8_t>(kStoreSize, 0);
    std::vector<uint8_t> table1 = std::vector<uint8_t>(kTableSize, 0xFF);
    std::vector<uint8_t> table2 = std::vector<uint8_t>(kTableSize, 0xFF);
    std::vector<double> variables = std::vector<double>(std::begin(kVariableValues), std::end(kVariableValues));
    uint32_t table2Address = 0;  // where high table 2 lies in the simulator, once found

    // The module-owned value an offset answers (store or table tail), or null for other offsets.
    std::vector<uint8_t>* Value(uint32_t offset, uint32_t& index) {
        struct Owned {
            uint32_t first;
            std::vector<uint8_t>* value;
        };
        for (const Owned& owned : {Owned{kStoreFirst, &store}, Owned{kTable1, &table1}, Owned{kTable2, &table2}}) {
            if (offset >= owned.first && offset - owned.first < owned.value->size()) {
                index = offset - owned.first;
                return owned.value;
            }
        }
        return nullptr;
    }
};

// A batch and the block as it must look after serving, built record by record.
class Batch {
public:
    Batch(uint32_t capacity, std::mt19937& random) : bytes_(capacity), random_(random), writer_(bytes_, capacity) {
        for (auto& b : bytes_) b = uint8_t(random_());
    }
    // The expected block is taken once every record is in.
    std::vector<uint8_t>& Bytes() { return bytes_; }
    std::vector<uint8_t>& Expected() { return expected_; }
    BlockWriter& Writer() { return writer_; }
    uint32_t expectedAnswer = 1;

    // Queues a record; `after` then fixes the expected bytes of its payload.
    struct Patch {
        uint32_t position;
        std::vector<uint8_t> bytes;
    };
    std::vector<Patch> patches;

    void Finish(bool terminate) {
        if (terminate) writer_.Terminate();
        expected_ = bytes_;
        for (const Patch& p : patches) std::copy(p.bytes.begin(), p.bytes.end(), expected_.begin() + p.position);
    }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t> expected_;
    std::mt19937& random_;
    BlockWriter writer_;
};

// Random records with their expected effect, for the main thread (all of the model) or a flood
// thread (only its slice of high table 1 and the read-only parts).
class Generator {
public:
    Generator(Model& model, std::mt19937& random, uint32_t sliceFirst, uint32_t sliceSize, bool everything)
        : model_(model), random_(random), sliceFirst_(sliceFirst), sliceSize_(sliceSize), everything_(everything) {}

    // Adds one random record; false when it no longer fits.
    bool Add(Batch& batch) {
        BlockWriter& w = batch.Writer();
        const uint32_t before = w.Used();
        const uint32_t kind = Pick(everything_ ? 11 : 6);
        const uint32_t size = Pick(9);
        switch (kind) {
            case 0: {  // a data area read: the simulator's bytes
                const auto& range = kAreaRanges[Pick(uint32_t(std::size(kAreaRanges)))];
                const uint32_t offset = range[0] + Pick(range[1] - range[0] + 1);
                if (!w.AppendRead(offset, size, 0)) return false;
                Expect(batch, before + 16, {model_.area.begin() + offset, model_.area.begin() + offset + size});
                return true;
            }
            case 1: {  // an unmapped offset: zeros
                const uint32_t offset = Pick(2) ? 0x3301 + Pick(0xFFFF - 0x3301 + 1)
                                                : std::max(0x30000u, uint32_t(random_()));
                if (!w.AppendRead(offset, size, 0)) return false;
                Expect(batch, before + 16, std::vector<uint8_t>(size, 0));
                return true;
            }
            // A flood thread's reads and writes of up to 8 bytes stay inside its slice.
            case 2:
                return ReadValue(batch, kTable1 + sliceFirst_ + Pick(sliceSize_ - (everything_ ? 0 : 8)), size);
            case 3:
                return WriteValue(batch, kTable1 + sliceFirst_ + Pick(sliceSize_ - (everything_ ? 0 : 8)), size);
            case 4: {  // offset 0: the constant one
                if (!w.AppendRead(0x0000, 4, 0)) return false;
                Expect(batch, before + 16, {1, 0, 0, 0});
                return true;
            }
            case 5: {  // an address that cannot be read: the client's bytes stay
                const uint32_t addresses[] = {0x00001000, 0x7FFF0000, 0x80000000, 0xFFFFF000, kDataArea + 0x3FFC};
                const uint32_t address = addresses[Pick(uint32_t(std::size(addresses)))];
                return w.AppendAddressRead(address, size + (address == kDataArea + 0x3FFC ? 5 : 0));
            }
            case 6:
                return ReadValue(batch, Pick(2) ? kStoreFirst + Pick(kStoreSize) : kTable2 + Pick(kTableSize), size);
            case 7:
                return WriteValue(batch, Pick(2) ? kStoreFirst + Pick(kStoreSize) : kTable2 + Pick(kTableSize), size);
            case 8: {  // the spare simulator bytes by address, read or written
                const uint32_t at = Pick(kSpareSize - 8);
                if (Pick(2)) {
                    if (!w.AppendAddressRead(kSpare + at, size)) return false;
                    Expect(batch, before + 16, {model_.spare.begin() + at, model_.spare.begin() + at + size});
                    return true;
                }
                std::vector<uint8_t> value(size);
                for (auto& b : value) b = uint8_t(random_());
                if (!w.AppendAddressWrite(kSpare + at, value)) return false;
                std::copy(value.begin(), value.end(), model_.spare.begin() + at);
                return true;
            }
            case 9: {  // an address write into the module's own storage: skipped
                if (!model_.table2Address) return true;
                std::vector<uint8_t> value(size + 1, 0x5A);
                return w.AppendAddressWrite(model_.table2Address + Pick(kTableSize - 16), value);
            }
            default: {  // a simulator variable, read or written
                const uint32_t i = Pick(uint32_t(model_.variables.size()));
                if (Pick(3) == 0) {
                    const double value = double(int32_t(random_())) / 8.0;
                    std::array<uint8_t, 8> bytes{};
                    std::memcpy(bytes.data(), &value, 8);
                    if (!w.AppendVariableWrite(100 + i, bytes)) return false;
                    model_.variables[i] = value;
                    return true;
                }
                if (!w.AppendVariableRead(100 + i)) return false;
                std::vector<uint8_t> bytes(8);
                std::memcpy(bytes.data(), &model_.variables[i], 8);
                Expect(batch, before + 12, bytes);
                return true;
            }
        }
    }

    uint32_t Pick(uint32_t n) { return n ? uint32_t(random_() % n) : 0; }

private:
    static void Expect(Batch& batch, uint32_t position, std::vector<uint8_t> bytes) {
        batch.patches.push_back({position, std::move(bytes)});
    }
    bool ReadValue(Batch& batch, uint32_t offset, uint32_t size) {
        const uint32_t before = batch.Writer().Used();
        if (!batch.Writer().AppendRead(offset, size, 0)) return false;
        uint32_t index = 0;
        const std::vector<uint8_t>& value = *model_.Value(offset, index);
        std::vector<uint8_t> bytes(size, 0);
        for (uint32_t i = 0; i < size && index + i < value.size(); ++i) bytes[i] = value[index + i];
        Expect(batch, before + 16, bytes);
        return true;
    }
    bool WriteValue(Batch& batch, uint32_t offset, uint32_t size) {
        std::vector<uint8_t> bytes(size);
        for (auto& b : bytes) b = uint8_t(random_());
        if (!batch.Writer().AppendWrite(offset, bytes)) return false;
        uint32_t index = 0;
        std::vector<uint8_t>& value = *model_.Value(offset, index);
        for (uint32_t i = 0; i < size && index + i < value.size(); ++i) value[index + i] = bytes[i];  // cut at its end
        return true;
    }

    Model& model_;
    std::mt19937& random_;
    uint32_t sliceFirst_;
    uint32_t sliceSize_;
    bool everything_;
};

// Sends the batch through the client and checks the answer and every byte of the block.
void SendAndCheck(Client& client, Batch& batch, const char* what) {
    const uint32_t capacity = client.Capacity();
    std::memcpy(client.Bytes(), batch.Bytes().data(), capacity);
    std::vector<uint8_t> beyond;
    if (client.Size() > kBlockSize) {
        std::memset(client.Bytes() + kBlockSize, 0xC3, 0x1000);
        beyond.assign(0x1000, 0xC3);
    }
    const Answer answer = client.Send(what);
    if (!answer.delivered) return;
    if (answer.returned != batch.expectedAnswer)
        Fail(std::string(what) + ": answered " + std::to_string(answer.returned) + ", expected " +
             std::to_string(batch.expectedAnswer) + " (mapping " + std::to_string(client.Size()) + " bytes)");
    for (uint32_t i = 0; i < capacity; ++i) {
        if (client.Bytes()[i] != batch.Expected()[i]) {
            Fail(std::string(what) + ": block byte " + std::to_string(i) + " is " + std::to_string(client.Bytes()[i]) +
                 ", expected " + std::to_string(batch.Expected()[i]));
            break;
        }
    }
    if (!beyond.empty() && std::memcmp(client.Bytes() + kBlockSize, beyond.data(), beyond.size()) != 0)
        Fail(std::string(what) + ": bytes past the block were changed");
}

// One random batch over a mapping of random size, sometimes ended by a hostile last record.
void RandomBatch(Client& client, Generator& generator, std::mt19937& random, const char* what) {
    static constexpr uint32_t kSizes[] = {1,          13,         0x1000,     0x1001,         0x5000,   kBlockSize - 1,
                                          kBlockSize, kBlockSize, kBlockSize, kBlockSize + 1, 0x100000, 0x4000000};
    const uint32_t size = kSizes[generator.Pick(uint32_t(std::size(kSizes)))];
    if (!client.Map(size) || !client.Bytes()) return Fail(std::string(what) + ": cannot create the mapping");
    const uint32_t capacity = client.Capacity();
    Batch batch(capacity, random);
    const uint32_t records = generator.Pick(300);
    // Leave room for the ending; keep records and terminator inside the block.
    for (uint32_t i = 0; i < records && batch.Writer().Used() + 64 < capacity; ++i)
        if (!generator.Add(batch)) break;
    const uint32_t end = batch.Writer().Used();
    switch (generator.Pick(5)) {
        case 0: {  // an unknown type: its type word becomes 0, the answer 0
            if (end + 4 > capacity) break;
            StoreU32(batch.Bytes().data() + end, 8 + uint32_t(random()) % 0xFFFFFFF0u);
            batch.expectedAnswer = 0;
            batch.Finish(false);
            StoreU32(batch.Expected().data() + end, 0);
            return SendAndCheck(client, batch, what);
        }
        case 1: {  // a read whose payload would run past the block: not served, answer 0
            if (end + 16 > capacity) break;
            StoreU32(batch.Bytes().data() + end, 1);
            StoreU32(batch.Bytes().data() + end + 4, 0x0020);
            StoreU32(batch.Bytes().data() + end + 8, capacity - end - 15 + generator.Pick(0x10000));
            batch.expectedAnswer = 0;
            batch.Finish(false);
            return SendAndCheck(client, batch, what);
        }
        case 2: {  // a search of the spare bytes: a terminator behind its pattern, the answer 0
            if (end + 16 + 2 + 4 > capacity) break;
            const uint8_t pattern[] = {uint8_t(random()), uint8_t(random())};
            batch.Writer().AppendMemorySearch(kSpare + 0x100, kSpare + 0x100 + generator.Pick(0x400), pattern);
            batch.expectedAnswer = 0;
            batch.Finish(false);
            StoreU32(batch.Expected().data() + end + 18, 0);
            return SendAndCheck(client, batch, what);
        }
        default:
            break;
    }
    batch.Finish(true);
    SendAndCheck(client, batch, what);
}

// Reads the whole of the module's storage through offsets and compares it with the model.
void CheckStorage(Client& client, Model& model, std::mt19937& random, const char* what) {
    struct Part {
        uint32_t offset;
        uint32_t size;
    };
    const Part parts[] = {{kStoreFirst, kStoreSize},  {kTable1, 0x7000}, {kTable1 + 0x7000, 0x7000},
                          {kTable1 + 0xE000, 0x2000}, {kTable2, 0x7000}, {kTable2 + 0x7000, 0x7000},
                          {kTable2 + 0xE000, 0x2000}};
    for (const Part& part : parts) {
        if (!client.Map(kBlockSize)) return Fail("storage check: no mapping");
        Batch batch(kBlockSize, random);
        batch.Writer().AppendRead(part.offset, part.size, 0);
        batch.Finish(true);
        std::memcpy(client.Bytes(), batch.Bytes().data(), kBlockSize);
        const Answer answer = client.Send(what);
        uint32_t index = 0;
        const std::vector<uint8_t>& value = *model.Value(part.offset, index);
        if (answer.returned != 1 || std::memcmp(client.Bytes() + 16, value.data() + index, part.size) != 0)
            return Fail(std::string(what) + ": the module's storage at offset " + std::to_string(part.offset) +
                        " differs from the model");
    }
}

// The simulator's memory that the test can see: the data area as read at the phase's start, the
// spare bytes as the model has them.
void CheckSimulatorMemory(const Target& target, const Model& model, const char* what) {
    if (target.Read(kDataArea, kAreaSize) != model.area)
        Fail(std::string(what) + ": the simulator's data area changed");
    if (target.Read(kSpare, kSpareSize) != model.spare) Fail(std::string(what) + ": the spare simulator bytes differ");
}

// A known read: offset 0 and the latitude's bytes.
void CheckKnownRead(Client& client, const Model& model, std::mt19937& random, const char* what) {
    if (!client.Map(kBlockSize)) return Fail("known read: no mapping");
    Batch batch(kBlockSize, random);
    batch.Writer().AppendRead(0x0000, 4, 0);
    batch.Writer().AppendRead(0x0560, 8, 0);
    batch.patches.push_back({16, {1, 0, 0, 0}});
    batch.patches.push_back({20 + 16, {model.area.begin() + 0x560, model.area.begin() + 0x568}});
    batch.Finish(true);
    SendAndCheck(client, batch, what);
}

// Where `marker`, written at `offset` of the module's storage, lies in the simulator: a search of
// the module's image, whose hits the log shows. The search's own copy of its pattern is found too,
// so the place is the hit that follows the offset when other bytes are written there; the marker
// is then put back.
uint32_t FindInModule(Client& client, const Target& target, const winetest::SimulatorRun& run, uint32_t offset,
                      const std::vector<uint8_t>& marker, std::mt19937& random) {
    auto write = [&](const std::vector<uint8_t>& bytes, bool search) {
        if (!client.Map(kBlockSize)) return false;
        Batch batch(kBlockSize, random);
        batch.Writer().AppendWrite(offset, bytes);
        if (search)
            batch.Writer().AppendMemorySearch(target.ModuleBase(), target.ModuleBase() + target.ModuleSize() - 1,
                                              bytes);
        batch.Finish(!search);
        std::memcpy(client.Bytes(), batch.Bytes().data(), kBlockSize);
        return client.Send("locating the module's storage").delivered;
    };
    const size_t logBefore = run.FileText("Modules/Zandrovelmist.out").size();
    if (!write(marker, true)) return 0;
    const std::string log = run.FileText("Modules/Zandrovelmist.out");
    std::vector<uint32_t> hits;
    for (size_t at = log.find("value found at ", logBefore); at != std::string::npos;
         at = log.find("value found at ", at + 1)) {
        const uint32_t address = uint32_t(std::strtol(log.c_str() + at + 15, nullptr, 10));
        if (address >= target.ModuleBase() && address < target.ModuleBase() + target.ModuleSize())
            hits.push_back(address);
    }
    std::vector<uint8_t> other(marker);
    for (auto& b : other) b = uint8_t(~b);
    if (!write(other, false)) return 0;
    uint32_t found = 0;
    for (uint32_t address : hits)
        if (target.Read(address, uint32_t(other.size())) == other) found = address;
    return write(marker, false) ? found : 0;
}

size_t CountLines(const std::string& text, const char* line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

// The fixed cases, each an attack that once stalled, silenced or leaked.
void FixedCases(Client& client, HWND window, const Target& target, Model& model, const winetest::SimulatorRun& run,
                std::mt19937& random) {
    auto search = [&](uint32_t start, uint32_t end, std::vector<uint8_t> pattern, const char* what) {
        if (!client.Map(kBlockSize)) return Fail("search: no mapping");
        Batch batch(kBlockSize, random);
        batch.Writer().AppendMemorySearch(start, end, pattern);
        batch.expectedAnswer = 0;
        batch.Finish(false);
        StoreU32(batch.Expected().data() + 16 + pattern.size(), 0);
        const size_t logBefore = run.FileText("Modules/Zandrovelmist.out").size();
        SendAndCheck(client, batch, what);
        const size_t logAfter = run.FileText("Modules/Zandrovelmist.out").size();
        std::printf("  %s: %.1f ms, %zu bytes of log\n", what, gFigures.lastMs.load(), logAfter - logBefore);
    };
    // 1. Searches over the whole address space, down and up.
    search(0xFFFFFFFF, 0x0000000C, {uint8_t(0xB7)}, "search from 0xFFFFFFFF down to 0x0000000C");
    search(0x00000000, 0xFFFFFFFF, {0x9E, 0x37, 0x79, 0xB9}, "search of the whole address space upward");
    search(0xFFFFFFFF, 0, {0x42}, "search of everything for 0x42");

    // 2. A block whose client rewrites the search's range while it is served.
    if (client.Map(kBlockSize)) {
        Batch batch(kBlockSize, random);
        // Whatever length the rewriter gives the pattern, its bytes are rare ones.
        batch.Writer().AppendMemorySearch(kSpare, kSpare + 0x10, std::vector<uint8_t>{0xB7});
        batch.Finish(false);
        std::memcpy(batch.Bytes().data() + 17, "\x9E\x37\x79", 3);
        std::memcpy(client.Bytes(), batch.Bytes().data(), kBlockSize);
        std::atomic<bool> stop{false};
        uint8_t* const bytes = client.Bytes();
        std::thread rewriter([&] {
            for (uint32_t i = 0; !stop; ++i) {
                StoreU32(bytes + 4, i & 1 ? 0 : 0xFFFFFFFF);
                StoreU32(bytes + 8, i & 2 ? 0xFFFFFFFF : 0);
                StoreU32(bytes + 12, 1 + i % 4);  // the terminators behind these never reach byte 16
            }
        });
        for (int i = 0; i < 20; ++i) client.Send("a block rewritten while it is served");
        stop = true;
        rewriter.join();
    }

    // 3. Direct messages at every kind of address; none inside the module is served.
    if (!model.table2Address) {
        std::vector<uint8_t> marker(8);
        for (auto& b : marker) b = uint8_t(random());
        const uint32_t at = FindInModule(client, target, run, kTable2 + 0x100, marker, random);
        if (!at) return Fail("high table 2 not found in the module's image");
        std::copy(marker.begin(), marker.end(), model.table2.begin() + 0x100);
        model.table2Address = at - 0x100;
    }
    {
        // A read record of 0x40 bytes in the last 16 bytes of high table 2, given by its address.
        std::vector<uint8_t> crafted(16, 0);
        StoreU32(crafted.data(), 1);
        StoreU32(crafted.data() + 8, 0x40);
        if (client.Map(kBlockSize)) {
            Batch batch(kBlockSize, random);
            batch.Writer().AppendWrite(kTable2 + kTableSize - 16, crafted);
            batch.Finish(true);
            std::copy(crafted.begin(), crafted.end(), model.table2.end() - 16);
            SendAndCheck(client, batch, "crafted bytes at the end of high table 2");
        }
        const uint32_t addresses[] = {model.table2Address + kTableSize - 16, model.table2Address, target.ModuleBase(),
                                      target.ModuleBase() + target.ModuleSize() - 4};
        for (uint32_t address : addresses)
            if (SendDirect(window, address, "a direct block inside the module").returned != 0)
                Fail("a direct block inside the module was served");
        const uint32_t outside[] = {0, 1, 0x7FFF0000, 0x80000000, 0xC0000000, 0xFFFFFFF0, kDataArea + 0x3FFE};
        for (uint32_t address : outside)
            if (SendDirect(window, address, "a direct block at an address of nothing").returned > 1)
                Fail("a direct block answered more than 1");
        // A proper direct block in the spare simulator bytes is served in place.
        constexpr uint32_t kDirectAt = kSpare + 0x800;
        std::vector<uint8_t> direct(24, 0);
        BlockWriter(direct).AppendRead(0x0000, 4, 0);
        if (client.Map(kBlockSize)) {
            Batch batch(kBlockSize, random);
            batch.Writer().AppendAddressWrite(kDirectAt, direct);
            batch.Finish(true);
            SendAndCheck(client, batch, "a direct block placed in simulator memory");
            std::copy(direct.begin(), direct.end(), model.spare.begin() + (kDirectAt - kSpare));
        }
        if (SendDirect(window, kDirectAt, "a direct block in simulator memory").returned != 1)
            Fail("a direct block in simulator memory was not served");
        model.spare[kDirectAt - kSpare + 16] = 1;
        CheckKnownRead(client, model, random, "a named request after direct blocks inside the module");
    }

    // 4. Read-only and image mappings under the block name: nothing kept. (Windows refuses a
    // writable view of a read-only mapping; Wine gives one, which can then be served.)
    if (client.Map(kBlockSize, PAGE_READONLY)) {
        if (client.Send("a read-only mapping").returned > 1) Fail("a read-only mapping answered more than 1");
    }
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        client.Unmap();  // frees the name
        platform::FileHandle file(
            CreateFileA(path, GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        HANDLE image = file ? CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0,
                                                 client.Name().c_str())
                            : nullptr;
        if (!image || GetLastError() == ERROR_ALREADY_EXISTS) Fail("no image mapping under the block name");
        if (image) {
            client.Hold(image);
            for (int i = 0; i < 50; ++i)
                if (client.Send("an image mapping").returned != 0) Fail("an image mapping was served");
        }
    }
    // 5. A mapping far larger than a block, reserved but not committed: answer 0.
    if (client.Map(448u << 20, PAGE_READWRITE | SEC_RESERVE)) {
        if (client.Send("a reserve-only mapping of 448 MiB").returned != 0) Fail("a reserve-only mapping was served");
    }

    // 6. 64 KiB of hits: high table 1 filled with 0xFF, searched byte by byte.
    {
        const std::string before = run.FileText("Modules/Zandrovelmist.out");
        const uint32_t table1Address = model.table2Address - kTableSize;
        for (uint32_t part = 0; part < kTableSize && client.Map(kBlockSize); part += 0x4000) {
            Batch batch(kBlockSize, random);
            batch.Writer().AppendWrite(kTable1 + part, std::vector<uint8_t>(0x4000, 0xFF));  // as the start left it
            batch.Finish(true);
            std::fill(model.table1.begin() + part, model.table1.begin() + part + 0x4000, uint8_t(0xFF));
            SendAndCheck(client, batch, "high table 1 filled");
        }
        search(table1Address, table1Address + kTableSize - 1, {0xFF}, "64 KiB of hits");
        const std::string after = run.FileText("Modules/Zandrovelmist.out");
        const std::string added = after.size() > before.size() ? after.substr(before.size()) : std::string();
        if (CountLines(added, "value found at ") != kTableSize || CountLines(added, "\r\n") != kTableSize)
            Fail("64 KiB of hits did not give 65536 log lines ending in CR LF");
    }
}

// Mappings closed, replaced by smaller ones and filled with garbage while requests name them.
void ReplacedMappings(HWND window, uint32_t message, std::mt19937& random, double untilMs) {
    const std::string name = "Hostile:replaced:" + std::to_string(GetCurrentProcessId());
    std::atomic<bool> stop{false};
    std::thread replacer([&, seed = random()] {
        std::mt19937 own(seed);
        Client owner(window, message, name);
        while (!stop) {
            const uint32_t size = 1 + own() % 0x10000;
            if (owner.Map(size) && owner.Bytes())
                for (uint32_t i = 0; i < std::min<uint32_t>(size, 64); ++i) owner.Bytes()[i] = uint8_t(own() % 9);
            if (own() % 3 == 0) owner.Unmap();
            std::this_thread::sleep_for(std::chrono::microseconds(own() % 500));
        }
    });
    Client sender(window, message, name);
    while (NowMs() < untilMs && !gFailed) {
        const Answer answer = sender.Send("a mapping replaced while served");
        if (answer.delivered && answer.returned > 1) Fail("a replaced mapping answered more than 1");
    }
    stop = true;
    replacer.join();
}

// Simulator memory that changes under the module while it is served: three pages of the
// simulator's reservation that no offset reaches, the second and third protected, decommitted and
// given back by another thread, while batches of address reads and writes across the first two,
// direct blocks running from the second into the third and searches over all three are sent. Each
// answer is 1, or 0 when memory went away between the module's test and its copy; the module goes
// on serving, and its storage and the simulator's memory elsewhere stay as the model has them.
void ChangingMemory(Client& client, HWND window, const Target& target, std::mt19937& random, double untilMs) {
    constexpr uint32_t kPages = 0x20A48000;  // inside the simulator's reservation, above its data area
    constexpr uint32_t kSecond = kPages + 0x1000;
    if (!target.Commit(kPages, 0x3000)) return Fail("changing memory: cannot commit simulator pages");
    std::atomic<bool> stop{false};
    std::thread changer([&, seed = random()] {
        std::mt19937 own(seed);
        while (!stop) {
            switch (own() % 4) {
                case 0:
                    target.Protect(kSecond, 0x2000, PAGE_NOACCESS);
                    break;
                case 1:
                    target.Protect(kSecond, 0x2000, PAGE_READONLY);
                    break;
                case 2:
                    target.Protect(kSecond, 0x2000, PAGE_READWRITE | PAGE_GUARD);
                    break;
                default:
                    target.Decommit(kSecond, 0x2000);
                    break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(own() % 200));
            target.Commit(kSecond, 0x2000);
            target.Protect(kSecond, 0x2000, PAGE_READWRITE);
            std::this_thread::sleep_for(std::chrono::microseconds(own() % 200));
        }
    });
    // A direct block at the end of the second page: a read of offset 0 whose payload lies in the third.
    std::vector<uint8_t> direct(0x60, 0);
    BlockWriter(direct).AppendRead(0x0000, 0x40, 0);
    constexpr uint32_t kDirectAt = kSecond + 0x1000 - 0x20;
    while (NowMs() < untilMs && !gFailed) {
        if (!client.Map(kBlockSize)) {
            Fail("changing memory: no mapping");
            break;  // the changer still has to be stopped
        }
        Batch batch(kBlockSize, random);
        BlockWriter& w = batch.Writer();
        const uint32_t kind = uint32_t(random() % 3);
        if (kind == 0) {  // the direct block put in place, then reads and writes across the first boundary
            w.AppendAddressWrite(kDirectAt, direct);
            for (uint32_t i = 0; i < 40; ++i) {
                const uint32_t at = kSecond - 0x100 + uint32_t(random() % 0xE0);
                if (random() % 2)
                    w.AppendAddressRead(at, 0x200);
                else
                    w.AppendAddressWrite(at, std::vector<uint8_t>(0x80, uint8_t(random())));
            }
            batch.Finish(true);
        } else if (kind == 1) {
            w.AppendMemorySearch(kPages, kPages + 0x2FFF, std::vector<uint8_t>{0x9E, 0x37});
            batch.expectedAnswer = 0;
            batch.Finish(false);
        } else {
            batch.Finish(true);
        }
        std::memcpy(client.Bytes(), batch.Bytes().data(), kBlockSize);
        const Answer answer = kind == 2 ? SendDirect(window, kDirectAt, "a direct block running into changing memory")
                                        : client.Send("a batch over changing memory");
        if (!answer.delivered) continue;
        if (answer.returned > 1) Fail("a batch over changing memory answered more than 1");
        if (kind == 0 && answer.returned == 0) ++gFigures.faultEnded;
    }
    stop = true;
    changer.join();
    target.Commit(kSecond, 0x2000);
    target.Protect(kSecond, 0x2000, PAGE_READWRITE);
}

// Threads that each serve random batches over their own slice of high table 1.
void Flood(HWND window, uint32_t message, Model& shared, std::mt19937& random, double untilMs) {
    std::vector<std::thread> threads;
    std::vector<Model> models(kFloodThreads, shared);
    for (uint32_t t = 0; t < kFloodThreads; ++t) {
        threads.emplace_back([&, t, seed = random()] {
            std::mt19937 own(seed);
            Client client(window, message,
                          "Hostile:flood:" + std::to_string(GetCurrentProcessId()) + ":" + std::to_string(t));
            const uint32_t slice = kTableSize / kFloodThreads;
            Generator generator(models[t], own, t * slice, slice, false);
            while (NowMs() < untilMs && !gFailed) RandomBatch(client, generator, own, "a flood thread's batch");
        });
    }
    // Meanwhile posted messages pile up in the module's queue.
    for (uint32_t i = 0; i < 20000 && NowMs() < untilMs; ++i) {
        gFigures.posted += PostMessageA(window, protocol::kDirectRequestMessage, 0, 0) ? 1 : 0;
        // Integer atoms: no block has such a name.
        gFigures.posted += PostMessageA(window, message, WPARAM(1 + i % 0xBFFF), 0) ? 1 : 0;
    }
    for (auto& thread : threads) thread.join();
    const uint32_t slice = kTableSize / kFloodThreads;
    for (uint32_t t = 0; t < kFloodThreads; ++t)
        std::copy(models[t].table1.begin() + t * slice, models[t].table1.begin() + (t + 1) * slice,
                  shared.table1.begin() + t * slice);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    uint32_t seed = uint32_t(GetTickCount());
    if (const char* env = std::getenv("ZV_HOSTILE_SECONDS")) seconds = std::atof(env);
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 0));
    }
    if (const char* env = std::getenv("ZV_HOSTILE_SECONDS")) seconds = std::atof(env);
    std::printf("hostile client: %.0f s, seed %u\n", seconds, seed);
    std::fflush(stdout);
    std::mt19937 random(seed);

    std::string arguments = "--exit-after " + std::to_string(int(seconds) + 300);
    for (size_t i = 0; i < std::size(kVariableValues); ++i)
        arguments += " --var " + std::to_string(100 + i) + "=" + std::to_string(kVariableValues[i]);
    winetest::SimulatorRun run(ZV_MODULE_DLL, ZV_SIMHOST_EXE, arguments);
    if (!run.Ready()) {
        std::printf("FAILED: the simulator with the module did not start\n");
        return 1;
    }
    const HWND window = run.RequestWindow();
    const uint32_t message = RegisterWindowMessageA(protocol::kRequestMessageName);
    const Target target(winetest::ProcessOf(window));
    if (!target.Valid()) {
        std::printf("FAILED: the simulator's process or the module in it cannot be inspected\n");
        return 1;
    }
    // Variables as the host holds them: std::to_string's six decimals.
    Model model;
    for (size_t i = 0; i < std::size(kVariableValues); ++i)
        model.variables[i] = std::atof(std::to_string(kVariableValues[i]).c_str());
    model.spare = target.Read(kSpare, kSpareSize);
    model.area = target.Read(kDataArea, kAreaSize);

    Client client(window, message, "Hostile:main:" + std::to_string(GetCurrentProcessId()));
    CheckKnownRead(client, model, random, "the first known read");
    client.Unmap();
    std::printf("simulator memory that can be read: %.1f MiB\n", double(target.ReadableBytes()) / (1 << 20));
    const uint32_t viewsBefore = target.Views();
    const long handlesBefore = target.Handles();

    const double start = NowMs();
    const double end = start + seconds * 1000.0;
    uint32_t rounds = 0;
    while (!gFailed && (rounds == 0 || NowMs() < end)) {
        ++rounds;
        const double roundMs = std::max(10000.0, std::min(60000.0, (end - NowMs()) / 2));
        const double phaseEnd = NowMs() + roundMs * 0.4;
        Generator generator(model, random, 0, kTableSize, true);
        while (NowMs() < phaseEnd && !gFailed) RandomBatch(client, generator, random, "a random batch");
        CheckKnownRead(client, model, random, "the known read after random batches");
        CheckSimulatorMemory(target, model, "random batches");

        FixedCases(client, window, target, model, run, random);
        CheckKnownRead(client, model, random, "the known read after the fixed cases");
        CheckStorage(client, model, random, "the fixed cases");
        CheckSimulatorMemory(target, model, "the fixed cases");

        ReplacedMappings(window, message, random, NowMs() + roundMs * 0.15);
        CheckKnownRead(client, model, random, "the known read after replaced mappings");

        ChangingMemory(client, window, target, random, NowMs() + roundMs * 0.1);
        CheckKnownRead(client, model, random, "the known read after changing memory");
        CheckStorage(client, model, random, "changing memory");
        CheckSimulatorMemory(target, model, "changing memory");

        Flood(window, message, model, random, NowMs() + roundMs * 0.35);
        CheckKnownRead(client, model, random, "the known read after the flood");
        CheckStorage(client, model, random, "the flood");
        CheckSimulatorMemory(target, model, "the flood");
        std::printf("round %u: %llu requests so far, slowest %.1f ms (%s)\n", rounds,
                    static_cast<unsigned long long>(gFigures.requests.load()), gFigures.slowestMs,
                    gFigures.slowest.c_str());
        std::fflush(stdout);
    }
    client.Unmap();
    const uint32_t viewsAfter = target.Views();
    const long handlesAfter = target.Handles();
    if (!run.Running()) Fail("the simulator is no longer running");

    std::printf("requests: %llu in %.0f s (%u rounds)\n", static_cast<unsigned long long>(gFigures.requests.load()),
                (NowMs() - start) / 1000.0, rounds);
    std::printf("posted messages: %llu\n", static_cast<unsigned long long>(gFigures.posted.load()));
    std::printf("batches ended by memory that went away while served: %llu\n",
                static_cast<unsigned long long>(gFigures.faultEnded.load()));
    std::printf("slowest request: %.1f ms (%s)\n", gFigures.slowestMs, gFigures.slowest.c_str());
    std::printf("simulator views: %u before, %u after\n", viewsBefore, viewsAfter);
    std::printf("simulator handles: %ld before, %ld after\n", handlesBefore, handlesAfter);
    if (viewsAfter > viewsBefore + 1) Fail("the module left views behind");
    if (handlesAfter > handlesBefore + 2) Fail("the module left handles behind");
    std::printf(gFailed ? "hostile client: FAILED\n" : "hostile client: passed\n");
    return gFailed ? 1 : 0;
}
