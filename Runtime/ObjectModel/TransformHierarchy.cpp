// Transform: parenting, sibling order, scene root lists, hierarchy queries and messages, and
// the repair of loaded links.
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>
#include <cstring>

namespace
{
// Maintains both sides of a parent link: the father pointer of a Transform and its entry in that
// father's child array, whose order is the sibling order. Reparenting first checks that the change
// is allowed, then announces it, swaps both links, restores the world pose if asked, and notifies.
// Transforms without a father join a scene's root list through the hook table held here; with no
// table set, joining does nothing. After loading, CheckConsistency mends links that disagree, and
// the child's father pointer decides. Walks up the father chain rely on it having no loop.
const TransformSceneHooks* gSceneHooks = nullptr;

bool IsBeingDestroyed(const Transform& transform)
{
    const Radir::GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsDestroying();
}

// Null is accepted because a root has no father: SetParent passes both the old and the new father
// without checking them.
bool IsBeingActivated(const Transform* transform)
{
    const Radir::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

void DispatchToGameObject(Transform* transform, const NativeMessage& message)
{
    if (transform == nullptr)
        return;
    if (Radir::GameObject* gameObject = transform->GetGameObjectPtr())
        gameObject->DispatchMessage(message);
}

// Removes at most one entry and keeps the order of the others, which is the sibling order. The
// child's own m_Father is untouched, so the caller must deal with that side of the link. An absent
// child changes nothing.
void RemoveEntry(Transform::TransformComponentArray& children, const Transform* child)
{
    // The last entry first: destruction and re-parenting usually take the newest child.
    if (!children.empty() && children.back() == child)
    {
        children.pop_back();
        return;
    }
    for (Transform** it = children.begin(); it != children.end(); ++it)
    {
        if (*it == child)
        {
            children.erase(it);
            return;
        }
    }
}

bool IsFiniteBits(float value)
{
    return std::isfinite(value);
}
} // namespace

void SetTransformSceneHooks(const TransformSceneHooks* hooks)
{
    // Only the pointer is kept, so the table must outlive its use here. Null switches off joining
    // root lists.
    gSceneHooks = hooks;
}

const TransformSceneHooks* GetTransformSceneHooks()
{
    return gSceneHooks;
}

// ---- Scene root list -----------------------------------------------------------------------

void Transform::RemoveFromSceneRootList()
{
    m_SceneRootNode.RemoveFromList();
    m_Scene = nullptr;
}

void Transform::JoinSceneRootList(bool preferLoadingScene)
{
    // Only a Transform with no father that is not persistent and not yet listed may join. The
    // IsInList test makes repeated calls harmless, for instance when OnAfterLoad runs more than
    // once.
    if (gSceneHooks == nullptr || m_Father != nullptr || IsPersistent() || m_SceneRootNode.IsInList())
        return;
    RuntimeScene* scene = nullptr;
    if (preferLoadingScene && gSceneHooks->getLoadingScene != nullptr)
        scene = gSceneHooks->getLoadingScene();
    // The active scene is the fallback, both when the caller did not ask for the loading scene and
    // when there is none.
    if (scene == nullptr && gSceneHooks->getActiveScene != nullptr)
        scene = gSceneHooks->getActiveScene();
    if (scene != nullptr && gSceneHooks->addRootTransform != nullptr)
        gSceneHooks->addRootTransform(scene, *this);
}

void Transform::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    RemoveFromSceneRootList();
}

// ---- Parenting -----------------------------------------------------------------------------

