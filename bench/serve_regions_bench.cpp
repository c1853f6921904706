// Serving a full block of address reads over 1, 8, 64 and 512 distinct regions of a memory manager
// that answers without a system call, each beside the same addresses in one region.
#include "bench/support/regions_bench.h"

namespace {

const bool registered = (bench::RegisterRegionReads(
                             "Striped", [] { return std::make_unique<bench::StripedMemory>(); },
                             [] { return std::make_unique<bench::StripedMemory>(/*oneRegion=*/true); }),
                         true);

}  // namespace
