#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>

class RuntimeScene;
class Transform;
namespace UI
{
class RectTransform;
}

// What changed, carried by "OnTransformChanged" and kept in a Transform's pending bits.
enum TransformChangeMask : int
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kParentChanged = 0x20,
    kChangedByLoadOrLayout = 0x40,
    kSiblingOrderChanged = 0x80,
    kChangedThroughAncestor = 0x100,

    kPositionAndRotationChanged = kPositionChanged | kRotationChanged,
    // A scale change moves the children's positions and rotations too.
    kScaleChangeMask = kScaleChanged | kRotationChanged | kPositionChanged,
    kLoadedChangeMask = kChangedByLoadOrLayout | kScaleChangeMask,
    kReparentedChangeMask = kParentChanged | kScaleChangeMask,
    kDescendantChangeBits = kChangedThroughAncestor | kPositionChanged,
};

// Bits of a transform type: how a scale (local, or the product along a chain) deforms space.
enum TransformType : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

// Options of Transform::SetParent.
enum SetParentOption : int
{
    kSetParentKeepWorldPose = 1,
    kSetParentKeepLocalPose = 2,
};

// Where scenes plug into the hierarchy: new roots join a scene's root list. The scene manager
// installs these; without them no Transform is ever listed.
struct TransformSceneHooks
{
    // The scene being loaded (the last entry of the scene manager's loading list), or null.
    RuntimeScene* (*getLoadingScene)();
    RuntimeScene* (*getActiveScene)();
    // Links the root Transform into the scene's root list (its m_SceneRootNode) and records the
    // scene in it.
    void (*addRootTransform)(RuntimeScene* scene, Transform& transform);
};
void SetTransformSceneHooks(const TransformSceneHooks* hooks);
const TransformSceneHooks* GetTransformSceneHooks();

// Places a game object in space and links game objects into a tree. The world pose is always
// derived from the local poses along the father chain; only the local-to-world matrix is cached,
// and rebuilt lazily top-down for dirty Transforms.
//
// Threads: main thread only. Matrix queries write the cache, so even read-only use must not run
// beside other Transform work.
//
// Aligned to a line so that the fields an animated write and its change flush touch share one:
//
//   line 0: object and component header, children storage pointer and label
//   line 1: children count and capacity, local rotation and position, change flags, father
//   line 2+: local scale, matrix cache, scene links
class alignas(64) Transform : public Radir::Component
{
    RADIR_OBJECT_CLASS(Transform, Radir::Component, 4)

public:
    // On a line of its own: a flush walks an animated root's children every frame, and fifteen of
    // them then take two lines rather than three.
    using TransformComponentArray = dynamic_array<Transform*, 64>;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void RunTransfer(StreamWriteTransfer& transfer) override;
    void RunTransfer(StreamReadTransfer& transfer) override;
    void RunTransfer(PPtrRemapTransfer& transfer) override;
    void RunTransfer(TypeTreeBuildTransfer& transfer) override;
    void RunTransfer(SwappedStreamReadTransfer& transfer) override;
    void RunTransfer(TypeTreeReadTransfer& transfer) override;
    uint32_t GetMessageInterest() override;
    void OnMessageInterestChanged(uint32_t mask) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // ---- Local pose --------------------------------------------------------------------------
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    int GetLocalTransformType() const { return m_LocalTransformType; }
    int GetPendingChanges() const { return m_PendingChanges; }
    bool HasTransformChangedListener() const { return m_HasTransformChangedListener != 0; }

    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotationRaw(const Quaternionf& rotation);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees, int order);
    Vector3f GetLocalEulerAngles(int order) const;
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // Deferred and silent setters: no message and no matrix-cache change; the caller notifies or
    // flushes before matrices are used again.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void SetPositionSilently(const Vector3f& position);
    // Stores the scale as given (no tolerance) and marks the pending scale change.
    void SetLocalScaleSilently(const Vector3f& scale);
    // The same for the local position and rotation; inline, as an animation pass writes many.
    void SetLocalPositionSilently(const Vector3f& position)
    {
        m_LocalPosition = position;
        m_PendingChanges |= kPositionChanged;
    }
    void SetLocalRotationSilently(const Quaternionf& rotation)
    {
        m_LocalRotation = rotation;
        m_PendingChanges |= kRotationChanged;
    }
    // Asks for the line the silent local writes store to, so that a writer of many Transforms
    // has their misses overlap instead of meeting them one by one. The position, rotation and
    // pending bits share it (the constructor checks): one request, not one per field; a scale
    // write asks for its own line too.
    void PrefetchLocalPoseForWrite() const { __builtin_prefetch(&m_LocalRotation, 1); }
    void PrefetchLocalScaleForWrite() const { __builtin_prefetch(&m_LocalScale, 1); }
    // Pending bits for a change the caller made itself (an animated layout field).
    void MarkPendingChanges(int mask) { m_PendingChanges = uint8_t(m_PendingChanges | mask); }
    void SetRotationSilently(const Quaternionf& rotation);
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    void SetWorldRotationAndScaleSilently(const Matrix3x3f& target);
    void CopyLocalPose(const Transform& other);

    // ---- World pose (walks the chain; never the cache) ---------------------------------------
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    void SetPosition(const Vector3f& position);
    void SetRotationRaw(const Quaternionf& rotation);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);

    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetLossyScale() const;

    // ---- Matrices ----------------------------------------------------------------------------
    // The local-to-world matrix; returns the world transform type. Fills the caches of the
    // Transform and of every dirty ancestor it needed.
    int CalculateTransformMatrix(Matrix4x4f& matrix) const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    void CalculateLocalMatrix(Matrix4x4f& matrix) const;
    bool IsMatrixCacheValid() const { return m_CachedMatrixValid; }

    // ---- Notification ------------------------------------------------------------------------
    void NotifyTransformChanged(int mask);
    // childrenWarm: the caller has just written the children on this thread, so asking for their
    // lines ahead would only spend instructions.
    void FlushPendingTransformChanges(bool childrenWarm = false);
    void InvalidateMatrixCaches();
    void UpdateTransformType();

    // ---- Hierarchy ---------------------------------------------------------------------------
    Transform* GetParent() const { return m_Father; }
    int GetChildrenCount() const { return int(m_Children.size()); }
    Transform& GetChild(int index) const { return *m_Children[size_t(index)]; }
    const TransformComponentArray& GetChildrenInternal() const { return m_Children; }
    TransformComponentArray& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }

    bool SetParent(Transform* father, int options = kSetParentKeepWorldPose);
    void SetSiblingIndex(int index, bool notify = true);
    int GetSiblingIndex() const;
    void RemoveFromParent(bool notify);
    Transform* const* FindChild(const Transform* child) const;
    void RemoveChild(const Transform* child);
    void SendBeforeParentChanged();
    void BroadcastMessageToHierarchy(const NativeMessage& message, MessageArgument& argument);
    Transform& GetRoot();
    bool IsChildOf(const Transform& other) const;
    int GetHierarchyDepth() const;

    // ---- Scene root list ---------------------------------------------------------------------
    ListNode<Transform>& GetSceneRootNode() { return m_SceneRootNode; }
    RuntimeScene* GetScene() const { return m_Scene; }
    void SetSceneInternal(RuntimeScene* scene) { m_Scene = scene; }
    void RemoveFromSceneRootList();

    static int CombineWorldTransformType(int bits, const Transform& transform);

