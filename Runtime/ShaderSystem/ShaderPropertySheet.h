#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

#include <cstddef>
#include <cstdint>

enum ShaderPropertyKind : int
{
    kShaderPropFloat = 0,
    kShaderPropVector = 1,
    kShaderPropMatrix = 2,
    kShaderPropTexture = 3,
    kShaderPropBuffer = 4,
    kShaderPropKindCount = 5,
};

enum ShaderPropertyFlags : uint8_t
{
    kShaderPropFlagColor = 1, // converted to the active colour space when set
    kShaderPropFlagDerived = 2, // companion vector of a texture property
};

// What a texture object tells a sheet when it is assigned: its id and dimension, its texel size
// vector (1/width, 1/height, width, height) and its HDR decode values. The unscaled pair is the
// copy kept at the data's own size, for drawing that must not see the padded GPU-side size.
struct ShaderTextureInfo
{
    int32_t textureID = 0;
    int32_t dimension = kTexDimNone;
    Vector4f texelSize {1, 1, 1, 1};
    Vector4f hdrDecode {1, 0.01f, 0, 0};
    int32_t unscaledTextureID = 0;
    Vector4f unscaledTexelSize {1, 1, 1, 1};
};

// What a shader declares for a texture property.
struct ShaderTexturePropertyDecl
{
    int32_t declaredDimension = kTexDimAny;
    int32_t defaultTextureName = -1;
};

// Shader property values addressed by FastPropertyName: one byte buffer of values and a flat
// name list grouped by kind, so lookups are short scans of one kind's range and the whole sheet
// hashes, copies and flattens as a few blocks. A value's offset never changes once it exists
// (new values go to the end of the buffer), which lets a texture slot keep its companions'
// offsets. Filled and read on the main thread; a flattened or reference-counted copy crosses to
// the device and is not modified once handed over.
class ShaderPropertySheet : public ThreadSharedObject
{
public:
    static constexpr uint32_t kHashSeed = 0x9747B28Cu;
    static constexpr int kValueSizes[kShaderPropKindCount] = {4, 16, 64, 28, 4};

    explicit ShaderPropertySheet(MemoryLabel label);
    ShaderPropertySheet(const ShaderPropertySheet& other, MemoryLabel label);
    ~ShaderPropertySheet() override = default;

    void CopyFrom(const ShaderPropertySheet& other);
    // With keepMemory the arrays keep their storage.
    void Clear(bool keepMemory);
    void Reserve(size_t count);
    // 0 for an empty sheet; stored and returned.
    int32_t ComputeHash();
    int32_t GetHash() const { return m_Hash; }
    // Changes with every write to the sheet and is never shared by two sheets or two states of
    // one: a reader that kept values prepared from the sheet compares it to see if they still hold.
    uint64_t GetVersion() const { return m_Version; }
    // The same names, kinds, flags and value bytes in the same places; the hash only narrows.
    bool HasSameValues(const ShaderPropertySheet& other) const;

    // Value offset of the first property of that kind and id, or -1.
    int FindFloat(int32_t id) const { return Find(kShaderPropFloat, id); }
    int FindVector(int32_t id) const { return Find(kShaderPropVector, id); }
    int FindMatrix(int32_t id) const { return Find(kShaderPropMatrix, id); }
    int FindTexture(int32_t id) const { return Find(kShaderPropTexture, id); }
    int FindBuffer(int32_t id) const { return Find(kShaderPropBuffer, id); }
    bool HasProperty(int32_t id) const;

    // Stored values read back in gamma space when the property is a colour.
    float GetFloatByIndex(int propertyIndex) const;
    Vector4f GetVectorByIndex(int propertyIndex) const;

    // The new property's value offset; the value is zero.
    int AddProperty(int32_t id, ShaderPropertyKind kind, int size, uint8_t flags);

