/*
 * Lays a rectangle out inside its father's rect and derives the transform's local x and y from it.
 * Setters, loading and a father change end in UpdateRectTransformRecursive, which recomputes this
 * rect and goes down to the children only if the rect changed. Control also runs the other way: a
 * direct position edit arrives as a message and is solved back into the anchored position. The
 * sprite query and the reapply call are static pointers shared by the instances, and the code runs
 * with either one null.
 */
#include "Runtime/ObjectModel/RectTransform.h"

#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(UI::RectTransform)
RADIR_IMPLEMENT_RUN_TRANSFER(UI::RectTransform)

namespace
{
UI::RectTransform::SpriteQuery gSpriteQuery = nullptr;
UI::RectTransform::ReapplyDrivenPropertiesCall gReapplyCall = nullptr;

void HandleTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    if (UI::RectTransform* rect = UI::RectTransform::FromTransform(static_cast<Transform*>(receiver)))
        rect->OnTransformChanged(argument.value.intValue);
}

// The tolerance compare of StoreLayoutComponent, out of line: a relayout of an unchanged layout
// never reaches it.
[[gnu::noinline]] bool StoreLayoutComponentBeyondTolerance(Vector2f& stored, int axis, float value, bool otherFinite)
{
    // The zeros stand for the untouched component, whose difference from itself is zero while it
    // is finite.
    if (otherFinite && CompareApproximately(Vector2f(stored[axis], 0.0f), Vector2f(value, 0.0f)))
        return false;
    stored[axis] = value;
    return true;
}

// One component of a layout value, stored unless it compares as the whole value would: the kept
// component equals itself only while it is finite, so a NaN or infinite one is a change each time.
// An equal finite value, what a relayout of an unchanged layout writes, is answered first.
inline bool StoreLayoutComponent(Vector2f& stored, int axis, float value)
{
    const bool otherFinite = std::isfinite(stored[1 - axis]);
    // The finite test on the value matters because infinity equals infinity and would otherwise
    // pass as unchanged.
    if (stored[axis] == value && std::isfinite(value) && otherFinite) [[likely]]
        return false;
    return StoreLayoutComponentBeyondTolerance(stored, axis, value, otherFinite);
}
} // namespace

namespace UI
{
RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode)
{
    // Writes the fields directly, so construction sends no messages. The cached rect stays at its
    // default, which GetRect takes as not yet computed.
    ResetLayout();
    m_HasTransformChangedListener = 1;
}

RectTransform::~RectTransform() = default;

