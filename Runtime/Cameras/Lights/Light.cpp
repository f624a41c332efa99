/*
 * Keeps a light's shared data, its place in the scene light list and its halo and flare entries in
 * step with the component. An edit makes the data private, writes it, then calls
 * RefreshDerivedState, which recomputes derived values and, while the light is added, updates halo
 * and flare. AddToManager and RemoveFromManager bracket the time in which the light is listed and
 * follows its Transform. The data is reference counted, so a job that holds an older copy can go
 * on reading it after an edit.
 */
#include "Runtime/Cameras/Lights/Light.h"

#include "Runtime/Cameras/Effects/FlareManager.h"
#include "Runtime/Cameras/Effects/HaloManager.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"

#include "Runtime/Cameras/Lights/LightPropertyBinding.h"
#include "Runtime/Cameras/Lights/SceneLightList.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/Texture.h"

#include <algorithm>
#include <new>

RADIR_IMPLEMENT_OBJECT_CLASS(Light)
RADIR_IMPLEMENT_RUN_TRANSFER(Light)

namespace
{
// The label is stored in the data because whoever drops a reference passes it to Release, and that
// may be a holder other than the light.
SharedLightData* NewSharedLightData(MemoryLabel label)
{
    void* memory = MallocLabeled(sizeof(SharedLightData), alignof(SharedLightData), label, 0, __FILE__, __LINE__);
    auto* data = new (memory) SharedLightData();
    data->m_MemoryLabel = label;
    return data;
}

// The cast relies on the registration in InitializeClass, which ties this callback to the Light
// class ID.
void LightTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}

Transform* LightTransform(const Light& light)
{
    Radir::GameObject* gameObject = light.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace

Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_ListNode(this)
    , m_Data(NewSharedLightData(label))
{
}

Light::~Light()
{
    // Normally released by the clean-up before destruction.
    if (m_Data != nullptr)
        m_Data->Release(m_Data->m_MemoryLabel);
}

void Light::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformChanged, &LightTransformChanged, kMessageParameterInt);
    // Data saved with the field name m_IndirectIntensity is still read, into m_BounceIntensity.
    TypeTreeReadTransfer::RegisterFieldRename("Light", "m_IndirectIntensity", "m_BounceIntensity");
    CreateSceneLightList();
    RegisterLightPropertyBinding();
}

// Undoes the last two steps of InitializeClass in reverse order.
void Light::CleanupClass()
{
    UnregisterLightPropertyBinding();
    DestroySceneLightList();
}

