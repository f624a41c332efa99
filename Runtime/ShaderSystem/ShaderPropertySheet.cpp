/*
 * Stores shader properties as parallel arrays of name id, byte offset and flags, grouped by kind,
 * over one packed byte buffer of values. m_Ranges[kind] to m_Ranges[kind + 1] bounds a kind's
 * entries. Setters find or add an entry and write its bytes at the offset; a texture entry holds a
 * TexEnvData whose own offsets lead to its _ST, _TexelSize and _HDR vectors in the same buffer.
 * New values go at the buffer's end, so offsets survive additions while indices shift. Writes take
 * a new version number but leave the hash alone until ComputeHash.
 */
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kSheetRangeBytes = (kShaderPropKindCount + 1) * 4;
const Vector4f kDefaultScaleOffset {1, 1, 0, 0};
const Vector4f kDefaultTexelSize {1, 1, 1, 1};
// The decode values of a texture of usage 0 in gamma space.
const Vector4f kDefaultHDRDecode {1, 0.01f, 0, 0};

// Rounds up to a multiple of four, 5 to 8 and 4 to 4, so that the values after the flags start
// 4-byte aligned in a flat block.
size_t PadToFour(size_t count)
{
    return (count + 3) & ~size_t(3);
}

// Conversion happens as a value is written, by the colour space of that moment; values stored
// before a change of space are not converted again.
bool ConvertsColors(uint8_t flags)
{
    return (flags & kShaderPropFlagColor) != 0 && IsLinearShaderColorSpace();
}

Vector4f VectorToLinear(const Vector4f& v)
{
    return Vector4f(GammaToLinearSpace(v.x), GammaToLinearSpace(v.y), GammaToLinearSpace(v.z), v.w);
}

// One counter for all sheets, so two sheets do not draw the same version number. Relaxed order is
// enough, as only the uniqueness of the number matters.
std::atomic<uint64_t> s_SheetVersions {0};

float SnapNear(float value, float target)
{
    return std::fabs(value - target) <= 1e-6f ? target : value;
}
} // namespace

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label)
    : m_Names(label)
    , m_ValueOffsets(label)
    , m_Flags(label)
    , m_Values(label)
{
    Touch();
}

