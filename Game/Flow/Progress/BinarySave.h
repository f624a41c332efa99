#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <cstdint>

namespace Game
{
// Writes and reads one object graph as a binary object stream (the class library's
// BinaryFormatter): to a file, to bytes, or to a player preference as Base64 text. Reads accept
// only T and the classes T's fields declare, so bytes from outside can make nothing else.
//
// A file is kept safe across crashes and bad bytes: each save replaces it durably and first keeps
// the previous good file as its backup ("<path>.bak"); a file that cannot be read is set aside as
// "<path>.damaged" (or "<path>.damaged.N") and never overwritten, and the backup answers instead.
//
// A graph that decodes but that T's own `IsUsable` (where T has one) refuses counts as damaged too,
// and bytes beyond kMaxBytes are refused before they are parsed: the game writes far less.
struct BinarySave
{
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kDamagedSuffix = ".damaged";
    static constexpr int64_t kMaxBytes = 512 << 10;

    // The check a decoded graph must pass to count as read: T's `IsUsable`, or none.
    using UsableCheck = bool (*)(managed::Object* value);
    template<class T> static bool IsUsableAs(managed::Object* value)
    {
        if constexpr (requires(const T* decoded) { decoded->IsUsable(); })
            return static_cast<const T*>(value)->IsUsable();
        else
            return true;
    }

    // Raises SerializationException for a graph it cannot store and IOException when the file
    // cannot be written (the old file then stays) or the path is null.
    template<class T> static void Save(managed::String* path, T* value)
    {
        SaveObject(path, value, managed::ClassOf<T>(), &IsUsableAs<T>);
    }
    // Null when the path is null, or there is no file (nor backup) or none that reads as a T.
    template<class T> static T* Load(managed::String* path)
    {
        return static_cast<T*>(LoadObject(path, managed::ClassOf<T>(), &IsUsableAs<T>));
    }
    // Deletes the file and its backup; what was set aside stays.
    static void Delete(managed::String* path);

    static managed::ArrayOf<uint8_t>* ToBytes(managed::Object* value);
    template<class T> static T* FromBytes(managed::ArrayOf<uint8_t>* bytes)
    {
        return static_cast<T*>(FromBytesOf(bytes, managed::ClassOf<T>()));
    }

    static void SaveToPreference(managed::String* key, managed::Object* value);
    // Null for a missing or empty preference and, unlike a bare decoding, for text that is not
    // Base64: a damaged preference is no reason to fail.
    template<class T> static T* LoadFromPreference(managed::String* key)
    {
        return static_cast<T*>(LoadFromPreferenceOf(key, managed::ClassOf<T>()));
    }

    // The file in the persistent data folder ("/name" appended to it); null when the platform has
    // no such folder.
    static managed::String* PersistentFilePath(const char* name);

    static void SaveObject(managed::String* path, managed::Object* value, managed::Class* type, UsableCheck usable);
    static managed::Object* LoadObject(managed::String* path, managed::Class* type, UsableCheck usable);
    static managed::Object* FromBytesOf(managed::ArrayOf<uint8_t>* bytes, managed::Class* type);
    static managed::Object* LoadFromPreferenceOf(managed::String* key, managed::Class* type);
};
} // namespace Game
