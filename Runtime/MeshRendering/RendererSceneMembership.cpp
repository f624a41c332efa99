// Renderer: when it joins and leaves the renderer scene, its node, its world matrix and bounds,
// the pending-update lists and the visibility notifications.
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/RendererAnimationBinding.h"
#include "Runtime/MeshRendering/RendererLODGroup.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/TagManager.h"

namespace
{
// Renderers whose membership must be re-evaluated, and those queued while a pass ran. A renderer
// is linked into at most one of them.
List<Renderer> s_PendingRenderers;
List<Renderer> s_DeferredRenderers;

// Hide flags of the fallback transform's game object: hidden and never saved.
constexpr int kFallbackTransformHideFlags = 61;
// Zero until PostInitializeClass has made the object, and again after CleanupClass.
InstanceID s_FallbackTransform = 0;

constexpr uint32_t kWillRenderObjectInterest = 16;

uint8_t WillRenderObjectBit(const Radir::GameObject* gameObject)
{
    return gameObject != nullptr && (gameObject->GetMessageInterest() & kWillRenderObjectInterest) != 0 ? 1 : 0;
}

void MoveAllToBack(List<Renderer>& from, List<Renderer>& to)
{
    // Pushing a node onto the other list has to unlink it from this one; that is what shortens the
    // source and ends the loop. The order is kept.
    while (!from.empty())
        to.push_back(*from.First());
}
} // namespace

void Renderer::PostInitializeClass()
{
    Radir::GameObject* gameObject
        = CreateGameObjectHidden("RendererFallbackTransform", true, kFallbackTransformHideFlags, "Transform", nullptr);
    s_FallbackTransform = gameObject != nullptr && gameObject->GetTransform() != nullptr
        ? gameObject->GetTransform()->GetInstanceID()
        : 0;
}

void Renderer::CleanupClass()
{
    s_FallbackTransform = 0;
    UnregisterRendererAnimationBindings();
}

bool Renderer::ShouldBeInScene() const
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    return m_Enabled && m_RenderingAllowed && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Renderer::UpdateSceneMembership()
{
    // Can be called repeatedly: a renderer already in the scene is not added twice, but its node
    // is refreshed each time.
    if (ShouldBeInScene())
    {
        AddToScene();
        UpdateSceneNode();
    }
    else
        RemoveFromScene();
}

void Renderer::AddToScene()
{
    // The handle doubles as the "in scene" flag, so a second call adds nothing.
    if (m_SceneHandle == kInvalidSceneHandle)
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    const bool wasVisible = m_Visible;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // Cleared before the notification goes out, so code reacting to it finds the renderer already
    // out of the scene, and a nested RemoveFromScene returns at once.
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        NotifyBecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    RendererScene& scene = GetRendererScene();
    scene.SetNodeBounds(m_SceneHandle, GetWorldAABB());
    SceneNode& node = scene.GetNode(m_SceneHandle);
    // The node has just received the current world bounds, so its dirty mark can go.
    node.boundsDirty = 0;
    node.needsWillRenderMessage = WillRenderObjectBit(GetGameObjectPtr());
    node.layer = GetLayer();
    UpdateSceneNodeLOD();
}

void Renderer::UpdateSceneNodeLOD()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    SceneNode& node = GetRendererScene().GetNode(m_SceneHandle);
    node.lodSet = 0;
    const RendererLODMask lod = GetRendererLODMask(m_LODGroup, *this);
    // The index is narrowed to 16 bits, while the mask keeps its bit pattern. Without a group both
    // become 0.
    node.lodGroup = int16_t(lod.groupIndex);
    node.lodMask = int32_t(lod.mask);
}

void Renderer::SetLODGroup(RendererLODGroup* group)
{
    // Null detaches the renderer; the node is rewritten at once if there is one, otherwise when
    // UpdateSceneNode next runs after joining.
    m_LODGroup = group;
    UpdateSceneNodeLOD();
}

void Renderer::MarkBoundsDirty()
{
    // The renderer's own flag makes the next refresh recompute the local box; the scene is told
    // separately because it tracks dirty nodes itself.
    m_BoundsDirty = true;
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererScene().MarkNodeBoundsDirty(m_SceneHandle);
}

int Renderer::GetLayer() const
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