void ShaderPropertySheet::Touch()
{
    m_Version = s_SheetVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

ShaderPropertySheet::ShaderPropertySheet(const ShaderPropertySheet& other, MemoryLabel label)
    : ShaderPropertySheet(label)
{
    CopyFrom(other);
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& other)
{
    Touch();
    if (&other == this)
        return;
    // The offsets are relative to the value buffer, those inside TexEnvData included, so a plain
    // copy of the arrays needs no adjustment.
    std::memcpy(m_Ranges, other.m_Ranges, sizeof(m_Ranges));
    m_Names.assign(other.m_Names.begin(), other.m_Names.end());
    m_ValueOffsets.assign(other.m_ValueOffsets.begin(), other.m_ValueOffsets.end());
    m_Flags.assign(other.m_Flags.begin(), other.m_Flags.end());
    m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    m_Hash = other.m_Hash;
}

void ShaderPropertySheet::Clear(bool keepMemory)
{
    Touch();
    std::memset(m_Ranges, 0, sizeof(m_Ranges));
    m_Hash = 0;
    // Arrays that ReadFlat pointed into a caller's block do not own their memory, and must let go
    // of it instead of keeping it for reuse.
    if (keepMemory && m_Names.owns_data() && m_Values.owns_data())
    {
        m_Names.clear();
        m_ValueOffsets.clear();
        m_Flags.clear();
        m_Values.clear();
        return;
    }
    m_Names.clear_dealloc();
    m_ValueOffsets.clear_dealloc();
    m_Flags.clear_dealloc();
    m_Values.clear_dealloc();
}

void ShaderPropertySheet::Reserve(size_t count)
{
    m_Names.reserve(count);
    m_ValueOffsets.reserve(count);
    m_Flags.reserve(count);
}

// Compares layout as well as content, byte for byte: the same two floats added in the opposite
// order give false, as do 0.0 and -0.0. Version and hash are not looked at.
bool ShaderPropertySheet::HasSameValues(const ShaderPropertySheet& other) const
{
    if (this == &other)
        return true;
    for (int bound = 0; bound <= kShaderPropKindCount; ++bound)
    {
        if (m_Ranges[bound] != other.m_Ranges[bound])
            return false;
    }
    const size_t count = m_Names.size();
    if (count != other.m_Names.size() || m_Values.size() != other.m_Values.size())
        return false;
    // Empty arrays may have no storage at all.
    const auto same
        = [](const void* a, const void* b, size_t bytes) { return bytes == 0 || std::memcmp(a, b, bytes) == 0; };
    return same(m_Names.data(), other.m_Names.data(), count * sizeof(int32_t))
        && same(m_ValueOffsets.data(), other.m_ValueOffsets.data(), count * sizeof(int32_t))
        && same(m_Flags.data(), other.m_Flags.data(), count)
        && same(m_Values.data(), other.m_Values.data(), m_Values.size());
}

// Each array is hashed with the previous result as seed, so the value depends on the order of
// addition. It is also kept in m_Hash, which WriteFlat writes out as it stands; call this after
// the last change and before writing.
int32_t ShaderPropertySheet::ComputeHash()
{
    if (m_Names.empty())
        return m_Hash = 0;
    uint32_t hash = MurmurHash2A(m_Names.data(), m_Names.size() * 4, kHashSeed);
    hash = MurmurHash2A(m_ValueOffsets.data(), m_ValueOffsets.size() * 4, hash);
    hash = MurmurHash2A(m_Flags.data(), m_Flags.size(), hash);
    hash = MurmurHash2A(m_Values.data(), m_Values.size(), hash);
    return m_Hash = int32_t(hash);
}

// Returns a position in the parallel arrays, good only until the next addition; Find gives the
// byte offset, which stays good.
int ShaderPropertySheet::FindIndex(ShaderPropertyKind kind, int32_t id) const
{
    for (int i = m_Ranges[kind]; i < m_Ranges[kind + 1]; ++i)
    {
        if (m_Names[size_t(i)] == id)
            return i;
    }
    return -1;
}

int ShaderPropertySheet::Find(ShaderPropertyKind kind, int32_t id) const
{
    const int index = FindIndex(kind, id);
    return index < 0 ? -1 : m_ValueOffsets[size_t(index)];
}

bool ShaderPropertySheet::HasProperty(int32_t id) const
{
    for (int i = 0; i < GetPropertyCount(); ++i)
    {
        if (m_Names[size_t(i)] == id)
            return true;
    }
    return false;
}

// Takes a property index, not an offset, and undoes the colour conversion; GetFloat returns the
// stored number as it is.
float ShaderPropertySheet::GetFloatByIndex(int propertyIndex) const
{
    const float value = GetFloat(m_ValueOffsets[size_t(propertyIndex)]);
    return ConvertsColors(m_Flags[size_t(propertyIndex)]) ? LinearToGammaSpace(value) : value;
}

Vector4f ShaderPropertySheet::GetVectorByIndex(int propertyIndex) const
{
    Vector4f value = GetVector(m_ValueOffsets[size_t(propertyIndex)]);
    if (ConvertsColors(m_Flags[size_t(propertyIndex)]))
        value
            = Vector4f(LinearToGammaSpace(value.x), LinearToGammaSpace(value.y), LinearToGammaSpace(value.z), value.w);
    return value;
}

// Does not look for an existing entry; callers have done so. The entry goes to the end of its kind
// and the later bounds move up: with bounds 0, 2, 3, adding to kind 0 inserts at 2 and leaves 0,
// 3, 4. The value is appended zero-filled.
int ShaderPropertySheet::AddProperty(int32_t id, ShaderPropertyKind kind, int size, uint8_t flags)
{
    Touch();
    const int insertAt = m_Ranges[kind + 1];
    for (int bound = kind + 1; bound <= kShaderPropKindCount; ++bound)
        ++m_Ranges[bound];
    const int offset = int(m_Values.size());
    m_Names.insert(m_Names.begin() + insertAt, id);
    m_ValueOffsets.insert(m_ValueOffsets.begin() + insertAt, offset);
    m_Flags.insert(m_Flags.begin() + insertAt, flags);
    m_Values.resize_initialized(m_Values.size() + size_t(size), 0);
    return offset;
}

int ShaderPropertySheet::FindOrAddIndex(ShaderPropertyKind kind, int32_t id, bool isColor, bool& added)
{
    Touch();
    const int index = FindIndex(kind, id);
    added = index < 0;
    if (added)
    {
        AddProperty(id, kind, kValueSizes[kind], isColor ? kShaderPropFlagColor : 0);
        return m_Ranges[kind + 1] - 1;
    }
    // The flag is added but not taken away: a later call with isColor false leaves it set, and the
    // setters go by the stored flag.
    if (isColor)
        m_Flags[size_t(index)] |= kShaderPropFlagColor;
    return index;
}

void ShaderPropertySheet::SetFloat(int32_t id, bool isColor, float value)
{
    bool added = false;
    const int index = FindOrAddIndex(kShaderPropFloat, id, isColor, added);
    StoreFloat(
        m_ValueOffsets[size_t(index)], ConvertsColors(m_Flags[size_t(index)]) ? GammaToLinearSpace(value) : value);
}

void ShaderPropertySheet::SetVector(int32_t id, const Vector4f& value, bool isColor)
{
    bool added = false;
    const int index = FindOrAddIndex(kShaderPropVector, id, isColor, added);
    StoreVector(m_ValueOffsets[size_t(index)], ConvertsColors(m_Flags[size_t(index)]) ? VectorToLinear(value) : value);
}

void ShaderPropertySheet::SetVectorComponent(
    int32_t id, int component, const Vector4f& defaultValue, bool isColor, float value)
{
    bool added = false;
    const int index = FindOrAddIndex(kShaderPropVector, id, isColor, added);
    const int offset = m_ValueOffsets[size_t(index)];
    const bool converts = ConvertsColors(m_Flags[size_t(index)]);
    // A new vector gets its other components from the default, which is stored even when
    // `component` turns out to be out of range.
    if (added)
        StoreVector(offset, converts ? VectorToLinear(defaultValue) : defaultValue);
    if (component < 0 || component > 3)
        return;
    Vector4f stored = GetVector(offset);
    stored[component] = converts && component < 3 ? GammaToLinearSpace(value) : value;
    StoreVector(offset, stored);
}

void ShaderPropertySheet::SetMatrix(int32_t id, const Matrix4x4f& value)
{
    Touch();
    int offset = FindMatrix(id);
    if (offset < 0)
        offset = AddProperty(id, kShaderPropMatrix, kValueSizes[kShaderPropMatrix], 0);
    std::memcpy(m_Values.data() + offset, value.GetPtr(), 64);
}

// Joins the texture's name and the suffix, "_MainTex" and "_ST" to "_MainTex_ST", and returns that
// vector's byte offset. A vector already there keeps its value and gains the derived flag; a new
// one is zero-filled, so callers store a value next.
int ShaderPropertySheet::GetOrAddDerivedVector(int32_t textureID, const char* suffix)
{
    Touch();
    const CoreString name = ConcatStrings(FastPropertyName::GetName(textureID), suffix);
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name.c_str());
    const int index = FindIndex(kShaderPropVector, id);
    if (index >= 0)
    {
        m_Flags[size_t(index)] |= kShaderPropFlagDerived;
        return m_ValueOffsets[size_t(index)];
    }
    return AddProperty(id, kShaderPropVector, kValueSizes[kShaderPropVector], kShaderPropFlagDerived);
}

