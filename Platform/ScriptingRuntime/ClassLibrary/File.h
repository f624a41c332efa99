#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace managed
{
// System.IO.IOException.
struct IOException : SystemException
{
};
RADIR_MANAGED_TYPE(IOException);

// System.IO.File, as far as the game's saves use it. Files are the user's alone (0600), and a
// write replaces the file durably: the old file or the new one survives a kill or a full disk,
// never a partial one. Null paths raise ArgumentNullException; failures raise IOException.
struct File : Object
{
    // Files above this size are refused by ReadAllBytes: the saves are small.
    static constexpr int64_t kMaxReadBytes = 64 << 20;

    static bool Exists(String* path);
    // Nothing happens when there is no file.
    static void Delete(String* path);
    static ArrayOf<uint8_t>* ReadAllBytes(String* path);
    static void WriteAllBytes(String* path, ArrayOf<uint8_t>* bytes);
    // Renames the file; raises when the destination exists, so nothing is overwritten.
    static void Move(String* source, String* destination);
};
RADIR_MANAGED_TYPE(File);

// System.IO.Directory, as far as the game's tools use it.
struct Directory : Object
{
    static bool Exists(String* path);
    // Makes the folder and any missing parents; nothing happens when it exists.
    static void CreateDirectory(String* path);
};
RADIR_MANAGED_TYPE(Directory);
} // namespace managed
