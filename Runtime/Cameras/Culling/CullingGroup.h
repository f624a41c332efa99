#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

#include <cstdint>

class Transform;

// A sphere state byte: bit 7 visible, bits 0..6 the distance band.
constexpr uint8_t kCullingGroupVisibleBit = 0x80;
constexpr uint8_t kCullingGroupBandMask = 0x7F;

// One change of a sphere, as the script side reads it.
struct CullingGroupEventRecord
{
    int32_t index;
    uint8_t previousState;
    uint8_t currentState;
    uint8_t padding[2];
};
static_assert(sizeof(CullingGroupEventRecord) == 8, "the script side reads 8-byte event records");

// A script's set of bounding spheres whose visibility to one camera and distance band from a
// reference point the camera culls keep current (CullingGroupManager). Threads: configured,
// reported and destroyed on the main thread; the culling jobs write only the state bytes.
class CullingGroup
{
public:
    // Registers with the engine's culling group manager, when there is one.
    explicit CullingGroup(ScriptingGCHandle managedHandle = 0, ScriptingGCHandle callbackHandle = 0);
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The spheres (centre xyz, radius w) stay the caller's; `capacity` is the array's length.
    // The count in use becomes the whole array.
    void SetBoundingSpheres(const float4* spheres, int32_t capacity);
    // Refused with an error when it exceeds the array; returns whether it was taken.
    bool SetBoundingSphereCount(int32_t count);
    // Band limits as distances, ascending; they are compared with squared distances.
    void SetBoundingDistances(const float* distances, int32_t count);
    void SetTargetCamera(int32_t cameraInstanceID) { m_TargetCamera = cameraInstanceID; }
    void SetDistanceReferencePoint(const Vector3f& point);
    void SetDistanceReferenceTransform(Transform* transform);
    void SetKeepBeyondLastBand(bool keep) { m_KeepBeyondLastBand = keep; }

    int32_t GetTargetCamera() const { return m_TargetCamera; }
    const float4* GetSpheres() const { return m_Spheres; }
    int32_t GetSphereCount() const { return m_SphereCount; }
    // The reference transform's world position when it resolves, else the reference point.
    float4 GetReferencePoint() const;
    const dynamic_array<float4>& GetBandDistances() const { return m_BandDistances; }
    bool GetKeepBeyondLastBand() const { return m_KeepBeyondLastBand; }
    uint8_t* GetStates() { return m_State.data(); }
    uint8_t GetState(int32_t index) const { return m_State[size_t(index)]; }
    uint8_t GetPreviousState(int32_t index) const { return m_PreviousState[size_t(index)]; }
    void SetPreviousState(int32_t index, uint8_t state) { m_PreviousState[size_t(index)] = state; }
    ScriptingGCHandle GetManagedHandle() const { return m_ManagedHandle; }

    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int32_t index) { m_ManagerIndex = index; }

    // Hands `count` records to the managed group's "SendEvents" (also when there are none).
    static void SendEvents(CullingGroup& group, const CullingGroupEventRecord* events, int32_t count);

private:
    ScriptingGCHandle m_ManagedHandle;
    int32_t m_ManagerIndex = -1;
    int32_t m_TargetCamera = 0;
    const float4* m_Spheres = nullptr;
    int32_t m_SphereCount = 0;
    int32_t m_SphereCapacity = 0;
    dynamic_array<uint8_t> m_State;
    dynamic_array<uint8_t> m_PreviousState;
    float4 m_ReferencePoint = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Transform> m_ReferenceTransform;
    dynamic_array<float4> m_BandDistances;
    bool m_KeepBeyondLastBand = true;
    ScriptingGCHandle m_CallbackHandle;
};

// Groups live under the culling label, so a group is made here and released only through
// DestroyCullingGroup, never with new and delete.
CullingGroup* CreateCullingGroup(ScriptingGCHandle managedHandle = 0, ScriptingGCHandle callbackHandle = 0);
// The release the script side's Dispose and finaliser call: destroys the group.
void DestroyCullingGroup(void* group);
