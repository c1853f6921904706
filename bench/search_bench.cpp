// Memory search over 16 MiB of the fake simulator memory, beside memchr and memcmp.
#include "bench/support/search.h"
#include "platform/sim_memory_fake.h"

namespace {

bench::SearchMemory MakeFake() {
    constexpr uint32_t kAddress = 0x10000000;
    auto memory = std::make_unique<platform::FakeSimMemory>();
    std::vector<uint8_t>& bytes = memory->Map(kAddress, bench::kSearchSize);
    bench::FillForSearch(bytes);
    return {std::move(memory), kAddress, bytes};
}

const bool registered = (bench::RegisterSearch("Fake", MakeFake), true);

}  // namespace