    // A set colour flag marks the property as a colour for good; colours are stored converted.
    void SetFloat(int32_t id, bool isColor, float value);
    void SetVector(int32_t id, const Vector4f& value, bool isColor);
    void SetVectorComponent(int32_t id, int component, const Vector4f& defaultValue, bool isColor, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& value);

    // Texture slots, added with their companions when missing; null clears the slot.
    void SetTexture(int32_t id, const ShaderTextureInfo* texture);
    void SetTextureWithScaleOffset(
        int32_t id, const ShaderTextureInfo* texture, float scaleX, float scaleY, float offsetX, float offsetY);
    // The same with the texture's unscaled id and data size (GUI texture drawing).
    void SetTextureWithScaleOffsetUnscaled(
        int32_t id, const ShaderTextureInfo* texture, float scaleX, float scaleY, float offsetX, float offsetY);
    // A 2D device texture without a texture object; id 0 clears the slot.
    void SetTextureWithSize(
        int32_t id, int32_t textureID, float width, float height, float texelWidth, float texelHeight);
    // A slot without companions.
    void SetTextureID(int32_t id, int32_t textureID, int32_t dimension);
    void SetTexEnvData(int32_t id, const TexEnvData& data);
    // Offsets within 1e-6 of 0 store exactly 0, scales within 1e-6 of 1 exactly 1.
    void SetTextureScaleOffset(int32_t id, float scaleX, float scaleY, float offsetX, float offsetY);
    void SetTextureScaleOffsetComponent(int32_t id, int component, float value);
    int AddTextureProperty(int32_t id, const ShaderTexturePropertyDecl* declaration);
    // The companion vector named after the texture property plus `suffix`.
    int GetOrAddDerivedVector(int32_t textureID, const char* suffix);

    // Values at an offset.
    float GetFloat(int offset) const;
    Vector4f GetVector(int offset) const;
    Matrix4x4f GetMatrix(int offset) const;
    TexEnvData GetTexEnvData(int offset) const;

    // One block: ranges (6 x int32), names, offsets, flags padded to 4, values, hash.
    size_t GetFlatSize() const;
    void WriteFlat(void* destination) const;
    // Borrows the block (4-byte aligned; it must outlive the sheet's use). A block whose counts
    // or offsets do not fit its size is refused: false, the sheet left empty.
    bool ReadFlat(void* block, size_t size);

    int GetRangeBound(int bound) const { return m_Ranges[bound]; }
    int GetPropertyCount() const { return m_Ranges[kShaderPropKindCount]; }
    int32_t GetPropertyName(int propertyIndex) const { return m_Names[size_t(propertyIndex)]; }
    int GetValueOffset(int propertyIndex) const { return m_ValueOffsets[size_t(propertyIndex)]; }
    uint8_t GetPropertyFlags(int propertyIndex) const { return m_Flags[size_t(propertyIndex)]; }
    const uint8_t* GetValueData() const { return m_Values.data(); }
    size_t GetValueSize() const { return m_Values.size(); }

private:
    int Find(ShaderPropertyKind kind, int32_t id) const;
    int FindIndex(ShaderPropertyKind kind, int32_t id) const;
    // The property's index, adding it (flags = isColor) or marking it a colour.
    int FindOrAddIndex(ShaderPropertyKind kind, int32_t id, bool isColor, bool& added);
    int GetOrAddTextureSlot(int32_t id);
    void StoreFloat(int offset, float value);
    void StoreVector(int offset, const Vector4f& value);
    void StoreTexEnvData(int offset, const TexEnvData& data);
    void AssignTexture(int32_t id, int slotOffset, int32_t textureID, int32_t dimension, const Vector4f& texelSize,
        const Vector4f& hdrDecode);

    int32_t m_Ranges[kShaderPropKindCount + 1] = {};
    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_ValueOffsets;
    dynamic_array<uint8_t> m_Flags;
    dynamic_array<uint8_t> m_Values;
    int32_t m_Hash = 0;
    uint64_t m_Version = 0;
    void Touch();
};
