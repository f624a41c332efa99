/*
 * Holds a script's bounding spheres, distance bands and reference point, along with a current and
 * a last reported state byte for each sphere. Construction enters the group in the culling group
 * manager, whose jobs read the spheres and write the current states; the manager then compares the
 * two arrays and passes the differences to SendEvents. The sphere array is borrowed, so it must
 * stay valid while the group uses it. Both scripting handles belong to the group and are freed
 * with it.
 */
#include "Runtime/Cameras/Culling/CullingGroup.h"

#include "Runtime/Cameras/Culling/CullingGroupManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cstdio>

CullingGroup::CullingGroup(ScriptingGCHandle managedHandle, ScriptingGCHandle callbackHandle)
    : m_ManagedHandle(managedHandle)
    , m_State(kMemCulling)
    , m_PreviousState(kMemCulling)
    , m_BandDistances(kMemCulling)
    , m_CallbackHandle(callbackHandle)
{
    if (CullingGroupManager* manager = GetCullingGroupManagerPtr())
        manager->AddCullingGroup(*this);
}

CullingGroup::~CullingGroup()
{
    // An index of -1 means the group was never entered in a manager. Leaving the list comes first,
    // so that no later cull finds a group whose handles are already freed.
    if (m_ManagerIndex >= 0)
    {
        if (CullingGroupManager* manager = GetCullingGroupManagerPtr())
            manager->RemoveCullingGroup(*this);
    }
    if (m_ManagedHandle != 0)
        ScriptingGCHandleFree(m_ManagedHandle);
    if (m_CallbackHandle != 0)
        ScriptingGCHandleFree(m_CallbackHandle);
}

void CullingGroup::SetBoundingSpheres(const float4* spheres, int32_t capacity)
{
    m_Spheres = spheres;
    // A null array or a negative length gives capacity 0, so a null pointer with length 10 yields
    // a group without spheres.
    m_SphereCapacity = spheres != nullptr && capacity > 0 ? capacity : 0;
    m_SphereCount = m_SphereCapacity;
    // A sphere not yet evaluated is invisible in band 0, as is its last report.
    m_State.resize_initialized(size_t(m_SphereCapacity), 0);
    // Equal arrays mean nothing to report: a sphere first found invisible in band 0 stays silent,
    // while one found visible in band 0 becomes 0x80 and is reported.
    m_PreviousState.resize_initialized(size_t(m_SphereCapacity), 0);
}

bool CullingGroup::SetBoundingSphereCount(int32_t count)
{
    // A refused count leaves the old one in force. Lowering it keeps the state bytes, so spheres
    // brought back by raising it again are compared with their last reported state.
    if (count < 0 || count > m_SphereCapacity)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
            "Culling group sphere count %d is outside the bounding sphere array (length %d).", int(count),
            int(m_SphereCapacity));
        RADIR_LOG_ERROR(message);
        return false;
    }
    m_SphereCount = count;
    return true;
}

// Limits of 10 and 20 are stored as 100 and 400, each repeated in four lanes so four spheres can
// be compared at once. A count of 0 leaves no bands, and the group is then judged by visibility
// alone.
void CullingGroup::SetBoundingDistances(const float* distances, int32_t count)
{
    m_BandDistances.clear();
    for (int32_t i = 0; i < count; ++i)
        m_BandDistances.push_back(Splat4(distances[i] * distances[i]));
}

// Dropping the transform is what makes the point count, since a transform that resolves takes
// precedence.
void CullingGroup::SetDistanceReferencePoint(const Vector3f& point)
{
    m_ReferencePoint = float4 {point.x, point.y, point.z, 0.0f};
    m_ReferenceTransform = PPtr<Transform>();
}

void CullingGroup::SetDistanceReferenceTransform(Transform* transform)
{
    // The stored point is kept and serves again if the transform is null or gets destroyed.
    m_ReferenceTransform = PPtr<Transform>(transform);
}

float4 CullingGroup::GetReferencePoint() const
{
    if (const Transform* transform = m_ReferenceTransform)
    {
        const Vector3f position = transform->GetPosition();
        return float4 {position.x, position.y, position.z, 0.0f};
    }
    return m_ReferencePoint;
}

void CullingGroup::SendEvents(CullingGroup& group, const CullingGroupEventRecord* events, int32_t count)
{
    ScriptingMethodPtr method = GetCoreScriptingClasses().cullingGroupSendEvents;
    ScriptingObjectPtr target
        = group.m_ManagedHandle != 0 ? ScriptingGCHandleGetTarget(group.m_ManagedHandle) : nullptr;
    // The managed object may already have been collected; the records are then dropped.
    if (method == nullptr || target == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(target);
    // The script gets the address of the records, not a copy, so they must stay in place until
    // Invoke returns.
    invocation.arguments.AddIntPtr(reinterpret_cast<intptr_t>(events));
    invocation.arguments.AddInt(count);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

CullingGroup* CreateCullingGroup(ScriptingGCHandle managedHandle, ScriptingGCHandle callbackHandle)
{
    void* memory = AllocateForNew(sizeof(CullingGroup), kMemCulling, alignof(CullingGroup), __FILE__, __LINE__);
    return new (memory) CullingGroup(managedHandle, callbackHandle);
}

void DestroyCullingGroup(void* group)
{
    if (group == nullptr)
        return;
    // The memory did not come from plain new, so the destructor is called by hand, and the block
    // is freed under the label it was allocated with.
    static_cast<CullingGroup*>(group)->~CullingGroup();
    FreeLabeled(group, kMemCulling);
}
