#pragma once

#include <cstdint>

// One stored object of a serialized file, as its metadata lists it.
struct ObjectInfo
{
    int64_t pathID;
    uint32_t byteStart; // in the file, data offset included
    uint32_t byteSize;
    int32_t typeID;
    uint16_t classID;
    int16_t scriptTypeIndex; // -1: none
    uint8_t stripped;
};
static_assert(sizeof(ObjectInfo) == 32);
