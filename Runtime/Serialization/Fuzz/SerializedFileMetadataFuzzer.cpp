// libFuzzer entry over the serialized-file metadata reader; built by radir_fuzz_target:
//   RADIR_FUZZ_TARGETS=SerializedFileMetadataFuzzer scripts/fuzz 60
// or by hand, from the build scripts/fuzz configures, with a working corpus of your own:
//   cmake --build build/fuzz --target SerializedFileMetadataFuzzer && mkdir -p /tmp/corpus
//   ASAN_OPTIONS=poison_array_cookie=0 build/fuzz/Runtime/Serialization/SerializedFileMetadataFuzzer
//       -max_total_time=60 /tmp/corpus Runtime/Serialization/Fuzz/Corpus
// clang's sanitizer marks the cookie of every array with a destructor; the engine heap later
// reuses that memory for its own block headers, hence poison_array_cookie=0. New inputs go to the
// first folder; the committed seeds stay as they are.
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Serialization/Tests/SerializedFileMetadataFuzzInput.h"

#include <cstdlib>

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (SetConsoleHandler(&Quiet), true);
    (void)quiet;
    if (!RunSerializedFileMetadataInput(data, size))
        std::abort();
    return 0;
}
