// libFuzzer entry over the "global-metadata.dat" parser; built by radir_fuzz_target and run by
// scripts/fuzz, seeded with Fuzz/Corpus. What parses must describe no more members than the file
// holds records for, and must write back into bytes that parse the same.
#include "Platform/ScriptingRuntime/MetadataFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace managed::MetadataFile;
    std::vector<ImageDescription> images;
    std::string error;
    if (!Parse(data, size, &images, &error))
        return 0;
    size_t members = 0;
    for (const ImageDescription& image : images)
    {
        for (const ClassDescription& klass : image.classes)
            members += 1 + klass.fields.size() + klass.methods.size();
    }
    // Every class, field and method is a record of at least 8 bytes, claimed once.
    if (members > size / 8)
        std::abort();
    const std::vector<uint8_t> written = Serialize(images);
    std::vector<ImageDescription> again;
    if (!Parse(written.data(), written.size(), &again, &error) || Serialize(again) != written)
        std::abort();
    return 0;
}
