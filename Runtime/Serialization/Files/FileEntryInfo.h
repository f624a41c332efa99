#pragma once

#include "Runtime/CoreServices/Paths/FileModificationTime.h"
#include "Runtime/Serialization/Files/FileTypes.h"

// One result of a directory listing. Listings append these to one growable array, so the path
// lives inline and a listing allocates nothing per entry.
struct FileEntryInfo
{
    char path[kFilePathBufferSize]; // full path of the entry, NUL-terminated
    FileModificationTime modificationTime;
    bool isDirectory;
    bool hidden; // the name begins with "."
};