bool Transform::SetParent(Transform* father, int options)
{
    // Setting the current father again succeeds without messages and without moving the Transform
    // in the sibling order.
    if (father == m_Father)
        return true;
    if (IsBeingDestroyed(*this) || (father != nullptr && IsBeingDestroyed(*father)))
        return false;
    if (IsBeingActivated(m_Father) || IsBeingActivated(father))
    {
        RADIR_LOG_ERROR_OBJECT(
            "Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // IsChildOf counts the Transform itself, so this refuses both parenting to itself and
    // parenting below one of its own descendants. Either would close a loop in the father chain.
    if (father != nullptr && father->IsChildOf(*this))
        return false;

    // Sent once the refusals are past and before any link changes, so receivers still see the old
    // hierarchy.
    SendBeforeParentChanged();

    const bool keepWorldPose = (options & kSetParentKeepWorldPose) != 0;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorldPose)
    {
        // The world pose depends on the father chain, so it must be read while the old father is
        // still linked.
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }

    // A rect transform keeps its world position and rect size too.
    UI::RectTransform* rect = keepWorldPose ? UI::RectTransform::FromTransform(this) : nullptr;
    Vector3f rectWorldPosition;
    Rectf rectBefore;
    if (rect != nullptr)
        rect->GetRectAndWorldPosition(rectWorldPosition, rectBefore);

    // The old father is remembered because m_Father is overwritten below, while the messages and
    // the root list step still need it.
    Transform* oldFather = m_Father;
    if (oldFather != nullptr)
        RemoveEntry(oldFather->m_Children, this);
    if (father != nullptr)
        father->m_Children.push_back(this);
    m_Father = father;

    int mask = kReparentedChangeMask;
    if (keepWorldPose)
    {
        // These come after m_Father is set, so that the world values are turned into local ones
        // under the new father. Without kSetParentKeepWorldPose the local values stay as they are
        // and the world pose follows the new father.
        SetPositionAndRotationSilently(worldPosition, worldRotation);
        SetWorldRotationAndScaleSilently(worldRotationAndScale);
        mask = kParentChanged;
    }
    // Before the notification: the layout it triggers must see the compensated size, or stretched
    // children keep a rect from the uncompensated one.
    if (rect != nullptr)
        rect->CompensateAfterReparent(rectWorldPosition, rectBefore);
    NotifyTransformChanged(mask);
    DispatchToGameObject(oldFather, kTransformChildrenChanged);
    DispatchToGameObject(father, kTransformChildrenChanged);

    // Only a former root can be in a root list. With a null father, m_Father is already null at
    // this point, which JoinSceneRootList requires.
    if (oldFather == nullptr)
        RemoveFromSceneRootList();
    if (father == nullptr)
        JoinSceneRootList(false);

    InvalidateMatrixCaches();
    return true;
}

void Transform::SetSiblingIndex(int index, bool notify)
{
    if (m_Father == nullptr)
        return;
    Transform::TransformComponentArray& siblings = m_Father->m_Children;
    const int count = int(siblings.size());
    if (index >= 0 && index < count && siblings[size_t(index)] == this)
        return;
    // An index out of range, negative ones included, means the last place. With siblings A, B, C,
    // moving B to 5 gives target 2; removal leaves A, C, and inserting at 2 gives A, C, B. The
    // target is the final index, so it needs no correction after the removal.
    const int target = (index < 0 || index > count - 1) ? count - 1 : index;
    RemoveEntry(siblings, this);
    siblings.insert(siblings.begin() + target, this);
    if (notify)
        NotifyTransformChanged(kSiblingOrderChanged);
}

int Transform::GetSiblingIndex() const
{
    // A root reports 0, the same as a first child; its place in the scene's root list is not
    // consulted.
    if (m_Father == nullptr)
        return 0;
    Transform* const* found = m_Father->FindChild(this);
    return int(found - m_Father->m_Children.begin());
}

void Transform::RemoveFromParent(bool notify)
{
    if (m_Father == nullptr)
        return;
    // Without a game object no messages are sent, but the entry is still removed from the father's
    // children.
    const bool send = notify && GetGameObjectPtr() != nullptr;
    if (send)
        SendBeforeParentChanged();
    // m_Father stays: the Transform is about to be destroyed.
    RemoveEntry(m_Father->m_Children, this);
    if (send)
    {
        NotifyTransformChanged(kParentChanged);
        DispatchToGameObject(m_Father, kTransformChildrenChanged);
    }
}

// Returns the end of the child array, not null, when child is not found. Callers compare with
// end() before using the result as an entry.
Transform* const* Transform::FindChild(const Transform* child) const
{
    for (Transform* const* it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (*it == child)
            return it;
    }
    return m_Children.end();
}

// Changes this side of the link only: the child keeps its m_Father.
void Transform::RemoveChild(const Transform* child)
{
    for (Transform** it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (*it == child)
        {
            m_Children.erase(it);
            return;
        }
    }
}

// Runs parent first through the whole subtree, since a new father above this Transform changes the
// ancestors of its descendants too.
void Transform::SendBeforeParentChanged()
{
    DispatchToGameObject(this, kBeforeTransformParentChanged);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->SendBeforeParentChanged();
}

// Depth first, with each Transform's game object before its children. The same argument object is
// handed to every receiver, and a Transform without a game object still passes the message on.
void Transform::BroadcastMessageToHierarchy(const NativeMessage& message, MessageArgument& argument)
{
    if (Radir::GameObject* gameObject = GetGameObjectPtr())
        gameObject->DispatchMessage(message, argument);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->BroadcastMessageToHierarchy(message, argument);
}

Transform& Transform::GetRoot()
{
    Transform* node = this;
    while (node->m_Father != nullptr)
        node = node->m_Father;
    return *node;
}

// True for the Transform itself as well as for its ancestors. On a chain that loops without
// reaching other this would not end, which is why the repair of loaded links uses
// IsChildOfBounded.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* node = this; node != nullptr; node = node->m_Father)
    {
        if (node == &other)
            return true;
    }
    return false;
}

int Transform::GetHierarchyDepth() const
{
    // Counts ancestors, so a root has depth 0 and its direct child depth 1.
    int depth = 0;
    for (const Transform* node = m_Father; node != nullptr; node = node->m_Father)
        ++depth;
    return depth;
}

// ---- Loading -------------------------------------------------------------------------------

