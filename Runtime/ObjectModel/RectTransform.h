#pragma once

#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// What a rect transform added next to a sprite renderer needs of the sprite. The sprite code
// sits above the object model and installs the query; without it nothing is sized.
struct RectTransformSpriteInfo
{
    Vector2f rectSize; // in pixels
    float pixelsPerUnit;
    // Bounds without offset and without flipping.
    Vector3f boundsCenter;
    Vector3f boundsExtent;
};

namespace UI
{
// A Transform whose local x and y follow from a rectangle laid out inside the father's rect:
// two anchors, an anchored position, a size delta and a pivot. The rect is cached relative to the
// pivot point and recomputed when a layout value changes, when the father changes and on first
// use; a direct local-position edit flows back into the anchored position.
//
//   father rect P         aMin = P.min + P.size * anchorMin, aMax likewise
//   +-------------+       rect.min  = aMin + anchoredPosition - sizeDelta * pivot
//   |   +-----+   |       rect.size = aMax - aMin + sizeDelta
//   |   |  p  |   |       p = rect.min + rect.size * pivot = the local position
//   |   +-----+   |
//   +-------------+
//
// Threads: main thread only.
class RectTransform : public Transform
{
    RADIR_OBJECT_CLASS(RectTransform, Transform, 224)

public:
    // Bits of UpdateRectTransform's result.
    static constexpr int kLocalPositionChanged = 1;
    static constexpr int kRectChanged = 2;

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetAfterAdd() override;
    RADIR_DECLARE_RUN_TRANSFER
    void OnMessageInterestChanged(uint32_t mask) override;
    void Deactivate(Radir::DeactivateOperation operation) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() { }

    // The rect transform a Transform is, null for a plain one (or another class of the same id).
    static RectTransform* FromTransform(Transform* transform);

    Rectf GetRect();
    Vector2f GetAnchorMin() const { return m_AnchorMin; }
    Vector2f GetAnchorMax() const { return m_AnchorMax; }
    Vector2f GetAnchoredPosition() const { return m_AnchoredPosition; }
    Vector2f GetSizeDelta() const { return m_SizeDelta; }
    Vector2f GetPivot() const { return m_Pivot; }
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);
    // Anchors both ends of one axis to an edge (0 left, 1 right, 2 top, 3 bottom) and places the
    // rect `inset` from it, `size` long: the anchors, size and position set in that order, each
    // read back after the one before is stored.
    void SetInsetAndSize(int edge, float inset, float size);
    // Where the stored layout values (cached rect to pivot) lie, in bytes from the object's start:
    // a caller about to place many rects one after another warms the next ones' from it.
    static void GetLayoutValuesSpan(const RectTransform& rect, int32_t& first, int32_t& last);

    int UpdateRectTransform();
    void UpdateRectTransformRecursive();

    // Driven properties are accepted and ignored.
    void SetDrivenByObject(Object* /*driver*/) { }
    void SetDrivenProperties(int /*mask*/) { }
    Object* GetDrivenByObject() const { return nullptr; }
    void SendReapplyDrivenProperties();

    // Transform::SetParent with the world pose kept: before and after the re-parenting.
    void GetRectAndWorldPosition(Vector3f& worldPosition, Rectf& rect);
    void CompensateAfterReparent(const Vector3f& rememberedWorldPosition, const Rectf& rememberedRect);

    // The class's "OnTransformChanged" handler.
    void OnTransformChanged(int mask);

    // Installed by the sprite code and the scripting layer.
    using SpriteQuery = bool (*)(Radir::Component& spriteRenderer, RectTransformSpriteInfo& info);
    static void SetSpriteQuery(SpriteQuery query);
    using ReapplyDrivenPropertiesCall = void (*)(RectTransform& rectTransform);
    static void SetReapplyDrivenPropertiesCall(ReapplyDrivenPropertiesCall call);

private:
    Rectf CalculateRectInParentSpace() const;
    Vector3f CalculatePivotPosition(const Rectf& rect) const;
    void UpdateChildRectTransforms();
    void SetLayoutValue(Vector2f& stored, const Vector2f& value);
    void ResetLayout();

    Rectf m_CachedRect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

template<class TransferFunction> void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    constexpr TransferMetaFlags kValueType = 0x200000;
    Vector2fTransferProxy anchorMin {m_AnchorMin};
    transfer.Transfer(anchorMin, "m_AnchorMin", kValueType);
    Vector2fTransferProxy anchorMax {m_AnchorMax};
    transfer.Transfer(anchorMax, "m_AnchorMax", kValueType);
    Vector2fTransferProxy anchoredPosition {m_AnchoredPosition};
    transfer.Transfer(anchoredPosition, "m_AnchoredPosition", kValueType);
    Vector2fTransferProxy sizeDelta {m_SizeDelta};
    transfer.Transfer(sizeDelta, "m_SizeDelta", kValueType);
    Vector2fTransferProxy pivot {m_Pivot};
    transfer.Transfer(pivot, "m_Pivot", kValueType);
}
} // namespace UI
