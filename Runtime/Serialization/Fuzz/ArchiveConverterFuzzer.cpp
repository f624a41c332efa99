// libFuzzer entry over the chunk-fed archive converter (header parsing on a growing stream, raw
// copies and rewrites through the reader and writer); built by radir_fuzz_target and run by
// scripts/fuzz, seeded with Corpus/Archive (the first byte of a seed picks the piece sizes).
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Tests/ArchiveConverterFuzzInput.h"

namespace
{
int QuietConverterConsole(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (SetConsoleHandler(&QuietConverterConsole), CreateFileSystem(), true);
    (void)ready;
    RunArchiveConverterInput(data, size);
    return 0;
}
