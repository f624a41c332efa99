// libFuzzer entry over a dynamic font's own file: the memory face FreeType opens from the font's
// bytes, its metrics and drawn glyphs; built by radir_fuzz_target and run by scripts/fuzz, seeded
// with Fuzz/Corpus.
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/Fonts/Fuzz/FontFaceFuzzInput.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"

namespace
{
int QuietFontConsole(int, const char*, va_list)
{
    return 0;
}

void StartEngineOnce()
{
    static const bool started = []
    {
        SetConsoleHandler(&QuietFontConsole);
        RegisterFonts();
        const char* const arguments[] = {"FontFaceFuzzer"};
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
    RunFontFaceInput(data, size);
    return 0;
}
