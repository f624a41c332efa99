// libFuzzer entry over the eight GI block readers (byte 0 picks the tag, the rest is the file,
// read from the memory file system); built by radir_fuzz_target and run by scripts/fuzz, seeded
// with Corpus (whole files in our layouts, written by Tests/GIBlockFiles.py).
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/GlobalIllumination/Tests/GIBlockFuzzInput.h"

namespace
{
int QuietGIConsole(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (SetConsoleHandler(&QuietGIConsole), CreateFileSystem(), true);
    (void)ready;
    RunGIBlockInput(data, size);
    return 0;
}
