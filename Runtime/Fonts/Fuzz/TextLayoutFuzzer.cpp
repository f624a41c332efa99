// libFuzzer entry over marked-up text laid out by the text mesh generator; built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/TextCorpus.
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/Fonts/Fuzz/TextLayoutFuzzInput.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"

namespace
{
int QuietLayoutConsole(int, const char*, va_list)
{
    return 0;
}

void StartEngineOnce()
{
    static const bool started = []
    {
        SetConsoleHandler(&QuietLayoutConsole);
        RegisterFonts();
        const char* const arguments[] = {"TextLayoutFuzzer"};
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
    RunTextLayoutInput(data, size);
    return 0;
}