Transform* Renderer::GetRenderingTransform() const
{
    // A non-empty subset list selects the batch's space over the renderer's own transform. The
    // result can be null, which RefreshWorldMatrixAndBounds treats as the identity.
    if (!m_SubsetIndices.empty())
    {
        // Part of a combined static-batch mesh: the root's space, or the identity.
        if (Transform* root = m_StaticBatchRoot)
            return root;
        return static_cast<Transform*>(Object::IDToPointer(s_FallbackTransform));
    }
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Renderer::UpdateTransformInfo()
{
    // A negative first argument leaves the transform type as it was calculated.
    RefreshWorldMatrixAndBounds(-1, false);
}

void Renderer::RefreshWorldMatrixAndBounds(int typeLowBits, bool boundsByCorners)
{
    const Transform* transform = GetRenderingTransform();
    if (m_TransformDirty)
    {
        if (transform != nullptr)
            m_TransformType = transform->CalculateTransformMatrix(m_WorldMatrix);
        else
        {
            m_WorldMatrix.SetIdentity();
            m_TransformType = 0;
        }
        // Replaces the lowest three bits and keeps the rest: type 9 with typeLowBits 2 becomes 8 |
        // 2 = 10. Applies only when the matrix was recalculated in this call.
        if (typeLowBits >= 0)
            m_TransformType = (m_TransformType & ~7) | typeLowBits;
    }
    // The local box must be current before either branch below carries it into world space.
    if (m_BoundsDirty)
        UpdateLocalAABB();
    if (boundsByCorners)
        TransformAABBByCorners(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    else
        TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

// ---- Pending updates -------------------------------------------------------------------------

void Renderer::SetPendingSceneUpdate(bool pending)
{
    // Unlinks the renderer from whichever list holds it, including the one a running pass is
    // walking, so an update cancelled in mid-pass is not carried out. Queuing again leaves an
    // already linked renderer where it is.
    if (!pending)
        m_PendingNode.RemoveFromList();
    else if (!m_PendingNode.IsInList())
        s_PendingRenderers.push_front(m_PendingNode);
}

// The pass takes the renderers pending when it starts; those queued by the updates themselves
// wait in the deferred list for the next pass that takes it.
void Renderer::ProcessPendingSceneUpdates(bool takeDeferred)
{
    if (takeDeferred)
        MoveAllToBack(s_DeferredRenderers, s_PendingRenderers);
    List<Renderer> walking;
    // Moving the work to a local list leaves the pending list empty, so whatever is in it after
    // the loop was queued by the updates.
    MoveAllToBack(s_PendingRenderers, walking);
    while (!walking.empty())
    {
        RendererListNode* node = walking.First();
        // Unlinked before its update so that the update can queue the same renderer again. The
        // loop takes the first node afresh each time, so updates may also remove other renderers
        // from the list.
        node->RemoveFromList();
        node->GetOwner()->UpdateSceneMembership();
    }
    // With A and B pending, if updating A queues C, the pass handles A and B and leaves C here. It
    // stays until a pass runs with takeDeferred true.
    MoveAllToBack(s_PendingRenderers, s_DeferredRenderers);
}

size_t Renderer::GetPendingUpdateCount()
{
    return s_PendingRenderers.size();
}

size_t Renderer::GetDeferredUpdateCount()
{
    return s_DeferredRenderers.size();
}

void Renderer::SetRenderingAllowed(bool allowed)
{
    m_RenderingAllowed = allowed;
    const bool shouldBeIn = ShouldBeInScene();
    // Leaving the scene happens at once, but joining is only queued, so IsInScene() can still be
    // false after allowing rendering.
    if (IsInScene() && !shouldBeIn)
    {
        RemoveFromScene();
        SetPendingSceneUpdate(false);
        InvokeEvent(kObjectEventBecameInvisible);
    }
    else if (!IsInScene() && shouldBeIn)
        SetPendingSceneUpdate(true);
}

void Renderer::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if ((mode & 1) == 0)
        SetRenderingAllowed(m_RenderingAllowed);
    // 13 is the bits 1, 4 and 8, so modes 0 and 2 keep the sorting layer value they had.
    if ((mode & 13) != 0)
    {
        const TagManager* tags = GetTagManagerPtr();
        // Layer ID 0, or no tag manager, gives value 0.
        m_SortingLayerValue = tags != nullptr && m_SortingLayerID != 0
            ? int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(m_SortingLayerID)))
            : int16_t(0);
    }
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    // Under an inactive or absent game object this also cancels an update queued earlier,
    // including one from SetRenderingAllowed above.
    SetPendingSceneUpdate(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    RecomputeSortKey();
}

void Renderer::Deactivate(Radir::DeactivateOperation operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    // Drops a queued update too, so the next pass does not visit this renderer.
    SetPendingSceneUpdate(false);
}

void Renderer::OnMessageInterestChanged(uint32_t /*mask*/)
{
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererScene().GetNode(m_SceneHandle).needsWillRenderMessage = WillRenderObjectBit(GetGameObjectPtr());
}

void Renderer::OnTransformChangedMessage()
{
    // The world box depends on the matrix, so a moved transform also marks the bounds.
    m_TransformDirty = true;
    MarkBoundsDirty();
}

void Renderer::OnLayersChangedMessage()
{
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererScene().GetNode(m_SceneHandle).layer = GetLayer();
}

// ---- Visibility ------------------------------------------------------------------------------

void Renderer::NotifyBecameVisible()
{
    // The flag is set first so that listeners read the new state. The event precedes the message
    // here; NotifyBecameInvisible sends them in the opposite order.
    m_Visible = true;
    InvokeEvent(kObjectEventBecameVisible);
    if (Radir::GameObject* gameObject = GetGameObjectPtr())
        gameObject->DispatchMessage(kBecameVisible);
}

void Renderer::NotifyBecameInvisible()
{
    m_Visible = false;
    if (Radir::GameObject* gameObject = GetGameObjectPtr())
        gameObject->DispatchMessage(kBecameInvisible);
    InvokeEvent(kObjectEventBecameInvisible);
}
