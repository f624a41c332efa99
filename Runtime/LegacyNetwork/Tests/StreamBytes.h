#pragma once

#include "Platform/NetworkTransport/BitStream.h"

#include <cstdint>
#include <vector>

// The bytes a stream holds, for byte fixtures.
inline std::vector<uint8_t> StreamBytes(const transport::BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
