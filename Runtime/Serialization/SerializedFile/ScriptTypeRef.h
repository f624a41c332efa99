#pragma once

#include <cstdint>

// The script object a stored script instance was made from: an external reference (counted from
// 1; 0 is the file itself) and a path id in that file.
struct ScriptTypeRef
{
    int32_t localSerializedFileIndex;
    int64_t pathID;
};