int ShaderPropertySheet::AddTextureProperty(int32_t id, const ShaderTexturePropertyDecl* declaration)
{
    TexEnvData data;
    if (declaration != nullptr)
    {
        data.declaredDimension = declaration->declaredDimension;
        data.defaultTextureName = declaration->defaultTextureName;
    }
    data.scaleOffsetIndex = GetOrAddDerivedVector(id, "_ST");
    StoreVector(data.scaleOffsetIndex, kDefaultScaleOffset);
    data.texelSizeIndex = GetOrAddDerivedVector(id, "_TexelSize");
    StoreVector(data.texelSizeIndex, kDefaultTexelSize);
    data.hdrIndex = GetOrAddDerivedVector(id, "_HDR");
    StoreVector(data.hdrIndex, kDefaultHDRDecode);
    const int offset = AddProperty(id, kShaderPropTexture, kValueSizes[kShaderPropTexture], 0);
    StoreTexEnvData(offset, data);
    return offset;
}

int ShaderPropertySheet::GetOrAddTextureSlot(int32_t id)
{
    const int offset = FindTexture(id);
    return offset >= 0 ? offset : AddTextureProperty(id, nullptr);
}

void ShaderPropertySheet::AssignTexture(int32_t id, int slotOffset, int32_t textureID, int32_t dimension,
    const Vector4f& texelSize, const Vector4f& hdrDecode)
{
    // Works on a copy of the record, since adding a vector may move the value buffer; the record
    // is written back at the end at the same offset.
    TexEnvData data = GetTexEnvData(slotOffset);
    data.SetTexture(textureID, dimension, id);
    if (data.texelSizeIndex < 0)
        data.texelSizeIndex = GetOrAddDerivedVector(id, "_TexelSize");
    if (data.hdrIndex < 0)
        data.hdrIndex = GetOrAddDerivedVector(id, "_HDR");
    // The default is stored only when the vector is first linked, so changing the texture keeps
    // the scale and offset set earlier.
    if (data.scaleOffsetIndex < 0)
    {
        data.scaleOffsetIndex = GetOrAddDerivedVector(id, "_ST");
        StoreVector(data.scaleOffsetIndex, kDefaultScaleOffset);
    }
    StoreVector(data.texelSizeIndex, texelSize);
    StoreVector(data.hdrIndex, hdrDecode);
    StoreTexEnvData(slotOffset, data);
}

