// libFuzzer entry over the compiled animation readers (controller constant and muscle clip, native
// and byte-swapped streams); built by radir_fuzz_target and run by scripts/fuzz, seeded with
// Fuzz/Corpus. Whatever is read must load without a fault and be written again.
#include "Runtime/AnimationCore/Fuzz/CompiledAnimationFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunCompiledAnimationInput(data, size);
    return 0;
}
