/*
 * Connects a material to the substance package and the textures generated from it, and asks the
 * substance system for new output when inputs change. SetupSubstanceData fills the runtime record
 * m_SubstanceData from the package and texture references, and ReleaseSubstanceData drops the link
 * again. Setting an input stores the value and raises flags; the textures follow only after
 * RebuildTextures queues the material. A failed setup sets kFlagUnusable, after which inputs set
 * by name are ignored and loading queues no generation. The system may be absent, so its pointer
 * is tested before each use.
 */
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
// Rounds by adding a half and truncating, then clamps to the truncated limits. With limits 0.5 and
// 7.9 the range is 0 to 7, so 2.5 gives 3, and 7.6 rounds to 8 and comes back as 7.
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

// The operation name goes into the message as given, so callers pass the name a script author
// knows, such as Clone.
void ProceduralMaterial::CheckNotFrozen(const char* operation) const
{
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagFrozen) != 0)
        RaiseInvalidOperationException(
            "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.",
            GetName(), operation);
}

// Brings the requested value into the input's legal range, stores it and marks what has to be
// generated again. SetInputValueByName calls it directly when there is no system. A null input is
// ignored.
void ProceduralMaterial::ApplyInputValue(SubstanceInput* input, const SubstanceValue& requested)
{
    if (input == nullptr)
        return;
    SubstanceValue value = requested;
    const int count = GetSubstanceComponentCount(input->internalType);
    const bool integer = IsSubstanceIntegerType(input->internalType);
    // The value is cut to an integer before the lookup, so 2.9 selects item 2. A value that is not
    // listed falls back to the first item. An enumeration without items goes on to the clamp and
    // integer rules below.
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
        // Integer inputs without clamping are still rounded, so 3.5 is stored as 4.
        for (int i = 0; i < count; ++i)
            value.scalar[i] = std::trunc(value.scalar[i] + 0.5f);
    }

    bool changed = false;
    if (input->type == kSubstanceInputTexture)
    {
        // Texture inputs are not compared with the old value: setting the same texture again also
        // counts as a change.
        input->value.texture = value.texture;
        // Placed after the store, so the flags below are raised for every texture assignment.
        changed = true;
    }
    else if (count != 0 && std::memcmp(input->value.scalar, value.scalar, sizeof(float) * size_t(count)) != 0)
    {
        // Reached only if the bits of the used components differ, so repeating a value raises no
        // flags. Components beyond count are neither compared nor copied.
        std::memcpy(input->value.scalar, value.scalar, sizeof(float) * size_t(count));
        changed = true;
    }
    if (changed)
    {
        input->flags |= kSubstanceInputChanged;
        // With the output cache in use, one changed input makes every input due for pushing and
        // every output due for generation. Without it, only the changed input is flagged.
        if (m_SubstanceData.UsesOutputCache())
        {
            m_SubstanceData.m_Flags
                |= ProceduralMaterialData::kFlagInputsChanged | ProceduralMaterialData::kFlagGenerateAll;
            for (SubstanceInput& each : m_SubstanceData.m_Inputs)
                each.flags |= kSubstanceInputPush;
        }
    }
    // A constant of the linked data changed: the material links again without constants.
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagConstantSizeAndSeed) != 0
        && (input->name == "$outputsize" || input->name == "$randomseed"))
    {
        // Cleared before the relink, so later changes to these two inputs skip this block and act
        // as ordinary inputs.
        m_SubstanceData.m_Flags &= ~ProceduralMaterialData::kFlagConstantSizeAndSeed;
        ReleaseSubstanceData();
        SubstanceArchive* package = SubstanceArchive::Find(m_SubstancePackage.GetInstanceID());
        // ReleaseSubstanceData has just set the package data to null, so it must be looked up
        // again before the link is queued.
        m_SubstanceData.SetPackageData(package != nullptr ? package->GetData() : nullptr);
        SubstanceSystem* system = GetSubstanceSystemPtr();
        if (system != nullptr && m_SubstanceData.m_LoadingBehavior != 0 && m_SubstanceData.m_LoadingBehavior != 5)
            system->QueueLink(this);
    }
}

