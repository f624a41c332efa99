#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(ProceduralMaterial)
RADIR_IMPLEMENT_RUN_TRANSFER(ProceduralMaterial)

namespace
{
float ClampRounded(float value, float minimum, float maximum)
{
    const float rounded = std::trunc(value + 0.5f);
    const float low = std::trunc(minimum);
    const float high = std::trunc(maximum);
    return rounded < low ? low : rounded > high ? high : rounded;
}
} // namespace

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode)
    : Radir::Material(label, mode)
{
}

void ProceduralMaterial::CheckNotFrozen(const char* operation) const
{
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagFrozen) != 0)
        RaiseInvalidOperationException(
            "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.",
            GetName(), operation);
}

void ProceduralMaterial::ApplyInputValue(SubstanceInput* input, const SubstanceValue& requested)
{
    if (input == nullptr)
        return;
    SubstanceValue value = requested;
    const int count = GetSubstanceComponentCount(input->internalType);
    const bool integer = IsSubstanceIntegerType(input->internalType);
    if (input->type == kSubstanceInputEnumeration && !input->enumValues.empty())
    {
        const int32_t chosen = static_cast<int32_t>(value.scalar[0]);
        bool known = false;
        for (const SubstanceEnumItem& item : input->enumValues)
            known = known || item.value == chosen;
        if (!known)
            value.scalar[0] = float(input->enumValues[0].value);
    }
    else if ((input->flags & kSubstanceInputClamp) != 0)
    {
        for (int i = 0; i < count; ++i)
        {
            float& f = value.scalar[i];
            if (integer)
                f = ClampRounded(f, input->minimum, input->maximum);
            else if (f < input->minimum)
                f = input->minimum;
            else if (f > input->maximum)
                f = input->maximum;
        }
    }
    else if (integer)
    {
        for (int i = 0; i < count; ++i)
            value.scalar[i] = std::trunc(value.scalar[i] + 0.5f);
    }

    bool changed = false;
    if (input->type == kSubstanceInputTexture)
    {
        input->value.texture = value.texture;
        changed = true;
    }
    else if (count != 0 && std::memcmp(input->value.scalar, value.scalar, sizeof(float) * size_t(count)) != 0)
    {
        std::memcpy(input->value.scalar, value.scalar, sizeof(float) * size_t(count));
        changed = true;
    }
    if (changed)
    {
        input->flags |= kSubstanceInputChanged;
        if (m_SubstanceData.UsesOutputCache())
        {
            m_SubstanceData.m_Flags
                |= ProceduralMaterialData::kFlagInputsChanged | ProceduralMaterialData::kFlagGenerateAll;
            for (SubstanceInput& each : m_SubstanceData.m_Inputs)
                each.flags |= kSubstanceInputPush;
        }
    }
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagConstantSizeAndSeed) != 0
        && (input->name == "$outputsize" || input->name == "$randomseed"))
        m_SubstanceData.m_Flags &= ~ProceduralMaterialData::kFlagConstantSizeAndSeed;
}

void ProceduralMaterial::SetInputValueByName(const char* name, const SubstanceValue& value)
{
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagUnusable) != 0)
        return;
    const std::string_view wanted(name);
    for (SubstanceInput& input : m_SubstanceData.m_Inputs)
    {
        if (std::string_view(input.name) == wanted)
        {
            ApplyInputValue(&input, value);
            return;
        }
    }
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    if (m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time)
    {
        m_LastAnimationTime = time;
        SubstanceValue value;
        value.scalar[0] = time;
        SetInputValueByName("$time", value);
        RebuildTextures();
    }
}

void ProceduralMaterial::RebuildTextures()
{
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagTexturesShared) != 0)
    {
        m_SubstanceData.m_Flags &= ~ProceduralMaterialData::kFlagTexturesShared;
        return;
    }
    if (IsPlayModeActive() && m_SubstanceData.m_LoadingBehavior == 3)
        return;
    ++m_PendingGenerations;
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->QueueSubstance(this, false);
}

ProceduralMaterial* ProceduralMaterial::FromInstanceID(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->GetClassID() == kClassID ? static_cast<ProceduralMaterial*>(object) : nullptr;
}

void ProceduralMaterial::ApplyGeneratedData(const ProceduralMaterialData& record)
{
    const dynamic_array<SubstanceInput> current = m_SubstanceData.m_Inputs;
    m_SubstanceData = record;
    const size_t common = std::min(current.size(), m_SubstanceData.m_Inputs.size());
    for (size_t i = 0; i < common; ++i)
        m_SubstanceData.m_Inputs[i].value = current[i].value;
    for (TextureOutputDesc& desc : m_SubstanceData.outputs)
    {
        ProceduralTexture* texture = ProceduralTexture::FromInstanceID(desc.textureInstanceID);
        if (texture == nullptr)
            continue;
        texture->SetOutputDesc(desc);
        desc.hasData = texture->GetDataWidth() != 0;
    }
}

void ProceduralMaterial::ResolveAlphaSources()
{
    std::vector<TextureOutputDesc>& outputs = m_SubstanceData.outputs;
    for (TextureOutputDesc& d : outputs)
    {
        if (d.alphaSource == 0 || (d.alphaSourceUID >> 32) != 0)
            continue;
        for (const TextureOutputDesc& e : outputs)
        {
            if (e.type == d.alphaSource)
            {
                d.alphaSourceUID = (e.substanceTextureUID & 0xFFFFFFFF00000000ull) | (d.alphaSourceUID & 0xFFFFFFFFull);
                break;
            }
        }
    }
}
