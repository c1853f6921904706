#include "platform/shared_block_win32.h"

#include <windows.h>

#include <algorithm>

namespace platform {
namespace {

// Written through to the client's mapping: a copy-on-write page would keep the answers from it.
bool SharedWritable(DWORD protect) {
    if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    return (protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) != 0;
}

// The bytes of the view from its start, at most maxSize, when every page of them can be written;
// 0 when one cannot. The view ends where the memory manager's regions stop belonging to it.
uint32_t WritableViewSize(const void* view, uint32_t maxSize) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(view);
    uintptr_t cursor = start;
    while (cursor - start < maxSize) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(cursor), &info, sizeof info) != sizeof info) break;
        if (info.AllocationBase != view || info.RegionSize == 0) break;
        if (info.State != MEM_COMMIT || !SharedWritable(info.Protect)) return 0;
        cursor = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return uint32_t(std::min<uintptr_t>(cursor - start, maxSize));
}

}  // namespace

OpenedBlock OpenedBlock::Open(const char* name, uint32_t maxSize) {
    OpenedBlock block;
    block.mapping_.Reset(OpenFileMappingA(FILE_MAP_WRITE, FALSE, name));
    if (!block.mapping_) return block;
    // Only what is served is mapped, however large the client's mapping; a mapping smaller than
    // that refuses the length and is mapped whole.
    block.view_.Reset(MapViewOfFile(block.mapping_.Get(), FILE_MAP_WRITE, 0, 0, maxSize));
    if (!block.view_) block.view_.Reset(MapViewOfFile(block.mapping_.Get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!block.view_) return OpenedBlock{};
    const uint32_t size = WritableViewSize(block.view_.Get(), maxSize);
    if (size == 0) return OpenedBlock{};
    block.bytes_ = {static_cast<uint8_t*>(block.view_.Get()), size};
    return block;
}

}  // namespace platform
