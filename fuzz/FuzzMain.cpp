// The libFuzzer entry of one target, chosen at build time by GLIMMERADE_FUZZ_TARGET.
#include "engine/base/FileUtils.h"
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {

const fuzz::FuzzTarget* target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    target = fuzz::findFuzzTarget(GLIMMERADE_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "fuzz: no target \"%s\"\n", GLIMMERADE_FUZZ_TARGET);
        std::abort();
    }
#ifdef GLIMMERADE_ASSET_DIR
    engine::FileUtils::getInstance().setAssetRoot(GLIMMERADE_ASSET_DIR);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = target->run(data, size);
    if (!problem.empty()) {
        // An abort is a finding: libFuzzer keeps the input as a crash file.
        std::fprintf(stderr, "fuzz %s: %s\n", target->name, problem.c_str());
        std::abort();
    }
    return 0;
}
