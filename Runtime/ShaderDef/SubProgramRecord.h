#pragma once

#include "Runtime/ShaderDef/ParserShader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ShaderDef
{
constexpr uint32_t kSubProgramRecordMagic = 0x0C02C8A6u;

// Reads one serialized sub-program record (little-endian). Nothing when the magic is wrong, the
// block ends early anywhere, or a channel binding names a target outside -1..27 or a source
// outside -1..7. Keyword names are registered as they are read.
std::optional<ParserSubProgram> ReadSubProgramRecord(const uint8_t* begin, const uint8_t* end);

// The program type of a record, 0 when the block is shorter than 8 bytes or lacks the magic.
int32_t PeekSubProgramType(const uint8_t* begin, const uint8_t* end);

// Entry `index` of a shader's binary program data (a count, then offset and size pairs).
// Nothing when the data is empty, the index is not below the count, or the table or the entry
// lies outside the data.
std::optional<std::span<const uint8_t>> FindBinaryProgramEntry(std::span<const uint8_t> data, uint32_t index);
} // namespace ShaderDef
