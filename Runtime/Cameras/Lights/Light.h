#pragma once

#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

#include <type_traits>

// A light source on a game object. What rendering reads lives in a SharedLightData that culling
// and render jobs may hold: every change first makes it private to the light (MakeDataUnique).
// While added (enabled and active) the light is in the SceneLightList, in the order lights were
// last added, and its matrices follow its Transform.
//
// Threads: main thread only.
class Light : public Behaviour
{
    RADIR_OBJECT_CLASS(Light, Behaviour, 108)

public:
    static constexpr int kClassVersion = 6;

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    static void InitializeClass();
    static void CleanupClass();
    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void OnTransformChanged();
    void RefreshDerivedState();
    void SetColor(const ColorRGBAf& color);
    void SetIntensity(float intensity); // clamped to 0..8
    // A private SharedLightData: copied when anyone else holds the current one.
    void MakeDataUnique();

    // The data jobs may hold (AddRef before handing it to one).
    SharedLightData& GetSharedData() const { return *m_Data; }
    // For the owner's edits: private first.
    SharedLightData& GetWritableData()
    {
        MakeDataUnique();
        return *m_Data;
    }
    // The command buffers of the light events; edits go to a private copy of the data.
    const CommandBufferLists& GetCommandBuffers() const { return m_Data->m_CommandBuffers; }
    bool AddCommandBuffer(int event, RenderingCommandBuffer& buffer);
    void RemoveCommandBuffer(int event, const RenderingCommandBuffer& buffer);
    void RemoveCommandBuffers(int event);
    void RemoveAllCommandBuffers();
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    ListNode<Light>& GetListNode() { return m_ListNode; }
    // The light's entries in the halo and flare managers, added, updated or removed as its halo
    // and flare are wanted (enabled, active, asked for).
    void RefreshHalo();
    void RefreshFlare();
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }

private:
    ListNode<Light> m_ListNode;
    SharedLightData* m_Data = nullptr;
    float m_BounceIntensity = 1.0f;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
};

// The light's layer mask: "BitField" version 2; a version 1 value with bit 5 set had meant every
// user layer, so bits 16 to 31 are set with it.
struct LightMaskProxy
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits", 0x400001);
        if constexpr (std::is_same_v<T, TypeTreeReadTransfer>)
        {
            if (transfer.IsStoredVersionAtMost(1) && (bits & (1u << 5)) != 0)
                bits |= 0xFFFF0000u;
        }
    }
};

template<class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::kIsReading)
        MakeDataUnique();
    SharedLightData& d = *m_Data;
    transfer.Transfer(d.m_Type, "m_Type", 0x800);
    ColorRGBAfTransferProxy color {d.m_Color};
    transfer.Transfer(color, "m_Color", 0x200800);
    transfer.Transfer(d.m_Intensity, "m_Intensity");
    transfer.Transfer(d.m_Range, "m_Range", 0x800);
    transfer.Transfer(d.m_SpotAngle, "m_SpotAngle", 0x800);
    bool oldCookieSize = false;
    bool oldIntensity = false;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        oldCookieSize = transfer.IsStoredVersionAtMost(2);
        oldIntensity = transfer.IsStoredVersionAtMost(5);
    }
    if (!oldCookieSize)
        transfer.Transfer(d.m_CookieSize, "m_CookieSize");
    else
        d.m_CookieSize = d.m_SpotAngle * 2.0f;
    transfer.Transfer(d.m_Shadows, "m_Shadows");
    transfer.Transfer(d.m_Cookie, "m_Cookie");
    transfer.Transfer(d.m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(d.m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800001);
    transfer.Align();
    transfer.Transfer(d.m_Flare, "m_Flare");
    transfer.Transfer(d.m_RenderMode, "m_RenderMode");
    LightMaskProxy mask {d.m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(d.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    if (oldIntensity)
    {
        // Older data stored half the intensity, in gamma space.
        d.m_Intensity *= 2.0f;
        if (GetActiveColorSpace() == 1)
            d.m_Intensity = LinearToGammaSpace(d.m_Intensity);
    }
}
