#pragma once

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// One input of the whole-file fuzz target, shared by the libFuzzer entry (Fuzz/) and the
// corrupt-file tests: the bytes are a serialized file, written to `path` and opened the way the
// persistent manager opens files. When the header and metadata are accepted, every object whose
// class can be created is read into a fresh object, which is then destroyed. Everything a file
// states (sizes, offsets, counts) is hostile: the readers must stop at the object's and the file's
// end. Needs the file system, the read manager and the object model running. The load result.
inline int RunSerializedFileInput(const uint8_t* data, size_t size, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return -1;
    if (size != 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    SerializedFile* serialized = SerializedFile::Create();
    const int result = serialized->InitializeRead(path, ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0));
    if (result == 0)
    {
        for (const ObjectInfo& info : serialized->GetObjects())
        {
            const ClassRegistryEntry* entry = Object::GetClassInfo(info.classID);
            if (entry == nullptr || entry->factory == nullptr)
                continue;
            Object* object = Object::CreateByClassID(info.classID, 0, kMemBaseObject, kCreateObjectDefault);
            // Abstract classes have a factory that makes nothing; the loader skips those objects too.
            if (object == nullptr)
                continue;
            bool safeRead = false;
            serialized->ReadObject(info.pathID, false, false, *object, safeRead);
            DestroyObjectNow(object);
        }
    }
    serialized->Release();
    return result;
}
