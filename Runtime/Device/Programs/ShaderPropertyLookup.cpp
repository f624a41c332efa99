/*
 * Finds the value of a property name id for a program and reports where it came from. Built-in ids
 * are answered from the built-in block; other names are searched in the local sheet, then in the
 * global one, so a local value hides a global one. A lookup without a result still returns a
 * usable default, and the origin tells the caller that it was one. PrepareValues relies on that
 * origin to decide which stream values to patch later, so every path has to set it.
 */
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"

#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>

namespace
{
// Null until SetDefaultTextureIDFunction is called; until then missing textures resolve to id 0.
DefaultTextureIDFunction s_DefaultTextureID = nullptr;

// Static, so a reference to it stays valid after the call; it is built on first use.
const BuiltinShaderParams& DefaultBuiltinBlock()
{
    static const BuiltinShaderParams block;
    return block;
}

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void SetOrigin(ShaderPropertyOrigin& origin, int source, int position)
{
    origin.source = source;
    origin.position = position;
}

// The offset of the name's value of one kind: local sheet, then global sheet; -1 when absent.
template<typename FindFunction>
int FindInSheets(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
    FindFunction find, const ShaderPropertySheet*& sheet, ShaderPropertyOrigin& origin)
{
    int offset = -1;
    if (local != nullptr && (offset = find(*local, id)) >= 0)
    {
        sheet = local;
        SetOrigin(origin, kPropertySourceLocal, offset);
        return offset;
    }
    if (global != nullptr && (offset = find(*global, id)) >= 0)
    {
        sheet = global;
        SetOrigin(origin, kPropertySourceGlobal, offset);
        return offset;
    }
    // Separates a parameter whose name has no id from a named value nobody has set: only the
    // second gets a patch in the stream.
    SetOrigin(origin, id == FastPropertyName::kInvalid ? kPropertySourceNoName : kPropertySourceMissing, -1);
    return -1;
}

// Built-in ids are answered from the block; false for user names. A built-in of another kind is
// a missing value.
bool IsBuiltinOfKind(int32_t id, uint32_t tag, int count, ShaderPropertyOrigin& origin, int& index)
{
    if (!FastPropertyName::IsBuiltin(id))
        return false;
    index = FastPropertyName::BuiltinIndex(id);
    if ((uint32_t(id) & FastPropertyName::kTagMask) == tag && index < count)
        SetOrigin(origin, kPropertySourceBuiltin, index);
    else
    {
        SetOrigin(origin, kPropertySourceMissing, -1);
        index = -1;
    }
    return true;
}
} // namespace

void SetDefaultTextureIDFunction(DefaultTextureIDFunction function)
{
    s_DefaultTextureID = function;
}

// Also the last resort of Texture, when neither a built-in nor a sheet has a fitting one.
int32_t GetDefaultTextureIDForDimension(int dimension)
{
    return s_DefaultTextureID != nullptr ? s_DefaultTextureID(dimension) : 0;
}

ShaderPropertyLookup::ShaderPropertyLookup(
    const ShaderPropertySheet* local, const ShaderPropertySheet* global, const BuiltinShaderParams* builtins)
    : m_Local(local)
    , m_Global(global)
    , m_Builtins(builtins != nullptr ? *builtins : DefaultBuiltinBlock())
{
}

// Built-ins have no scalar kind, so a scalar reads the x component of a built-in vector.
float ShaderPropertyLookup::Float(int32_t id, ShaderPropertyOrigin& origin) const
{
    int index = -1;
    if (IsBuiltinOfKind(id, FastPropertyName::kBuiltinVectorTag, kBuiltinVectorCount, origin, index))
        return index >= 0 ? m_Builtins.vectors[index].x : 0.0f;
    const ShaderPropertySheet* sheet = nullptr;
    const int offset = FindInSheets(
        m_Local, m_Global, id, [](const ShaderPropertySheet& s, int32_t n) { return s.FindFloat(n); }, sheet, origin);
    return offset >= 0 ? sheet->GetFloat(offset) : 0.0f;
}

Vector4f ShaderPropertyLookup::Vector(int32_t id, ShaderPropertyOrigin& origin) const
{
    int index = -1;
    if (IsBuiltinOfKind(id, FastPropertyName::kBuiltinVectorTag, kBuiltinVectorCount, origin, index))
        return index >= 0 ? m_Builtins.vectors[index] : Vector4f();
    const ShaderPropertySheet* sheet = nullptr;
    const int offset = FindInSheets(
        m_Local, m_Global, id, [](const ShaderPropertySheet& s, int32_t n) { return s.FindVector(n); }, sheet, origin);
    return offset >= 0 ? sheet->GetVector(offset) : Vector4f();
}

