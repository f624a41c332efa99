#pragma once

#include "Runtime/Canvas/Batching/CanvasBatchData.h"
#include "Runtime/Canvas/CanvasEntryList.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/NativeMessage.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>
#include <vector>

class Camera;
class IntermediateRenderer;
class IntermediateRendererList;
class Transform;

namespace UI
{
class RectTransform;

enum CanvasRenderMode : int32_t
{
    Overlay = 0,
    CameraPlane = 1,
    World = 2,
};

// The component that roots a tree of UI elements. A canvas either sits in its parent canvas's
// nested list or, as a sorting root (no parent, or overriding sorting), in the canvas manager's
// list; never both while it is added to the managers. The root canvas's render mode, camera,
// target display, scale factor and reference pixels per unit govern the whole tree.
//
// Threads: main thread only.
class Canvas : public Behaviour
{
    RADIR_OBJECT_CLASS(Canvas, Behaviour, 223)

public:
    static constexpr int kClassVersion = 2;
    static constexpr float kMinimumScale = 0.0001f;

    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;

    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Releases the batches and asks for a full rebuild (after a device reset).
    virtual void ResetBatches();

    // ---- Tree ---------------------------------------------------------------------------------
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }
    Canvas& GetRootCanvas();
    // Follows parents while the canvas has one and does not override sorting.
    Canvas& GetSortingRoot();
    const std::vector<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    void UpdateParentCanvas();
    void AddNestedCanvas(Canvas& child);
    void RemoveNestedCanvas(Canvas& child);

    // ---- Properties ---------------------------------------------------------------------------
    int32_t GetRenderMode() const { return m_RenderMode; }
    // The root's mode; camera mode counts as overlay while the root's camera does not resolve.
    CanvasRenderMode GetRootRenderMode();
    // The root's camera, or null.
    Camera* GetWorldCamera();
    float GetScaleFactor();
    void SetScaleFactor(float scale);
    float GetReferencePixelsPerUnit();
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    bool GetEffectivePixelPerfect();
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool overrideSorting);
    int16_t GetSortingOrder();
    void SetSortingOrder(int32_t order);
    int32_t GetSortingLayerID();
    void SetSortingLayerID(int32_t id);
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    int GetRenderOrder();
    int8_t GetTargetDisplay();
    float GetPlaneDistance() const { return m_PlaneDistance; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    float GetSortingBucketNormalizedSize() const { return m_SortingBucketNormalizedSize; }
    float GetNestedOrderIndex() const { return m_NestedOrderIndex; }
    // Stored settings without script setters, for scenes built in code: set them before the
    // canvas is added to the managers.
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    void SetWorldCamera(Camera* camera);
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    void SetTargetDisplay(int8_t display) { m_TargetDisplay = display; }
    void SetPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect; }
    // Stored values as they are.
    float GetOwnScaleFactor() const { return m_ScaleFactor; }
    int16_t GetOwnSortingOrder() const { return m_SortingOrder; }
    int8_t GetOwnTargetDisplay() const { return m_TargetDisplay; }

    // ---- Fitting --------------------------------------------------------------------------------
    // Fits a root overlay or camera-mode canvas to the screen or its camera, then every nested
    // canvas (with camera placement).
    void FitToScreen(bool placeCamera);
    // Places a camera-mode root in front of its camera and notifies the changes.
    void UpdateCameraPlacement();

    // ---- Per-frame work ---------------------------------------------------------------------------
    // The frame's update of this canvas and its nested canvases; refits first when asked or
    // needed.
    void UpdateBatches(bool refit);
    // Collects the draw entries from the hierarchy again when the list asks for it.
    void RebuildEntryList();
    // Draws this overlay canvas and its nested canvases on the current target.
    void DrawOverlay();
    // Hands this canvas's batches (and its nested canvases') to a camera, into that camera's own
    // list while it is added to its manager, else into the renderer scene's; `counter` numbers
    // the batches of one pass across canvases.
    void EmitBatchRenderers(Camera* camera, uint16_t& counter, bool forced);
    // The merged bounds of this canvas's batches and its nested canvases', in the root's space.
    const CanvasBounds& GetBounds();
    int32_t GetSortingCellSize() const;

    CanvasEntryList& GetEntryList() { return m_EntryList; }
    CanvasBatchData& GetBatchData() { return m_BatchData; }
    const Matrix4x4f& GetOverlayMatrix() const { return m_OverlayMatrix; }
    List<IntermediateRenderer>& GetBatchRenderers() { return m_BatchRenderers; }
    bool GetNeedsRefit() const { return m_NeedsRefit; }
    bool GetBoundsDirty() const { return m_BoundsDirty; }

    // Group alpha of the groups above this canvas, times its parent canvas's.
    float GetInheritedAlpha();

    // Message handlers.
    void OnTransformChanged(int mask);
    void OnCanvasHierarchyChanged();

private:
    UI::RectTransform* GetRectTransform() const;
    Transform* GetTransformPtr() const;
    void BroadcastToHierarchy(const NativeMessage& message);
    void StoreRootMatrixAndRequestRebuild();
    void MarkBoundsDirtyUpwards();
    int PlaceBeforeCamera();
    Canvas* FindParentCanvas() const;
    void RefreshSortingLayerValue();
    void CollectEntries(Transform& transform, int& counter);
    void MarkRenderersMoved(Transform& transform);
    void ReleaseBatches();
    void FillNestedPlaceholder(Canvas& nested, CanvasDrawEntry& entry);
    void AssignAbsoluteDepths(int& counter);
    void SetupOverlayMatrices();
    void DrawCommand(const CanvasDrawCommand& command);
    void EmitBatchRenderer(const CanvasDrawCommand& command, const Matrix4x4f& matrix, int layer, uint16_t counter,
        IntermediateRendererList* list);

    int32_t m_RenderMode = World;
    PPtr<Camera> m_Camera;
    Matrix4x4f m_OverlayMatrix = Matrix4x4f::identity;
    // Before the entry list: the list waits for the batch data's build when it goes.
    CanvasBatchData m_BatchData;
    CanvasEntryList m_EntryList;
    Canvas* m_ParentCanvas = nullptr;
    float m_NestedOrderIndex = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int8_t m_TargetDisplay = 0;
    bool m_OverrideSorting = false;
    CanvasBounds m_Bounds;
    bool m_BoundsDirty = true;
    bool m_NeedsRefit = false;
    float m_SortingBucketNormalizedSize = 0.0f;
    int16_t m_SortingLayerValue = 0;
    std::vector<Canvas*> m_NestedCanvases;
    List<IntermediateRenderer> m_BatchRenderers;

};

// Whether nested canvas a draws before b: sorting layer (camera and world canvases), then the
// sorting roots' orders, then collection order (-1, not collected, last).
bool CompareNestedCanvases(Canvas* a, Canvas* b);

template<class TransferFunction> void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 0x800);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Transfer(m_SortingBucketNormalizedSize, "m_SortingBucketNormalizedSize");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", 1);
}
} // namespace UI
