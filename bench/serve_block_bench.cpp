// Serving full request blocks against the fake simulator memory, each kind of batch beside a
// memcpy per record between the same bytes.
#include "bench/support/serving_bench.h"

namespace {

const bool registered = (bench::RegisterServing({{"Fake", bench::FakeMemorySetup()}}), true);

}  // namespace
