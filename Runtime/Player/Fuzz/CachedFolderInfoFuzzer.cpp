// libFuzzer entry over the download cache's two info texts: an item's "__info" and the cache's
// own info; built by radir_fuzz_target and run by scripts/fuzz, seeded with
// Corpus/CachedFolderInfo.
#include "Runtime/Player/Caching/CachedFolderInfo.h"

#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int64_t lastUseTime = 0;
    std::vector<CoreString> names;
    ParseCachedFolderInfo(text, &lastUseTime, &names);
    int64_t expiry = 0;
    int64_t oldest = 0;
    ParseCacheInfo(text, expiry, oldest);
    return 0;
}
