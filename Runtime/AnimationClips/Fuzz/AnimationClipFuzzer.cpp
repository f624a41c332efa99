// libFuzzer entry over the AnimationClip reader (native and byte-swapped streams); built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus.
#include "Runtime/AnimationClips/Fuzz/AnimationClipFuzzInput.h"
#include "Runtime/Animator/AnimationRegistration.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"

namespace
{
int QuietClipConsole(int, const char*, va_list)
{
    return 0;
}

void StartEngineOnce()
{
    static const bool started = []
    {
        SetConsoleHandler(&QuietClipConsole);
        RegisterAnimation();
        const char* const arguments[] = {"AnimationClipFuzzer"};
        StartRuntime(1, arguments);
        InitializeEngine();
        return true;
    }();
    (void)started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartEngineOnce();
    RunAnimationClipInput(data, size);
    return 0;
}
