// libFuzzer entry over the archive reader (header, block info, directory, block decoding and node
// reads); built by radir_fuzz_target and run by scripts/fuzz, seeded with Corpus/Archive.
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Tests/ArchiveFuzzInput.h"

namespace
{
int QuietArchiveConsole(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (SetConsoleHandler(&QuietArchiveConsole), CreateFileSystem(), true);
    (void)ready;
    RunArchiveInput(data, size);
    return 0;
}
