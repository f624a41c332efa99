// libFuzzer entry over a cached procedural output file held in memory: header checks, size checks
// and the LZ4 block; built by radir_fuzz_target and run by scripts/fuzz, seeded with Corpus.
#include "Runtime/ProceduralMaterials/SubstanceOutputCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SubstanceOutputTexture output;
    if (DecodeSubstanceCacheFile(data, size, output))
        FreeSubstanceOutput(output.buffer);
    return 0;
}