void Transform::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if (mode == kAwakeDefault)
    {
        InvalidateMatrixCaches();
        UpdateTransformType();
        NotifyTransformChanged(kLoadedChangeMask);
    }
    // Done in every load mode. The loading scene is preferred, so that loaded roots go there
    // rather than to the active scene.
    JoinSceneRootList(true);
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    float* pose[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w, &m_LocalPosition.x,
        &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z};
    // NaN and infinity become 0 before the length is taken, since a single NaN component would
    // make the whole rotation NaN.
    for (float* value : pose)
    {
        if (!IsFiniteBits(*value))
            *value = 0.0f;
    }
    // A rotation near zero length has no direction to normalize and dividing by it would blow up,
    // so it becomes identity. A rotation of (0, 0, 0, 2) has length 2 and is scaled to (0, 0, 0,
    // 1).
    const float length = Magnitude(m_LocalRotation);
    m_LocalRotation = length < 1e-5f ? Quaternionf::identity : m_LocalRotation * (1.0f / length);

    // A father chain that comes back to this Transform (only a damaged file can hold one) would
    // make every walk up the chain endless: the link that closes it is dropped.
    if (m_Father != nullptr && m_Father->IsChildOfBounded(*this))
    {
        RADIR_LOG_ERROR_OBJECT(
            "CheckConsistency: Transform is its own ancestor; removed the parent link", GetInstanceID());
        RemoveEntry(m_Father->m_Children, this);
        m_Father = nullptr;
    }

    // The child's father pointer is trusted over the father's list: a missing entry is appended,
    // making this the last sibling.
    if (m_Father != nullptr && m_Father->FindChild(this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    // The index advances only past an entry that is kept, because erasing moves the next one into
    // the same slot.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            RADIR_LOG_ERROR_OBJECT("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->m_Father != this)
        {
            m_Children.erase(m_Children.begin() + i);
            RADIR_LOG_ERROR_OBJECT("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        bool removed = false;
        // The first occurrence keeps its place and later ones go: A, B, A becomes A, B.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j] == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removed = true;
            }
            else
                ++j;
        }
        if (removed)
        {
            RADIR_LOG_ERROR_OBJECT(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from "
                "parent",
                child->GetInstanceID());
        }
        ++i;
    }
}

// Whether other is this Transform or an ancestor. Unlike IsChildOf this ends on a father chain
// that loops without passing through other (Floyd's check: the fast walker visits every node).
bool Transform::IsChildOfBounded(const Transform& other) const
{
    const Transform* slow = this;
    const Transform* fast = this;
    while (fast != nullptr)
    {
        if (fast == &other)
            return true;
        fast = fast->m_Father;
        if (fast == nullptr)
            return false;
        if (fast == &other)
            return true;
        fast = fast->m_Father;
        slow = slow->m_Father;
        // The walkers can only meet inside a loop. For a chain this, A, B, A and so on, the first
        // round leaves fast on B and slow on A; the second puts both on B, and the search ends
        // with false.
        if (fast == slow)
            return false;
    }
    return false;
}

namespace Radir
{
// Puts to in the place of from: its father, its sibling position and its children. If to already
// has a father other than from, it stays there and from is just taken out of its own father's
// list.
void MoveTransformHierarchy(Transform& from, Transform& to, bool copyLocalValues)
{
    to.m_HasTransformChangedListener = from.m_HasTransformChangedListener;
    // When to is a child of from, this link goes first; otherwise to would keep from as its father
    // and not take over the father of from.
    if (to.m_Father == &from)
    {
        RemoveEntry(from.m_Children, &to);
        to.m_Father = nullptr;
    }

    if (Transform* father = from.m_Father)
    {
        from.m_Father = nullptr;
        if (to.m_Father == nullptr)
        {
            to.RemoveFromSceneRootList();
            // Overwriting the entry keeps the sibling index: X, from, Y becomes X, to, Y.
            Transform** slot = const_cast<Transform**>(father->FindChild(&from));
            if (slot != father->m_Children.end())
                *slot = &to;
            else
                father->m_Children.push_back(&to);
            to.m_Father = father;
        }
        else
            RemoveEntry(father->m_Children, &from);
    }

    for (Transform* child : from.m_Children)
    {
        // Skipping to itself prevents it from becoming its own child, and children it already
        // lists are not added twice.
        if (child == nullptr || child == &to || to.FindChild(child) != to.m_Children.end())
            continue;
        child->m_Father = &to;
        to.m_Children.push_back(child);
    }
    from.m_Children.clear_dealloc();

    if (copyLocalValues)
    {
        to.m_LocalPosition = from.m_LocalPosition;
        to.m_LocalRotation = from.m_LocalRotation;
        to.m_LocalScale = from.m_LocalScale;
        // The change bits are only recorded here; no notification is sent from this function.
        to.m_PendingChanges |= kPositionChanged | kRotationChanged | kScaleChanged;
        to.UpdateTransformType();
    }
}
} // namespace Radir
