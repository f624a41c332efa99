#include "Runtime/ShaderSystem/Materials/Shader.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Archive/Lz4Decompressor.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(Shader)
RADIR_IMPLEMENT_RUN_TRANSFER(Shader)

namespace
{
// An LZ4 block cannot expand more than this; a larger stated size is damage, not data.
constexpr uint64_t kLz4MaxExpansion = 255;

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
{
}

Shader::~Shader() = default;

void Shader::SetCompressedSubProgramData(const uint8_t* compressed, size_t compressedLength, uint32_t decompressedSize)
{
    FreeSubProgramData();
    if (compressedLength == 0 || decompressedSize == 0
        || uint64_t(decompressedSize) > uint64_t(compressedLength) * kLz4MaxExpansion + 16)
        return;
    m_SubProgramData.resize_uninitialized(decompressedSize);
    size_t sourceLength = compressedLength;
    size_t produced = decompressedSize;
    // A block that yields fewer bytes than stated would leave programs pointing at garbage.
    if (!Lz4Decompressor().Decompress(compressed, sourceLength, m_SubProgramData.data(), produced)
        || produced != decompressedSize)
        FreeSubProgramData();
}

void Shader::FreeSubProgramData()
{
    m_SubProgramData.clear_dealloc();
}

bool Shader::GetSubProgramData(int index, const uint8_t*& data, uint32_t& length) const
{
    data = nullptr;
    length = 0;
    const uint64_t size = m_SubProgramData.size();
    if (size < 4 || index < 0)
        return false;
    const uint8_t* bytes = m_SubProgramData.data();
    const uint64_t count = ReadLittleEndian32(bytes);
    // The whole table must fit, not only the entry asked for.
    if (uint64_t(index) >= count || 4 + 8 * count > size)
        return false;
    const uint64_t offset = ReadLittleEndian32(bytes + 4 + 8 * uint64_t(index));
    const uint64_t programLength = ReadLittleEndian32(bytes + 8 + 8 * uint64_t(index));
    if (offset + programLength > size)
        return false;
    data = bytes + offset;
    length = uint32_t(programLength);
    return true;
}
