/*
 * Converts property-name ids to text and back for the stored form, and fills gaps in a saved
 * property sheet from a runtime sheet or another saved one. Both merges only add: a key already
 * present keeps its value, so running one twice changes nothing more.
 */
#include "Runtime/Materials/RadirPropertySheet.h"

#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

namespace RadirPropertySheetDetail
{
const char* NameOf(int32_t id)
{
    return FastPropertyName::GetName(id);
}

int32_t IdOf(const CoreString& name)
{
    int32_t id = FastPropertyName::kInvalid;
    if (!name.empty())
        FastPropertyName::Init(id, name.c_str());
    return id;
}
} // namespace RadirPropertySheetDetail

bool RadirPropertySheet::AddMissingFromSheet(const ShaderPropertySheet& sheet)
{
    bool added = false;
    // A type's properties occupy the indices from its own bound up to the next type's, so an empty
    // range adds nothing. The second member of emplace's result is false for an id already
    // present, which leaves the flag unchanged.
    for (int index = sheet.GetRangeBound(kShaderPropFloat); index < sheet.GetRangeBound(kShaderPropFloat + 1); ++index)
        added |= m_Floats.emplace(sheet.GetPropertyName(index), sheet.GetFloatByIndex(index)).second;
    for (int index = sheet.GetRangeBound(kShaderPropVector); index < sheet.GetRangeBound(kShaderPropVector + 1); ++index)
    {
        // A texture's companions come back from the texture slot, not as colours.
        if ((sheet.GetPropertyFlags(index) & kShaderPropFlagDerived) != 0)
            continue;
        const Vector4f value = sheet.GetVectorByIndex(index);
        added |= m_Colors.emplace(sheet.GetPropertyName(index), ColorRGBAf(value.x, value.y, value.z, value.w)).second;
    }
    for (int index = sheet.GetRangeBound(kShaderPropTexture); index < sheet.GetRangeBound(kShaderPropTexture + 1);
         ++index)
    {
        const int32_t id = sheet.GetPropertyName(index);
        if (m_TexEnvs.find(id) != m_TexEnvs.end())
            continue;
        RadirTexEnv entry;
        const TexEnvData data = sheet.GetTexEnvData(sheet.GetValueOffset(index));
        // A negative index means no companion vector, and the slot keeps scale 1 and offset 0.
        // Otherwise xy is the scale and zw the offset: (2, 3, 0.5, 0) gives scale (2, 3) and
        // offset (0.5, 0).
        if (data.scaleOffsetIndex >= 0)
        {
            const Vector4f scaleOffset = sheet.GetVector(data.scaleOffsetIndex);
            entry.m_Scale = Vector2f(scaleOffset.x, scaleOffset.y);
            entry.m_Offset = Vector2f(scaleOffset.z, scaleOffset.w);
        }
        m_TexEnvs.emplace(id, entry);
        added = true;
    }
    return added;
}

void RadirPropertySheet::AddMissingFrom(const RadirPropertySheet& other)
{
    // Range insert skips ids already here, so a texture slot is kept or taken whole, without
    // mixing fields.
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
}