// The name must match exactly; an unknown name is ignored without an error. With a system present
// the value is queued, so the input may still hold its old value when this returns.
void ProceduralMaterial::SetInputValueByName(const char* name, const SubstanceValue& value)
{
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagUnusable) != 0)
        return;
    const std::string_view wanted(name);
    for (SubstanceInput& input : m_SubstanceData.m_Inputs)
    {
        if (std::string_view(input.name) == wanted)
        {
            if (SubstanceSystem* system = GetSubstanceSystemPtr())
                system->QueueInputValue(this, &input, value);
            else
                ApplyInputValue(&input, value);
            return;
        }
    }
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    // The rate is in milliseconds: with 40 and a last update at 2.0, the next one comes once time
    // passes 2.04. A time earlier than the last update, as after a clock reset, triggers one at
    // once instead of waiting for the clock to catch up.
    if (m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time)
    {
        m_LastAnimationTime = time;
        SubstanceValue value;
        value.scalar[0] = time;
        // The new time has to be set before RebuildTextures, so that the queued generation comes
        // after it.
        SetInputValueByName("$time", value);
        RebuildTextures();
    }
}

void ProceduralMaterial::RebuildTextures()
{
    // Textures shared with another material must not be overwritten, so this material first gets
    // its own copies. That path queues the work itself, hence the return.
    if ((m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagTexturesShared) != 0)
    {
        DuplicateTexturesAndRelink();
        return;
    }
    // In play mode a material with loading behaviour 3 is not generated again; nothing is counted
    // or queued.
    if (IsPlayModeActive() && m_SubstanceData.m_LoadingBehavior == 3)
        return;
    ++m_PendingGenerations;
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->QueueSubstance(this, false);
}

// Returns null for an unknown ID and for an object of another class. The class ID is compared
// exactly, which is what makes the static_cast valid.
ProceduralMaterial* ProceduralMaterial::FromInstanceID(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->GetClassID() == kClassID ? static_cast<ProceduralMaterial*>(object) : nullptr;
}

// Takes over a finished record but keeps the input values the material holds now, as they may have
// changed since the record was made. Inputs are matched by index: with five current and three
// recorded inputs, the first three values are kept. Flags and outputs come from the record.
void ProceduralMaterial::ApplyGeneratedData(const ProceduralMaterialData& record)
{
    // A copy, not a reference, because the next assignment replaces the array.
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
        // Whether there is data is read from the live texture and not trusted from the record.
        desc.hasData = texture->GetDataWidth() != 0;
    }
}

// Completes alpha references that name only an output type. The upper 32 bits come from the first
// output of that type and the lower 32 bits stay: with 0x0000000700000002 as the source UID and 1
// in the lower half, the result is 0x0000000700000001. References whose upper half is already set,
// or whose type no output has, are left alone.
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

namespace
{
// Used when the link to the kit is dropped or replaced: the next link must receive all input
// values and generate all outputs, not just the changed ones.
void MarkEveryInputDue(ProceduralMaterialData& data)
{
    for (SubstanceInput& input : data.m_Inputs)
        input.flags |= kSubstanceInputPush;
    data.m_Flags |= ProceduralMaterialData::kFlagGenerateAll;
}
} // namespace

ProceduralMaterial* ProceduralMaterial::Create(int afterLoadMode)
{
    void* memory = MallocLabeled(sizeof(ProceduralMaterial), alignof(ProceduralMaterial), kMemBaseObject,
        kAllocateOptionReturnNullIfOutOfMemory, __FILE_NAME__, __LINE__);
    // The allocation option makes running out of memory return null here, and Clone passes that
    // null on.
    if (memory == nullptr)
        return nullptr;
    auto* material = new (memory) ProceduralMaterial(kMemBaseObject, kCreateObjectDefault);
    // The ID must exist before OnAfterLoad, which records it in m_SubstanceData.
    Object::AssignNewInstanceID(material);
    material->Reset();
    material->OnAfterLoad(AwakeFromLoadMode(afterLoadMode));
    return material;
}

void ProceduralMaterial::OnAfterLoad(AwakeFromLoadMode mode)
{
    Radir::Material::OnAfterLoad(mode);
    m_SubstanceData.materialInstanceID = GetInstanceID();
    SetupSubstanceData();
    // Must follow SetupSubstanceData, which fills the outputs this searches.
    ResolveAlphaSources();
    SubstanceSystem* system = GetSubstanceSystemPtr();
    const int32_t behaviour = m_SubstanceData.m_LoadingBehavior;
    if (behaviour != 0 && behaviour != 5 && (m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagUnusable) == 0)
    {
        // Set to 1 instead of incremented, so loading starts the count afresh. Behaviour 3 in play
        // mode is still queued below, but not counted as a pending generation.
        if (!(IsPlayModeActive() && behaviour == 3))
            m_PendingGenerations = 1;
        if (system != nullptr)
            system->QueueSubstance(this, false);
    }
    if (system != nullptr)
        system->AddAnimatedMaterial(this);
}