void Light::CleanupBeforeDestroy()
{
    if (m_Data != nullptr)
    {
        m_Data->Release(m_Data->m_MemoryLabel);
        // Cleared so that the destructor does not release the same reference again. Methods that
        // use m_Data must not be called from here on.
        m_Data = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

// A count of 1 means that only this light holds the data, so it can be written in place. Otherwise
// the light moves to a copy and gives up its reference to the old block, which the other holders
// keep unchanged. The copy is made before the release, while the source is sure to exist. A
// reference taken earlier from GetSharedData may then point at the old block.
void Light::MakeDataUnique()
{
    if (m_Data->GetRefCount() == 1)
        return;
    SharedLightData* copy = NewSharedLightData(GetMemoryLabel());
    copy->CopyFrom(*m_Data);
    m_Data->Release(m_Data->m_MemoryLabel);
    m_Data = copy;
}

bool Light::AddCommandBuffer(int event, RenderingCommandBuffer& buffer)
{
    return GetWritableData().m_CommandBuffers.Add(event, buffer);
}

void Light::RemoveCommandBuffer(int event, const RenderingCommandBuffer& buffer)
{
    GetWritableData().m_CommandBuffers.Remove(event, buffer);
}

void Light::RemoveCommandBuffers(int event)
{
    GetWritableData().m_CommandBuffers.ClearEvent(event);
}

void Light::RemoveAllCommandBuffers()
{
    GetWritableData().m_CommandBuffers.ReleaseAll();
}

void Light::Reset()
{
    Super::Reset();
    MakeDataUnique();
    m_Data->SetDefaults();
    // The bounce intensity lives in the component and not in the shared data, so SetDefaults does
    // not cover it.
    m_BounceIntensity = 1.0f;
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    MakeDataUnique();
    m_Data->ValidateLightData();
}

void Light::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    MakeDataUnique();
    m_Data->m_OwnerID = GetInstanceID();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    // A light that fails this test takes its matrices later, in AddToManager.
    if ((static_cast<int>(mode) & 1) == 0 && GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy())
    {
        if (Transform* transform = LightTransform(*this))
            m_Data->SetLightTransform(*transform);
    }
    RefreshDerivedState();
}

void Light::AddToManager()
{
    MakeDataUnique();
    // Transform changes are ignored while the light is not added, so the matrices may be stale and
    // are taken again before the light is listed.
    if (Transform* transform = LightTransform(*this))
        m_Data->SetLightTransform(*transform);
    if (SceneLightList* lights = GetSceneLightListPtr())
        lights->push_back(m_ListNode);
    RefreshHalo();
    RefreshFlare();
}

// Both handles go back to their "none" value, 0 for the halo and -1 for the flare, so that a later
// add asks for new entries. The halo handle is cleared even when its manager is gone.
void Light::RemoveFromManager()
{
    m_ListNode.RemoveFromList();
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManager())
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

namespace
{
// True also guarantees a game object, which RefreshHalo and RefreshFlare then use without a null
// check.
bool LightIsShown(const Light& light)
{
    const Radir::GameObject* gameObject = light.GetGameObjectPtr();
    return light.GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Each channel clamped below at 0, 255 above 1, else x 255 + 0.5 truncated.
uint8_t HaloChannelByte(float value)
{
    if (value > 1.0f)
        return 255;
    return uint8_t(std::max(value, 0.0f) * 255.0f + 0.5f);
}
} // namespace

void Light::RefreshHalo()
{
    HaloManager* halos = GetHaloManager();
    const RenderSettings* settings = GetRenderSettingsPtr();
    if (m_Data->m_DrawHalo && LightIsShown(*this) && halos != nullptr)
    {
        const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        // No entry was given; the handle stays 0, so the next refresh tries again.
        if (m_HaloHandle == 0)
            return;
        // The colour uses the strength converted to gamma space, while the size passed below uses
        // it as it is: strength 0.5 and range 10 give 5. A scale of 2 turns a colour channel of
        // 0.25 into 0.5, stored as 128.
        const float scale = m_Data->m_Intensity * LinearToGammaSpace(strength);
        const ColorRGBAf& c = m_Data->m_Color;
        const ColorRGBA32 color(HaloChannelByte(c.r * scale), HaloChannelByte(c.g * scale),
            HaloChannelByte(c.b * scale), HaloChannelByte(c.a * scale));
        const Radir::GameObject* gameObject = GetGameObjectPtr();
        const Transform* transform = gameObject->GetTransform();
        // The layer becomes a one-bit mask, so layer 8 gives 256; the & 31 keeps the shift within
        // 32 bits.
        halos->UpdateHalo(m_HaloHandle, transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f),
            color, int32_t(1u << (gameObject->GetLayer() & 31u)), this, strength * m_Data->m_Range);
    }
    else if (m_HaloHandle != 0)
    {
        if (halos != nullptr)
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::RefreshFlare()
{
    const int32_t flare = m_Data->m_Flare.GetInstanceID();
    // A flare reference that resolves to nothing counts as no flare, and an entry left from before
    // is deleted below.
    if (FlareManager::ResolveDescription(flare) != nullptr && LightIsShown(*this))
    {
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        const Radir::GameObject* gameObject = GetGameObjectPtr();
        const Transform* transform = gameObject->GetTransform();
        // A directional light passes its world-space forward axis in place of a position, and the
        // flag tells the manager which of the two it got.
        const bool directional = m_Data->m_Type == kLightDirectional;
        Vector3f position(0.0f, 0.0f, 0.0f);
        if (transform != nullptr)
            position
                = directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
        const RenderSettings* settings = GetRenderSettingsPtr();
        flares.UpdateFlare(m_FlareHandle, flare, position, directional, m_Data->m_Color * m_Data->m_Intensity,
            int32_t(1u << (gameObject->GetLayer() & 31u)), 6, settings != nullptr ? settings->GetFlareStrength() : 1.0f,
            settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f);
    }
    else if (m_FlareHandle != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::OnTransformChanged()
{
    // AddToManager reads the Transform afresh, so a change missed here is not lost.
    if (!IsAddedToManager())
        return;
    MakeDataUnique();
    if (Transform* transform = LightTransform(*this))
        m_Data->SetLightTransform(*transform);
    RefreshDerivedState();
}

// Callers have mostly made the data private already, and the call here then costs only a count
// check. It keeps the method correct when called alone, since PrecalcLightData works on the data
// in place.
void Light::RefreshDerivedState()
{
    MakeDataUnique();
    m_Data->PrecalcLightData();
    if (IsAddedToManager())
    {
        RefreshHalo();
        RefreshFlare();
    }
}

void Light::SetColor(const ColorRGBAf& color)
{
    MakeDataUnique();
    m_Data->m_Color = color;
    RefreshDerivedState();
}

void Light::SetIntensity(float intensity)
{
    MakeDataUnique();
    // Zero is a legal result, and IsLightRelevantForCamera then leaves the light out of culling.
    m_Data->m_Intensity = std::clamp(intensity, 0.0f, 8.0f);
    RefreshDerivedState();
}
