// Memory search over 16 MiB of this process's committed memory through the real memory access,
// beside memchr and memcmp over the same bytes.
#include <windows.h>

#include "bench/support/search.h"
#include "platform/sim_memory_win32.h"

namespace {

bench::SearchMemory MakeReal() {
    static uint8_t* const bytes = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, bench::kSearchSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    static const bool filled = bytes && (bench::FillForSearch({bytes, bench::kSearchSize}), true);
    if (!filled) return {};
    return {std::make_unique<platform::ProcessMemory>(),
            uint32_t(reinterpret_cast<uintptr_t>(bytes)),
            {bytes, bench::kSearchSize}};
}

const bool registered = (bench::RegisterSearch("Real", MakeReal), true);

}  // namespace