void ProceduralMaterial::CleanupBeforeDestroy()
{
    Radir::Material::CleanupBeforeDestroy();
    ReleaseSubstanceData();
    SubstanceSystem* system = GetSubstanceSystemPtr();
    // ReleaseSubstanceData only adds flags, so kFlagAnimated is still valid here.
    if (system != nullptr && (m_SubstanceData.m_Flags & ProceduralMaterialData::kFlagAnimated) != 0)
        system->RemoveAnimatedMaterial(GetInstanceID());
}

// Rebuilds the record's package data, input images and outputs from the serialized references. It
// stops at the first missing piece and sets kFlagUnusable; it never clears that flag, so a caller
// that wants to recover a material must do so itself.
void ProceduralMaterial::SetupSubstanceData()
{
    ProceduralMaterialData& data = m_SubstanceData;
    if (m_Textures.empty())
    {
        data.m_Flags |= ProceduralMaterialData::kFlagUnusable;
        return;
    }
    SubstanceArchive* package = SubstanceArchive::Find(m_SubstancePackage.GetInstanceID());
    if (package == nullptr)
    {
        m_SubstancePackage = PPtr<SubstanceArchive>();
        // Behaviour 3 can go on without a package, with null package data; the others cannot be
        // used.
        if (data.m_LoadingBehavior != 3)
        {
            data.m_Flags |= ProceduralMaterialData::kFlagUnusable;
            return;
        }
    }
    data.SetPackageData(package != nullptr ? package->GetData() : nullptr);
    size_t image = 0;
    for (SubstanceInput& input : data.m_Inputs)
    {
        if (input.internalType != kSubstanceImage)
            continue;
        Texture2D* texture = input.value.texture;
        const int32_t id = texture != nullptr ? texture->GetInstanceID() : 0;
        if (id == 0)
            input.value.texture = PPtr<Texture2D>();
        // image counts image inputs only: for a float input followed by two images, the images use
        // slots 0 and 1. Existing slots are reused, so their other fields survive.
        if (image < data.inputImages.size())
            data.inputImages[image].textureInstanceID = id;
        else
        {
            data.inputImages.emplace_back();
            data.inputImages.back().textureInstanceID = id;
        }
        ++image;
    }
    // Output i always describes texture i, so both arrays must keep the same length and order.
    data.outputs.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = ProceduralTexture::FromInstanceID(m_Textures[i].GetInstanceID());
        if (texture == nullptr)
        {
            // A missing texture ends the setup here: the outputs before it are already filled and
            // attached, while those after it are not refreshed.
            m_Textures[i] = PPtr<ProceduralTexture>();
            data.outputs[i] = TextureOutputDesc();
            data.m_Flags |= ProceduralMaterialData::kFlagUnusable;
            return;
        }
        data.outputs[i] = texture->GetOutputDesc();
        data.outputs[i].hasData = texture->GetDataWidth() != 0;
        data.outputs[i].usageMode = texture->GetUsageMode();
        texture->SetSubstanceMaterial(this);
    }
}

void ProceduralMaterial::DuplicateTexturesAndRelink()
{
    ProceduralMaterialData& data = m_SubstanceData;
    // Cleared first, so the next RebuildTextures takes the normal route and does not copy the
    // textures again.
    data.m_Flags &= ~ProceduralMaterialData::kFlagTexturesShared;
    if (IsPlayModeActive() && data.m_LoadingBehavior == 3)
        return;
    for (PPtr<ProceduralTexture>& entry : m_Textures)
    {
        ProceduralTexture* source = ProceduralTexture::FromInstanceID(entry.GetInstanceID());
        ProceduralTexture* copy = source != nullptr ? ProceduralTexture::CreateCopyFor(*source, this) : nullptr;
        // If no copy could be made the reference becomes empty, and SetupSubstanceData below then
        // marks the material unusable.
        entry = PPtr<ProceduralTexture>(copy);
    }
    MarkEveryInputDue(data);
    // Runs after the references are replaced, so that the outputs describe the copies and the
    // copies point back to this material.
    SetupSubstanceData();
    if (data.m_LoadingBehavior == 0 || data.m_LoadingBehavior == 5)
        data.m_Flags |= ProceduralMaterialData::kFlagLinkOnly;
    SubstanceSystem* system = GetSubstanceSystemPtr();
    if (system == nullptr || !system->QueueLink(this))
        ++m_PendingGenerations;
}