void RectTransform::InitializeClass()
{
    // Type-tree reads of data that still calls the field m_Position land in m_AnchoredPosition.
    TypeTreeReadTransfer::RegisterFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    RegisterMessageCallback(kClassID, kTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

RectTransform* RectTransform::FromTransform(Transform* transform)
{
    // The class id test turns plain transforms away before the dynamic_cast, which then rejects an
    // object that shares the id but is another C++ type.
    if (transform == nullptr || !IsDerivedFromClassID(transform->GetClassID(), kClassID))
        return nullptr;
    return dynamic_cast<RectTransform*>(transform);
}

void RectTransform::SetSpriteQuery(SpriteQuery query)
{
    gSpriteQuery = query;
}

void RectTransform::SetReapplyDrivenPropertiesCall(ReapplyDrivenPropertiesCall call)
{
    gReapplyCall = call;
}

// The defaults give a 100 by 100 rect centred on its anchor. With a zero father rect, x is 0 + 0 -
// 100 * 0.5 = -50 and the pivot lands at -50 + 100 * 0.5 = 0.
void RectTransform::ResetLayout()
{
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::Reset()
{
    Super::Reset();
    ResetLayout();
}

void RectTransform::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // Transfer carries the five layout values but not the cached rect, so it has to be rebuilt
    // from them after a load.
    UpdateRectTransformRecursive();
    SendReapplyDrivenProperties();
}

void RectTransform::OnMessageInterestChanged(uint32_t mask)
{
    Super::OnMessageInterestChanged(mask);
    // The layout listens to its own position changes whatever the game object's components do.
    m_HasTransformChangedListener = 1;
}

void RectTransform::Deactivate(Radir::DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (operation == Radir::kWillDestroySingleComponentDeactivate)
    {
        MessageArgument argument;
        BroadcastMessageToHierarchy(kRectTransformRemoved, argument);
    }
    SendReapplyDrivenProperties();
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (gReapplyCall != nullptr && IsGameManagerSet(kMonoManagerSlot))
        gReapplyCall(*this);
}

// Sized after the sprite next to it, with the pivot where the sprite's origin lies.
void RectTransform::ResetAfterAdd()
{
    Super::ResetAfterAdd();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    Radir::Component* renderer = gameObject->GetComponentExactClass(kSpriteRendererClassID);
    if (renderer == nullptr)
        return;
    RectTransformSpriteInfo sprite;
    // Without a usable sprite the size falls back to 1 by 1 and the pivot is left alone. The zero
    // test also guards the divisions below.
    if (gSpriteQuery == nullptr || !gSpriteQuery(*renderer, sprite) || sprite.pixelsPerUnit == 0.0f)
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const Vector2f size(sprite.rectSize.x / sprite.pixelsPerUnit, sprite.rectSize.y / sprite.pixelsPerUnit);
    SetSizeDelta(size);
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    // The bounds start at center - extent, so extent - center is the distance from there to the
    // sprite's origin. With size 2, extent 1 and center 0.5 the pivot is (1 - 0.5) / 2 = 0.25. A
    // zero size has already returned.
    SetPivot(Vector2f((sprite.boundsExtent.x - sprite.boundsCenter.x) / size.x,
        (sprite.boundsExtent.y - sprite.boundsCenter.y) / size.y));
}

Rectf RectTransform::GetRect()
{
    // A rect that really equals the default is recomputed on each call. This update is not
    // recursive, so children are not laid out and no dimensions message is sent from here.
    if (m_CachedRect == Rectf())
        UpdateRectTransform();
    return m_CachedRect;
}

void RectTransform::SetLayoutValue(Vector2f& stored, const Vector2f& value)
{
    // A nearly equal value is dropped and the old one kept, which spares the layout walk and its
    // messages.
    if (CompareApproximately(stored, value))
        return;
    stored = value;
    UpdateRectTransformRecursive();
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetLayoutValue(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetLayoutValue(m_AnchorMax, value);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    SetLayoutValue(m_AnchoredPosition, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetLayoutValue(m_SizeDelta, value);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    SetLayoutValue(m_Pivot, value);
}

void RectTransform::SetInsetAndSize(int edge, float inset, float size)
{
    const int axis = edge == 2 || edge == 3 ? 1 : 0;
    const float end = edge == 1 || edge == 2 ? 1.0f : 0.0f;
    // Each write is seen by the next one's read, as four setter calls would be.
    if (StoreLayoutComponent(m_AnchorMin, axis, end))
        UpdateRectTransformRecursive();
    if (StoreLayoutComponent(m_AnchorMax, axis, end))
        UpdateRectTransformRecursive();
    if (StoreLayoutComponent(m_SizeDelta, axis, size))
        UpdateRectTransformRecursive();
    // Read after the updates above, so a pivot changed during their messages is the one used.
    const float pivot = m_Pivot[axis];
    // For the right edge with inset 10, size 100 and pivot 0.5 this is -10 - 50 = -60. The rect
    // then starts 60 + 50 = 110 before the edge and ends 10 before it.
    const float position = edge == 0 || edge == 3 ? pivot * size + inset : -inset - (1.0f - pivot) * size;
    if (StoreLayoutComponent(m_AnchoredPosition, axis, position))
        UpdateRectTransformRecursive();
}

// Both offsets are inclusive, and last is the final byte of m_Pivot. This relies on m_CachedRect
// being declared first and m_Pivot last among the layout fields.
void RectTransform::GetLayoutValuesSpan(const RectTransform& rect, int32_t& first, int32_t& last)
{
    const char* start = reinterpret_cast<const char*>(static_cast<const Object*>(&rect));
    first = int32_t(reinterpret_cast<const char*>(&rect.m_CachedRect) - start);
    last = int32_t(reinterpret_cast<const char*>(&rect.m_Pivot + 1) - 1 - start);
}

Rectf RectTransform::CalculateRectInParentSpace() const
{
    // Without a rect transform as direct father the default rect is used. The father's rect is
    // relative to its own pivot, the same space as this object's local position.
    Rectf father;
    if (RectTransform* parent = FromTransform(GetParent()))
        father = parent->GetRect();
    const float aMinX = father.x + father.width * m_AnchorMin.x;
    const float aMinY = father.y + father.height * m_AnchorMin.y;
    const float aMaxX = father.x + father.width * m_AnchorMax.x;
    const float aMaxY = father.y + father.height * m_AnchorMax.y;
    // With father x -200 and width 400, anchors 0.25 and 0.75, size delta -20, pivot 0.5 and
    // position 0, the anchors lie at -100 and 100. That gives x = -100 + 10 = -90 and width 200 -
    // 20 = 180.
    return Rectf(aMinX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
        aMinY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y, aMaxX - aMinX + m_SizeDelta.x,
        aMaxY - aMinY + m_SizeDelta.y);
}

Vector3f RectTransform::CalculatePivotPosition(const Rectf& rect) const
{
    // Layout decides x and y only; z passes through, so an update never moves the object in depth.
    return Vector3f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y, m_LocalPosition.z);
}

int RectTransform::UpdateRectTransform()
{
    const Rectf rect = CalculateRectInParentSpace();
    const Vector3f pivot = CalculatePivotPosition(rect);
    int result = 0;
    if (!(pivot == m_LocalPosition))
    {
        // Written straight to the field, so the pending change has to be recorded here as well.
        m_LocalPosition = pivot;
        m_PendingChanges |= kPositionChanged;
        // The layout bit keeps the handler from feeding this back into the anchored position.
        NotifyTransformChanged(kPositionChanged | kChangedByLoadOrLayout);
        result |= kLocalPositionChanged;
    }
    // Relative to the pivot, a pure move cancels out: shifting the anchored position by 30 moves
    // rect.x and pivot.x alike. The rect then counts as unchanged and the children need no new
    // layout.
    const Rectf cached(rect.x - pivot.x, rect.y - pivot.y, rect.width, rect.height);
    if (!(cached == m_CachedRect))
    {
        m_CachedRect = cached;
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::UpdateRectTransformRecursive()
{
    if (!(UpdateRectTransform() & kRectChanged))
        return;
    UpdateChildRectTransforms();
    DispatchMessage(kRectTransformDimensionsChange);
}

// Children first: each changed child's own children hear before it, and the starting rect
// transform hears last. A child whose rect stayed is not descended into.
void RectTransform::UpdateChildRectTransforms()
{
    for (int i = 0; i < GetChildrenCount(); ++i)
    {
        RectTransform* child = FromTransform(&GetChild(i));
        // A plain Transform ends the walk on its branch. Rect transforms below it do not depend on
        // this rect, because they see no rect transform as father.
        if (child == nullptr)
            continue;
        RectTransform& rectChild = *child;
        if (!(rectChild.UpdateRectTransform() & kRectChanged))
            continue;
        rectChild.UpdateChildRectTransforms();
        rectChild.DispatchMessage(kRectTransformDimensionsChange);
    }
}

void RectTransform::OnTransformChanged(int mask)
{
    if (mask & kParentChanged)
    {
        UpdateRectTransformRecursive();
        return;
    }
    // A plain position edit: neither the layout's own update nor a sibling change.
    if ((mask & (kPositionChanged | kChangedByLoadOrLayout | kSiblingOrderChanged)) != kPositionChanged)
        return;
    // The edit is the gap between the actual and the computed position. With anchored x 10,
    // computed x 60 and local x now 75, the new anchored x is 75 + 10 - 60 = 25. An edit of z
    // alone leaves no gap, so the setter returns early.
    const Vector3f expected = CalculatePivotPosition(CalculateRectInParentSpace());
    SetAnchoredPosition(Vector2f(
        m_LocalPosition.x + m_AnchoredPosition.x - expected.x, m_LocalPosition.y + m_AnchoredPosition.y - expected.y));
}

void RectTransform::GetRectAndWorldPosition(Vector3f& worldPosition, Rectf& rect)
{
    rect = m_CachedRect;
    worldPosition = GetPosition();
}

void RectTransform::CompensateAfterReparent(const Vector3f& rememberedWorldPosition, const Rectf& rememberedRect)
{
    // Refreshes the rect under the new father first, since the size correction compares against
    // it. It is not recursive, so children are not laid out for this passing size.
    UpdateRectTransform();
    // Width is the anchor span plus the size delta, so adding the difference restores it: 100
    // remembered and 150 now lowers the delta by 50.
    m_SizeDelta.x += rememberedRect.width - m_CachedRect.width;
    m_SizeDelta.y += rememberedRect.height - m_CachedRect.height;
    UpdateRectTransform();

    const Vector3f d = rememberedWorldPosition - GetPosition();
    const Transform& space = GetParent() != nullptr ? *GetParent() : *this;
    const Matrix4x4f toLocal = space.GetWorldToLocalMatrix();
    // The offset is a direction, so the matrix's translation is left out. Only x and y can be
    // corrected, as the anchored position has no z.
    m_AnchoredPosition.x += toLocal.Get(0, 0) * d.x + toLocal.Get(0, 1) * d.y + toLocal.Get(0, 2) * d.z;
    m_AnchoredPosition.y += toLocal.Get(1, 0) * d.x + toLocal.Get(1, 1) * d.y + toLocal.Get(1, 2) * d.z;
    UpdateRectTransformRecursive();
}
} // namespace UI