private:
    friend void Radir::MoveTransformHierarchy(Transform& from, Transform& to, bool copyLocalValues);
    // Owns its local x and y through its layout and always listens to its own changes.
    friend class UI::RectTransform;

    int CalculateTransformMatrixSlow() const;
    bool IsChildOfBounded(const Transform& other) const;
    void StoreWorldMatrix(const Matrix4x4f& localToFather, int bits) const;
    void JoinSceneRootList(bool preferLoadingScene);

    // The children array straddles lines 0 and 1 so that its count, which a flush of a leaf asks
    // for, lies beside the local pose and the flags that the write and the flush touch.
    TransformComponentArray m_Children;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    uint8_t m_HasTransformChangedListener = 0;
    mutable uint8_t m_CachedWorldType = 0;
    mutable bool m_CachedMatrixValid = false;
    uint8_t m_PendingChanges = kScaleChangeMask;
    uint8_t m_LocalTransformType = kNoScaleTransform;
    // Beside the pose rather than the scale: a world pose query of a root (an Animator's, every
    // frame) then meets one line; the scale is read only for the ancestors it steps through.
    Transform* m_Father = nullptr;
    // Whole on the next line: a scale write meets it and the flags, never a third.
    alignas(64) Vector3f m_LocalScale {1.0f, 1.0f, 1.0f};
    // The cache is filled by const matrix queries.
    mutable Matrix4x4f m_CachedLocalToWorld;
    ListNode<Transform> m_SceneRootNode;
    RuntimeScene* m_Scene = nullptr;
};

template<class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    constexpr TransferMetaFlags kPoseMeta = 0x800 | 0x200000;
    QuaternionfTransferProxy rotation {m_LocalRotation};
    transfer.Transfer(rotation, "m_LocalRotation", kPoseMeta);
    Vector3fTransferProxy position {m_LocalPosition};
    transfer.Transfer(position, "m_LocalPosition", kPoseMeta);
    Vector3fTransferProxy scale {m_LocalScale};
    transfer.Transfer(scale, "m_LocalScale", kPoseMeta);
    if (!(transfer.GetFlags() & kTransferSkipHierarchyLinks))
    {
        TransferObjectPointerArray(transfer, m_Children, "m_Children", 0x10041);
        TransferObjectPointer(transfer, m_Father, "m_Father", 0x10001);
    }
    if constexpr (TransferFunction::kIsReading)
        UpdateTransformType();
}

// ---- Path lookup ---------------------------------------------------------------------------
// Paths are "/"-separated game object names; ".." is the father; a leading "/" anchors at a
// root.
Transform* FindTransformByRelativePath(Transform& transform, const char* path, bool onlyActive);
Transform* FindGameObjectByPath(const char* path);
CoreString CalculateTransformPath(const Transform& transform, const Transform* ancestor);