void ShaderPropertySheet::SetTexture(int32_t id, const ShaderTextureInfo* texture)
{
    const int slot = GetOrAddTextureSlot(id);
    if (texture != nullptr)
        AssignTexture(id, slot, texture->textureID, texture->dimension, texture->texelSize, texture->hdrDecode);
    else
        AssignTexture(id, slot, 0, kTexDimNone, kDefaultTexelSize, kDefaultHDRDecode);
}

void ShaderPropertySheet::SetTextureWithScaleOffset(
    int32_t id, const ShaderTextureInfo* texture, float scaleX, float scaleY, float offsetX, float offsetY)
{
    SetTexture(id, texture);
    SetTextureScaleOffset(id, scaleX, scaleY, offsetX, offsetY);
}

void ShaderPropertySheet::SetTextureWithScaleOffsetUnscaled(
    int32_t id, const ShaderTextureInfo* texture, float scaleX, float scaleY, float offsetX, float offsetY)
{
    if (texture == nullptr)
    {
        SetTextureWithScaleOffset(id, nullptr, scaleX, scaleY, offsetX, offsetY);
        return;
    }
    ShaderTextureInfo unscaled = *texture;
    unscaled.textureID = texture->unscaledTextureID;
    unscaled.texelSize = texture->unscaledTexelSize;
    SetTextureWithScaleOffset(id, &unscaled, scaleX, scaleY, offsetX, offsetY);
}

// Texel sizes are stored as passed, not worked out from width and height: for 256 by 128 the
// caller gives 1/256 and 1/128. With textureID 0 all four are ignored.
void ShaderPropertySheet::SetTextureWithSize(
    int32_t id, int32_t textureID, float width, float height, float texelWidth, float texelHeight)
{
    const int slot = GetOrAddTextureSlot(id);
    if (textureID != 0)
        AssignTexture(
            id, slot, textureID, kTexDim2D, Vector4f(texelWidth, texelHeight, width, height), kDefaultHDRDecode);
    else
        AssignTexture(id, slot, 0, kTexDimNone, kDefaultTexelSize, kDefaultHDRDecode);
}

