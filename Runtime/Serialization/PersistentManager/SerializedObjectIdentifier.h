#pragma once

#include <cstdint>

// The global identity of a stored object: the persistent manager's index of its file and its
// path id inside that file.
struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int64_t pathID = 0;

    friend bool operator==(const SerializedObjectIdentifier&, const SerializedObjectIdentifier&) = default;
    friend bool operator<(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        if (a.serializedFileIndex != b.serializedFileIndex)
            return a.serializedFileIndex < b.serializedFileIndex;
        return a.pathID < b.pathID;
    }
};
static_assert(sizeof(SerializedObjectIdentifier) == 16);