void ProceduralMaterial::ReleaseSubstanceData()
{
    ProceduralMaterialData& data = m_SubstanceData;
    if (data.handleRecord != nullptr)
    {
        // Unregistering needs the kit handle, so it comes before the handle record is cleared.
        if (SubstanceSystem* system = GetSubstanceSystemPtr())
            system->UnregisterMaterialFromHandle(data.GetKitHandle(), GetInstanceID());
    }
    data.SetHandleRecord(nullptr);
    data.SetPackageData(nullptr);
    MarkEveryInputDue(data);
}

ProceduralMaterial* ProceduralMaterial::Clone()
{
    CheckNotFrozen("Clone");
    // Checked before anything is created, as a frozen material has given up the source data a copy
    // would need.
    ProceduralMaterial* copy = Create(kAwakeNewObject);
    if (copy == nullptr)
        return nullptr;
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    copy->m_GenerateMipmaps = m_GenerateMipmaps;
    // Copies references only, so both materials use the same textures until
    // DuplicateTexturesAndRelink gives one of them its own.
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    ProceduralMaterialData& to = copy->m_SubstanceData;
    to.m_PrototypeName = m_SubstanceData.m_PrototypeName;
    to.m_Inputs = m_SubstanceData.m_Inputs;
    to.m_LoadingBehavior = m_SubstanceData.m_LoadingBehavior;
    to.m_Hash = m_SubstanceData.m_Hash;
    to.SetPackageData(m_SubstanceData.packageData);
    // Create ran its setup before the copy had any textures, which marked it unusable. Replacing
    // all flags with those derived from the source removes that mark.
    to.m_Flags = GetCloneFlags(m_SubstanceData.m_Flags);
    // The second setup, now with the package, inputs and textures in place. The kit handle is not
    // copied, so the clone has to be linked on its own.
    copy->SetupSubstanceData();
    return copy;
}

// Unloads the textures of all live procedural materials from the graphics device, brings them
// back, or both. With both arguments false it still sets kFlagReloaded on each material.
void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    // The class is not registered, so the class table cannot list its objects: the live objects
    // are walked by their recorded class, in instance id order.
    std::vector<ProceduralMaterial*> objects;
    if (const InstanceIDMap* map = Object::GetInstanceIDMap())
    {
        for (const auto& [id, object] : *map)
        {
            if (object != nullptr && object->GetClassID() == kClassID)
                objects.push_back(static_cast<ProceduralMaterial*>(object));
        }
    }
    std::sort(objects.begin(), objects.end(),
        [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (objects.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystemPtr();
    // Queued work may still write to these materials and textures, so it has to finish before they
    // are changed.
    if (system != nullptr)
        system->WaitForAll(nullptr);
    for (ProceduralMaterial* object : objects)
    {
        ProceduralMaterial& material = *object;
        ProceduralMaterialData& data = material.m_SubstanceData;
        bool reloadThis = reload;
        if (unload)
        {
            for (const PPtr<ProceduralTexture>& entry : material.m_Textures)
            {
                ProceduralTexture* texture = ProceduralTexture::FromInstanceID(entry.GetInstanceID());
                if (texture == nullptr)
                    continue;
                const int32_t state = texture->GetOutputDesc().uploadState;
                // Only uploaded textures can be unloaded. One in another state cancels the reload
                // of its material, while its remaining textures are still unloaded; a missing
                // texture cancels nothing.
                if (state == kBakedDataUploaded || state == kGeneratedUploaded)
                {
                    texture->InvalidateUploadedState();
                    texture->UnloadFromGfxDevice();
                }
                else
                    reloadThis = false;
            }
        }
        data.m_Flags |= ProceduralMaterialData::kFlagReloaded;
        if (!reloadThis)
            continue;
        // These materials upload the data their textures already hold instead of generating it.
        if (data.m_LoadingBehavior == 3)
        {
            for (const PPtr<ProceduralTexture>& entry : material.m_Textures)
            {
                if (ProceduralTexture* texture = ProceduralTexture::FromInstanceID(entry.GetInstanceID()))
                    texture->UploadToGfxDevice();
            }
            continue;
        }
        for (SubstanceInput& input : data.m_Inputs)
            input.flags |= kSubstanceInputPush;
        data.m_Flags |= 0x80200u;
        material.RebuildTextures();
    }
    // Waits for the generations queued above, so they are finished when this returns.
    if (system != nullptr)
        system->WaitForAll(nullptr);
}