// Changes only id and dimension. A new slot gets no derived vectors here; AssignTexture and
// SetTextureScaleOffset link them when their offsets are negative.
void ShaderPropertySheet::SetTextureID(int32_t id, int32_t textureID, int32_t dimension)
{
    int offset = FindTexture(id);
    if (offset < 0)
    {
        offset = AddProperty(id, kShaderPropTexture, kValueSizes[kShaderPropTexture], 0);
        StoreTexEnvData(offset, TexEnvData());
    }
    TexEnvData data = GetTexEnvData(offset);
    data.SetTexture(textureID, dimension, id);
    StoreTexEnvData(offset, data);
}

// The record is stored unchanged, so its vector offsets must already refer to this sheet's value
// buffer.
void ShaderPropertySheet::SetTexEnvData(int32_t id, const TexEnvData& data)
{
    int offset = FindTexture(id);
    if (offset < 0)
        offset = AddProperty(id, kShaderPropTexture, kValueSizes[kShaderPropTexture], 0);
    StoreTexEnvData(offset, data);
}

void ShaderPropertySheet::SetTextureScaleOffset(int32_t id, float scaleX, float scaleY, float offsetX, float offsetY)
{
    const int slot = GetOrAddTextureSlot(id);
    TexEnvData data = GetTexEnvData(slot);
    if (data.scaleOffsetIndex < 0)
    {
        data.scaleOffsetIndex = GetOrAddDerivedVector(id, "_ST");
        StoreTexEnvData(slot, data);
    }
    // Both or neither: a near-identity transform becomes exactly the identity.
    if (SnapNear(offsetX, 0) == 0 && SnapNear(offsetY, 0) == 0)
        offsetX = offsetY = 0;
    // Scale (1.0000005, 1) becomes (1, 1), while (1.0000005, 2) is kept as given since y is not
    // near 1.
    if (SnapNear(scaleX, 1) == 1 && SnapNear(scaleY, 1) == 1)
        scaleX = scaleY = 1;
    StoreVector(data.scaleOffsetIndex, Vector4f(scaleX, scaleY, offsetX, offsetY));
}

void ShaderPropertySheet::SetTextureScaleOffsetComponent(int32_t id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    const int slot = FindTexture(id);
    // Components 0 and 1 are scale, 2 and 3 offset; the ones not set come from the stored vector,
    // or from the identity when there is none.
    Vector4f current = kDefaultScaleOffset;
    if (slot >= 0)
    {
        const TexEnvData data = GetTexEnvData(slot);
        if (data.scaleOffsetIndex >= 0)
            current = GetVector(data.scaleOffsetIndex);
    }
    current[component] = value;
    SetTextureScaleOffset(id, current.x, current.y, current.z, current.w);
}

// Copies the bytes out instead of reading the buffer through a float pointer. The offset is not
// checked, so the -1 that Find returns for a missing property must be caught before.
float ShaderPropertySheet::GetFloat(int offset) const
{
    float value;
    std::memcpy(&value, m_Values.data() + offset, sizeof(value));
    return value;
}

Vector4f ShaderPropertySheet::GetVector(int offset) const
{
    Vector4f value;
    std::memcpy(value.GetPtr(), m_Values.data() + offset, 16);
    return value;
}

Matrix4x4f ShaderPropertySheet::GetMatrix(int offset) const
{
    Matrix4x4f value;
    std::memcpy(value.GetPtr(), m_Values.data() + offset, 64);
    return value;
}

TexEnvData ShaderPropertySheet::GetTexEnvData(int offset) const
{
    TexEnvData value;
    std::memcpy(&value, m_Values.data() + offset, sizeof(value));
    return value;
}

void ShaderPropertySheet::StoreFloat(int offset, float value)
{
    Touch();
    std::memcpy(m_Values.data() + offset, &value, sizeof(value));
}

void ShaderPropertySheet::StoreVector(int offset, const Vector4f& value)
{
    Touch();
    std::memcpy(m_Values.data() + offset, &value.x, 16);
}

void ShaderPropertySheet::StoreTexEnvData(int offset, const TexEnvData& data)
{
    Touch();
    std::memcpy(m_Values.data() + offset, &data, sizeof(data));
}

