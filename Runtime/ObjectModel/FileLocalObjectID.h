#pragma once

#include <cstdint>

// A reference as a serialized file stores it: which file (0 the file itself, n its n-th external
// reference) and the object's path id inside that file.
struct FileLocalObjectID
{
    int32_t fileID = 0;
    int64_t pathID = 0;

    friend bool operator==(const FileLocalObjectID&, const FileLocalObjectID&) = default;
};
static_assert(sizeof(FileLocalObjectID) == 16);
