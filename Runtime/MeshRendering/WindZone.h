#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

// A source of wind in the scene. While enabled and active it is in the engine's wind-zone list,
// which the tree wind and the particles' external forces read: a directional zone blows along its
// transform's forward axis everywhere, a spherical one outward from its position within its radius.
// Main thread only.
class WindZone : public Behaviour
{
    RADIR_OBJECT_CLASS(WindZone, Behaviour, 301)

public:
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    WindZone(MemoryLabel label, ObjectCreationMode mode);

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    void AddToManager() override;
    void RemoveFromManager() override;

    // The zone's world position and its forward axis as the local-to-world matrix holds it
    // (scaled, not normalized); the origin and +z without a transform.
    Vector3f GetPosition() const;
    Vector3f GetForward() const;

    int32_t m_Mode = kDirectional;
    float m_Radius = 10.0f;
    float m_MainStrength = 1.0f;
    float m_Turbulence = 0.0f;
    float m_PulseMagnitude = 0.0f;
    float m_PulseFrequency = 0.0f;

private:
    ListNode<WindZone> m_ZoneNode {this};
};

// The engine's wind zones, in the order they were enabled. Read, never written, outside WindZone.
List<WindZone>& GetWindZoneList();

template<class TransferFunction> void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_MainStrength, "m_MainStrength");
    transfer.Transfer(m_Turbulence, "m_Turbulence");
    transfer.Transfer(m_PulseMagnitude, "m_PulseMagnitude");
    transfer.Transfer(m_PulseFrequency, "m_PulseFrequency");
}