// Bounds, names, offsets, padded flags, values and the 4-byte hash. Two floats and a vector take
// 24 + 4 + 24 + 4 = 56 bytes after the bounds.
size_t ShaderPropertySheet::GetFlatSize() const
{
    const size_t count = size_t(GetPropertyCount());
    return kSheetRangeBytes + 8 * count + PadToFour(count) + m_Values.size() + 4;
}

void ShaderPropertySheet::WriteFlat(void* destination) const
{
    const size_t count = size_t(GetPropertyCount());
    uint8_t* out = static_cast<uint8_t*>(destination);
    std::memcpy(out, m_Ranges, kSheetRangeBytes);
    out += kSheetRangeBytes;
    std::memcpy(out, m_Names.data(), count * 4);
    out += count * 4;
    std::memcpy(out, m_ValueOffsets.data(), count * 4);
    out += count * 4;
    std::memcpy(out, m_Flags.data(), count);
    // Padding is zeroed so that equal sheets with equal hashes produce equal blocks.
    std::memset(out + count, 0, PadToFour(count) - count);
    out += PadToFour(count);
    std::memcpy(out, m_Values.data(), m_Values.size());
    out += m_Values.size();
    std::memcpy(out, &m_Hash, 4);
}

// Takes over a block laid out by WriteFlat without copying the arrays: they point into it, so it
// must outlive their use. The sheet is cleared first and filled only after the checks, so a false
// return leaves it empty.
bool ShaderPropertySheet::ReadFlat(void* block, size_t size)
{
    Clear(false);
    uint8_t* in = static_cast<uint8_t*>(block);
    // Names and offsets are used in place as int32_t, hence the 4-byte alignment; the smallest
    // block is the bounds and the hash.
    if (in == nullptr || (reinterpret_cast<uintptr_t>(in) & 3) != 0 || size < size_t(kSheetRangeBytes) + 4)
        return false;
    int32_t ranges[kShaderPropKindCount + 1];
    std::memcpy(ranges, in, kSheetRangeBytes);
    if (ranges[0] != 0)
        return false;
    for (int bound = 1; bound <= kShaderPropKindCount; ++bound)
    {
        if (ranges[bound] < ranges[bound - 1])
            return false;
    }
    const size_t count = size_t(ranges[kShaderPropKindCount]);
    const size_t fixedBytes = size_t(kSheetRangeBytes) + 4;
    // A property needs at least 12 bytes: name, offset and a 4-byte value. Dividing the space,
    // rather than multiplying the count, keeps a huge count from overflowing the sizes below.
    if (count > (size - fixedBytes) / 12)
        return false;
    const size_t headBytes = kSheetRangeBytes + 8 * count + PadToFour(count);
    if (headBytes + 4 > size)
        return false;
    // The value length is not stored but is what lies between the flags and the hash, so `size`
    // must be the exact block size: 56 bytes after the bounds with 3 properties leave 24.
    const size_t valueBytes = size - headBytes - 4;
    int32_t* names = reinterpret_cast<int32_t*>(in + kSheetRangeBytes);
    int32_t* offsets = names + count;
    uint8_t* flags = reinterpret_cast<uint8_t*>(offsets + count);
    uint8_t* values = in + headBytes;
    for (int kind = 0; kind < kShaderPropKindCount; ++kind)
    {
        for (int i = ranges[kind]; i < ranges[kind + 1]; ++i)
        {
            // Getters do not check offsets, so each value is held here against the size of its
            // kind.
            const int32_t offset = offsets[i];
            if (offset < 0 || size_t(offset) + size_t(kValueSizes[kind]) > valueBytes)
                return false;
        }
    }
    std::memcpy(m_Ranges, ranges, sizeof(m_Ranges));
    m_Names.assign_external(names, names + count);
    m_ValueOffsets.assign_external(offsets, offsets + count);
    m_Flags.assign_external(flags, flags + count);
    m_Values.assign_external(values, values + valueBytes);
    std::memcpy(&m_Hash, in + size - 4, 4);
    return true;
}
