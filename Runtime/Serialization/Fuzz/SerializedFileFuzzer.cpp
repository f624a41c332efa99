// libFuzzer entry over whole serialized files (header, metadata and object reads); built only
// with RADIR_FUZZ, like the metadata target beside it:
//   cmake --build build/fuzz --target SerializedFileFuzzer
//   mkdir -p /tmp/file-corpus
//   ASAN_OPTIONS=poison_array_cookie=0 build/fuzz/Runtime/Serialization/SerializedFileFuzzer /tmp/file-corpus
// Objects are read into the engine's own classes that this library holds.
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Tests/SerializedFileFuzzInput.h"

#include <string>
#include <unistd.h>

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

const std::string& SetUp()
{
    static const std::string path = []
    {
        SetConsoleHandler(&Quiet);
        CreateFileSystem();
        CreateAsyncReadManager();
        Object::StaticInitialize();
        PreloadData::RegisterClass();
        ResourceManager::RegisterClass();
        Radir::GameObject::RegisterClass();
        Transform::RegisterClass();
        Object::BuildClassRegistry();
        return "/tmp/radir-file-fuzz-" + std::to_string(getpid());
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunSerializedFileInput(data, size, SetUp().c_str());
    return 0;
}