// Falls back to identity instead of zeros, so a transform nobody has set leaves positions
// unchanged.
Matrix4x4f ShaderPropertyLookup::Matrix(int32_t id, ShaderPropertyOrigin& origin) const
{
    int index = -1;
    if (IsBuiltinOfKind(id, FastPropertyName::kBuiltinMatrixTag, kBuiltinMatrixCount, origin, index))
        return index >= 0 ? m_Builtins.matrices[index] : IdentityMatrix();
    const ShaderPropertySheet* sheet = nullptr;
    const int offset = FindInSheets(
        m_Local, m_Global, id, [](const ShaderPropertySheet& s, int32_t n) { return s.FindMatrix(n); }, sheet, origin);
    return offset >= 0 ? sheet->GetMatrix(offset) : IdentityMatrix();
}

// Tries the built-in slot, the local sheet, then the global sheet. Each sheet's default name is
// tried before moving on, so a local default wins over a global texture.
int32_t ShaderPropertyLookup::Texture(int32_t id, int dimension, ShaderPropertyOrigin& origin) const
{
    // Id 0 means no texture. Asked for dimension 4, texture 17 of dimension 2 is refused;
    // kTexDimAny accepts it.
    const auto qualifies = [dimension](int32_t textureID, int32_t textureDimension) {
        return textureID != 0 && (dimension == kTexDimAny || textureDimension == dimension);
    };
    // A built-in slot answers when it holds a texture of the asked dimension.
    const auto builtin = [&](int32_t name, int32_t& textureID) {
        if ((uint32_t(name) & FastPropertyName::kTagMask) != FastPropertyName::kBuiltinTextureTag)
            return false;
        const int index = FastPropertyName::BuiltinIndex(name);
        if (index < 0 || index >= kBuiltinTextureCount)
            return false;
        const TextureBinding& binding = m_Builtins.textures[index];
        if (!qualifies(binding.textureID, binding.dimension))
            return false;
        textureID = binding.textureID;
        SetOrigin(origin, kPropertySourceBuiltin, index);
        return true;
    };
    // A built-in id whose slot does not fit is not final here, unlike in the other lookups: the
    // sheets are still searched for it.
    int32_t textureID = 0;
    if (FastPropertyName::IsBuiltin(id) && builtin(id, textureID))
        return textureID;
    // A slot without a fitting texture falls back to the built-in its shader names as default
    // ("blackCube" for a cube slot holding a 2D texture).
    const auto fromSheet = [&](const ShaderPropertySheet* sheet, int source) {
        if (sheet == nullptr || id == FastPropertyName::kInvalid)
            return false;
        const int offset = sheet->FindTexture(id);
        if (offset < 0)
            return false;
        const TexEnvData entry = sheet->GetTexEnvData(offset);
        if (qualifies(entry.textureID, entry.dimension))
        {
            textureID = entry.textureID;
            SetOrigin(origin, source, offset);
            return true;
        }
        // The origin then names the built-in slot and not the sheet, which is why PrepareValues
        // rebuilds the name id for such a patch.
        return FastPropertyName::IsBuiltin(entry.defaultTextureName) && builtin(entry.defaultTextureName, textureID);
    };
    if (fromSheet(m_Local, kPropertySourceLocal) || fromSheet(m_Global, kPropertySourceGlobal))
        return textureID;
    // The returned default makes the binding usable, while the origin still marks the texture as
    // missing.
    SetOrigin(origin, id == FastPropertyName::kInvalid ? kPropertySourceNoName : kPropertySourceMissing, -1);
    return GetDefaultTextureIDForDimension(dimension);
}

int32_t ShaderPropertyLookup::Buffer(int32_t id, ShaderPropertyOrigin& origin) const
{
    int index = -1;
    // A count of 0 leaves no slot that could match, so a built-in name always ends as a missing
    // buffer.
    if (IsBuiltinOfKind(id, 0xFFFFFFFFu, 0, origin, index))
        return 0;
    const ShaderPropertySheet* sheet = nullptr;
    const int offset = FindInSheets(
        m_Local, m_Global, id, [](const ShaderPropertySheet& s, int32_t n) { return s.FindBuffer(n); }, sheet, origin);
    if (offset < 0)
        return 0;
    int32_t value = 0;
    // The sheet keeps the buffer id among its raw value bytes at this offset; copying it out asks
    // nothing of their alignment.
    std::memcpy(&value, sheet->GetValueData() + offset, sizeof(value));
    return value;
}
