/*
 * Arranges canvases in a tree, fits the roots to the screen or a camera, turns the renderers below
 * a canvas into draw entries, and draws the batches built from them. An added canvas sits in the
 * manager's list when it has no parent or sorts on its own, and otherwise in its parent's nested
 * list. Messages and setters mostly leave flags on the entry list; UpdateBatches later refits,
 * recollects, flushes and builds in that order. Drawing then goes straight to the device for
 * overlays or through intermediate renderers for cameras. Draw commands refer to nested canvases
 * by position, so the nested list must keep the order of the last rebuild.
 */
#include "Runtime/Canvas/Canvas.h"

#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Renderers/IntermediateRenderer.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <algorithm>
#include <cmath>

namespace UI
{
RADIR_IMPLEMENT_OBJECT_CLASS(Canvas)
RADIR_IMPLEMENT_RUN_TRANSFER(Canvas)

namespace
{
void CanvasTransformChangedMessage(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    // The change mask travels in intValue, matching the kMessageParameterInt given at
    // registration.
    static_cast<Canvas*>(receiver)->OnTransformChanged(argument.value.intValue);
}

void CanvasHierarchyChangedMessage(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

// A device made or about to go: the batches' buffers belong to the old one.
void ResetAllCanvasBatchesOnDeviceEvent(int /*eventType*/, int /*deviceType*/)
{
    ResetAllCanvasBatches();
}

// The world size of one canvas unit for a camera-mode root whose camera shows `height` pixels.
// The tangent's product is taken in double precision, as the stored layouts were made with it.
float CameraPlaneUnitSize(const Camera& camera, float planeDistance, float height)
{
    // Both branches below divide by the height, so a camera without a usable pixel height gets a
    // unit size of 1.
    if (height == 0.0f || std::isnan(height))
        return 1.0f;
    // The orthographic size is half the visible height: a size of 5 shown on 1000 pixels gives
    // 0.01 world units per pixel.
    if (camera.GetOrthographic())
        return 2.0f * camera.GetOrthographicSize() / height;
    // Half the field of view in radians, worked out in single precision and widened afterwards. A
    // 60 degree camera gives about 0.5236; at plane distance 100 and 1000 pixels the result is
    // about 0.1155.
    const double halfAngle = double(camera.GetFov() * 0.5f / 360.0f * 2.0f * 3.1415927f);
    return float(2.0 * double(planeDistance) * std::tan(halfAngle) / double(height));
}
} // namespace

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
    m_EntryList.SetBatchData(&m_BatchData);
}

Canvas::~Canvas() = default;

void Canvas::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformChanged, &CanvasTransformChangedMessage, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kCanvasHierarchyChanged, &CanvasHierarchyChangedMessage, kMessageParameterNone);
    InitializeCanvasManager();
    CallbackArray<void(int, int)>& deviceEvents = GetGlobalCallbacks().graphicsDeviceEvent;
    // The check keeps a repeated class initialisation from registering the handler twice;
    // CleanupClass takes it out again.
    if (!deviceEvents.IsRegistered(&ResetAllCanvasBatchesOnDeviceEvent))
        deviceEvents.Register(&ResetAllCanvasBatchesOnDeviceEvent);
}

void Canvas::CleanupClass()
{
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(&ResetAllCanvasBatchesOnDeviceEvent);
    CleanupCanvasManager();
}

void Canvas::CleanupBeforeDestroy()
{
    // Entries and batches go before the base class cleans up, while the canvas is still whole.
    m_EntryList.Clear();
    ReleaseBatches();
    Super::CleanupBeforeDestroy();
}

// Batch renderers handed to cameras this frame point into the sheets and buffers that go: they
// are told first and draw nothing.
void Canvas::ReleaseBatches()
{
    NotifyIntermediateRenderers(m_BatchRenderers, 0);
    // Emptied after the notice, so a second release does not notify the same renderers again.
    m_BatchRenderers.clear();
    m_BatchData.Release();
}

void Canvas::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    m_EntryList.SetFlags(EntryListRebuildList | EntryListRebuildBatches);
    // The refit itself waits for the next UpdateBatches, which tests m_NeedsRefit, while the
    // hierarchy hears of the changed dimensions at once.
    if ((mode & (1 | 4)) != 0 && IsAddedToManager())
    {
        m_NeedsRefit = true;
        BroadcastToHierarchy(kRectTransformDimensionsChange);
    }
    // The layer value is derived from the stored layer id, so a load that may have replaced the id
    // has to look it up again.
    if ((mode & (1 | 4 | 8)) != 0)
        RefreshSortingLayerValue();
}

// Besides clamping stored values, this brings the canvas's place in the lists into line with them,
// because loading sets fields without passing through the setters.
void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    // Stored values from outside: a mode the engine does not know draws as a world canvas, and
    // a plane distance or bucket size that is not a number would spread NaN into placement and
    // sorting.
    if (m_RenderMode < Overlay || m_RenderMode > World)
        m_RenderMode = World;
    if (!std::isfinite(m_PlaneDistance))
        m_PlaneDistance = 100.0f;
    // The negated comparison also catches NaN, which fails the >= test. Zero is kept on purpose:
    // the readers of this field take it to mean the default of 0.1.
    if (!(m_SortingBucketNormalizedSize >= 0.0f) || !std::isfinite(m_SortingBucketNormalizedSize))
        m_SortingBucketNormalizedSize = 0.0f;
    // FitToScreen divides by the scale factor, so a zero or negative one is raised to 0.001.
    if (m_ScaleFactor < 0.001f)
        m_ScaleFactor = 0.001f;

    CanvasManager* manager = GetCanvasManagerPtr();
    // The override flag may have changed without SetOverrideSorting, so it is compared with where
    // the canvas really stands. A canvas still in its parent's list whose flag now reads true
    // moves to the manager's list, and the reverse.
    if (manager != nullptr && m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& nested = m_ParentCanvas->m_NestedCanvases;
        const bool isNested = std::find(nested.begin(), nested.end(), this) != nested.end();
        if (isNested && m_OverrideSorting)
        {
            m_ParentCanvas->RemoveNestedCanvas(*this);
            manager->AddCanvas(this);
        }
        else if (!isNested && !m_OverrideSorting)
        {
            m_ParentCanvas->AddNestedCanvas(*this);
            manager->RemoveCanvas(this);
        }
    }
    // The stored sorting order may have changed too, and overlay canvases are ordered by the
    // manager's list.
    if (manager != nullptr && GetRootRenderMode() == Overlay)
        manager->SortCanvases();
    // FitToScreen skips a canvas without a RectTransform, so a missing one is added here.
    if (Radir::GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetRectTransform() == nullptr)
        AddComponent(*gameObject, UI::RectTransform::kClassID, nullptr, nullptr);
    BroadcastToHierarchy(kCanvasHierarchyChanged);
    m_EntryList.SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

void Canvas::AddToManager()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    // The canvas enters as if it were a root, with no parent stored yet. UpdateParentCanvas below
    // then moves it into a nested list if it finds an added canvas above.
    manager->AddCanvas(this);
    // Every canvas below finds its parent again; this one may move into a nested list.
    BroadcastToHierarchy(kCanvasHierarchyChanged);
    UpdateParentCanvas();
    // Needed even after UpdateParentCanvas, which returns early when no parent is found and so
    // stores no matrix for a root.
    StoreRootMatrixAndRequestRebuild();
    // The parent has to collect again to give this canvas a placeholder among its entries.
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_EntryList.SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

void Canvas::RemoveFromManager()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    // The stored parent and the override flag tell which list holds the canvas, so this must run
    // before m_ParentCanvas is cleared.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
        manager->RemoveCanvas(this);
    else
        m_ParentCanvas->RemoveNestedCanvas(*this);
    // The nested canvases look for their new parents while this one counts as inactive.
    BroadcastToHierarchy(kCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    m_EntryList.Release();
    ReleaseBatches();
    // The flags stay set while the canvas is out, so the first update after it is added again
    // starts from a full rebuild.
    m_EntryList.SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

// Drops the sheets and buffers but keeps the canvas in its place in the tree; the flags make the
// next UpdateBatches collect and build anew.
void Canvas::ResetBatches()
{
    ReleaseBatches();
    m_EntryList.SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

// ---- Tree ---------------------------------------------------------------------------------------

Canvas& Canvas::GetRootCanvas()
{
    // The walk passes through canvases with their own sorting, since fitting, scale and camera
    // belong to the top of the tree whatever the sorting.
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

Canvas& Canvas::GetSortingRoot()
{
    // Stops at the nearest canvas that sorts on its own. With a root of order 1, a child
    // overriding with order 5 and a plain canvas below that child, the lowest one resolves to the
    // child and reports order 5.
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverrideSorting)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

// Finds the nearest canvas above that is added to the manager. The search starts at the parent
// transform, so the canvas cannot find itself.
Canvas* Canvas::FindParentCanvas() const
{
    Transform* transform = GetTransformPtr();
    Transform* start = transform != nullptr ? transform->GetParent() : nullptr;
    while (start != nullptr && start->GetGameObjectPtr() != nullptr)
    {
        auto* found = static_cast<Canvas*>(FindComponentInParentsExactClassID(start->GetGameObject(), kClassID));
        if (found == nullptr || found->IsAddedToManager())
            return found;
        // A canvas that is not added is stepped over and the search resumes above it: with A
        // added, B not, and C below both, C gets A as its parent.
        Transform* foundTransform = found->GetTransformPtr();
        start = foundTransform != nullptr ? foundTransform->GetParent() : nullptr;
    }
    return nullptr;
}

// Moves the canvas from the list its old parent implies to the one its new parent implies. The
// order matters: dirty the old chain, leave the old list, store the parent, join the new list.
void Canvas::UpdateParentCanvas()
{
    Canvas* parent = FindParentCanvas();
    // An unchanged parent costs just the search, which matters because hierarchy broadcasts reach
    // many canvases that have not moved.
    if (parent == m_ParentCanvas || GetCanvasManagerPtr() == nullptr)
        return;
    if (m_ParentCanvas != nullptr)
    {
        // Done while m_ParentCanvas still names the old parent, because the old ancestors' bounds
        // may include this canvas.
        m_ParentCanvas->MarkBoundsDirtyUpwards();
        m_BoundsDirty = true;
    }
    if (parent != nullptr)
        parent->MarkBoundsDirtyUpwards();

    CanvasManager& manager = *GetCanvasManagerPtr();
    // Still tests the old parent, which together with the override flag names the list to leave.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
        manager.RemoveCanvas(this);
    else
        m_ParentCanvas->RemoveNestedCanvas(*this);
    // The new parent is stored before the canvas takes its place, so an overlay canvas is
    // ordered by the tree it now belongs to.
    m_ParentCanvas = parent;
    if (parent == nullptr || m_OverrideSorting)
        manager.AddCanvas(this);
    else
        parent->AddNestedCanvas(*this);
    // The tree may now have another root, and the entries are expressed relative to the root.
    StoreRootMatrixAndRequestRebuild();
}

// The child goes to the end; the next rebuild sorts it into its drawing place. The list flag is
// enough, since RebuildEntryList raises the batch flag itself.
void Canvas::AddNestedCanvas(Canvas& child)
{
    m_NestedCanvases.push_back(&child);
    m_EntryList.SetFlags(EntryListRebuildList);
}

// A child that is not in the list is tolerated. Erasing keeps the others in order, which the
// existing draw commands rely on until the next rebuild. The manager also drops the dirty
// renderers it holds for the child.
void Canvas::RemoveNestedCanvas(Canvas& child)
{
    auto at = std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), &child);
    if (at != m_NestedCanvases.end())
        m_NestedCanvases.erase(at);
    m_EntryList.SetFlags(EntryListRebuildList);
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->DropDirtyRenderers(&child);
}

void Canvas::MarkBoundsDirtyUpwards()
{
    // Bounds take in those of nested canvases, so a change below makes the cached bounds of the
    // whole chain up to the root stale.
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
        canvas->m_BoundsDirty = true;
}

// Entries are kept in the root's space; the root's own local-to-world matrix is applied at draw
// time by SetupOverlayMatrices and EmitBatchRenderers. A canvas without a transform at its root
// keeps the matrix stored before.
void Canvas::StoreRootMatrixAndRequestRebuild()
{
    if (Transform* rootTransform = GetRootCanvas().GetTransformPtr())
        m_EntryList.SetRootWorldToLocal(rootTransform->GetWorldToLocalMatrix());
    m_EntryList.SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

// ---- Properties -----------------------------------------------------------------------------------

CanvasRenderMode Canvas::GetRootRenderMode()
{
    Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == CameraPlane && root.GetWorldCamera() == nullptr)
        return Overlay;
    return CanvasRenderMode(root.m_RenderMode);
}

Camera* Canvas::GetWorldCamera()
{
    return GetRootCanvas().m_Camera;
}

void Canvas::SetWorldCamera(Camera* camera)
{
    // Stored on this canvas, while GetWorldCamera reads the root's. A camera set on a nested
    // canvas therefore has no effect as long as the canvas has a parent.
    m_Camera = camera;
}

float Canvas::GetScaleFactor()
{
    return GetRootCanvas().m_ScaleFactor;
}

// Acts on the root, whichever canvas of the tree is called. It refits at once and then broadcasts,
// so the rects below are recomputed against the new size.
void Canvas::SetScaleFactor(float scale)
{
    Canvas& root = GetRootCanvas();
    // Must come before the clamp: std::max with NaN as its first argument returns the NaN, which
    // would then differ from the stored value and be kept.
    if (std::isnan(scale))
        return;
    scale = std::max(scale, kMinimumScale);
    if (scale == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = scale;
    root.FitToScreen(true);
    root.BroadcastToHierarchy(kRectTransformDimensionsChange);
}

float Canvas::GetReferencePixelsPerUnit()
{
    return GetRootCanvas().m_ReferencePixelsPerUnit;
}

// Also redirected to the root, but no refit is needed: FitToScreen does not use this value, so the
// broadcast alone is enough.
void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    Canvas& root = GetRootCanvas();
    if (pixelsPerUnit < kMinimumScale)
        pixelsPerUnit = kMinimumScale;
    if (pixelsPerUnit == root.m_ReferencePixelsPerUnit)
        return;
    root.m_ReferencePixelsPerUnit = pixelsPerUnit;
    root.BroadcastToHierarchy(kRectTransformDimensionsChange);
}

bool Canvas::GetEffectivePixelPerfect()
{
    // The nearest canvas that overrides the setting decides, or the root if none does; the root's
    // own override flag is not asked.
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverridePixelPerfect)
        canvas = canvas->m_ParentCanvas;
    return canvas->m_PixelPerfect;
}

// Does nothing on a canvas without a parent, which stands in the manager's list in either case.
// The canvas leaves one list before it joins the other, so it is not in both.
void Canvas::SetOverrideSorting(bool overrideSorting)
{
    if (m_ParentCanvas == nullptr || overrideSorting == m_OverrideSorting)
        return;
    m_OverrideSorting = overrideSorting;
    // A parent canvas exists only while both are added, so the manager is there.
    CanvasManager& manager = *GetCanvasManagerPtr();
    if (overrideSorting)
    {
        m_ParentCanvas->RemoveNestedCanvas(*this);
        manager.AddCanvas(this);
    }
    else
    {
        manager.RemoveCanvas(this);
        m_ParentCanvas->AddNestedCanvas(*this);
    }
    BroadcastToHierarchy(kCanvasHierarchyChanged);
    StoreRootMatrixAndRequestRebuild();
}

int16_t Canvas::GetSortingOrder()
{
    return GetSortingRoot().m_SortingOrder;
}

// Ignored on a nested canvas that does not sort on its own, since the getter would read its
// sorting root instead. The order is kept in 16 bits: 40000 is stored as -25536.
void Canvas::SetSortingOrder(int32_t order)
{
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
        return;
    m_SortingOrder = int16_t(order);
    CanvasManager* manager = GetCanvasManagerPtr();
    // Overlays take their order from the manager's list and need sorting now. The other modes read
    // the stored order when EmitBatchRenderer makes the sort key.
    if (manager != nullptr && GetRootRenderMode() == Overlay)
        manager->SortCanvases();
}

int32_t Canvas::GetSortingLayerID()
{
    return GetSortingRoot().m_SortingLayerID;
}

// Ignored for overlay trees and for nested canvases that follow another canvas's sorting.
void Canvas::SetSortingLayerID(int32_t id)
{
    if (GetRootRenderMode() == Overlay || (m_ParentCanvas != nullptr && !m_OverrideSorting))
        return;
    TagManager* tags = GetTagManagerPtr();
    // An unknown id falls back to 0 before the comparison below, so setting one on a canvas
    // already at 0 changes nothing.
    if (tags == nullptr || !tags->IsValidSortingLayerID(uint32_t(id)))
        id = 0;
    if (id == m_SortingLayerID)
        return;
    m_SortingLayerID = id;
    RefreshSortingLayerValue();
}

void Canvas::RefreshSortingLayerValue()
{
    TagManager* tags = GetTagManagerPtr();
    // Cached for comparing canvases; EmitBatchRenderer looks the value up afresh. Without a tag
    // manager it is 0.
    m_SortingLayerValue = tags != nullptr ? int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(m_SortingLayerID))) : 0;
}

int Canvas::GetRenderOrder()
{
    const CanvasManager* manager = GetCanvasManagerPtr();
    return manager != nullptr ? manager->GetRenderOrder(this) : 0;
}

int8_t Canvas::GetTargetDisplay()
{
    return GetRootCanvas().m_TargetDisplay;
}

// Works up the canvas tree by recursion. A nested canvas passes on its parent's transform and the
// parent's inherited alpha; a root passes null and 1. UpdateBatches builds no entries when the
// result is 0.
float Canvas::GetInheritedAlpha()
{
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return 1.0f;
    if (m_ParentCanvas == nullptr)
        return ComputeGroupAlpha(transform, nullptr, 1.0f);
    return ComputeGroupAlpha(transform, m_ParentCanvas->GetTransformPtr(), m_ParentCanvas->GetInheritedAlpha());
}

// ---- Fitting --------------------------------------------------------------------------------------

void Canvas::FitToScreen(bool placeCamera)
{
    // The <= test relies on World coming after CameraPlane in the enum.
    UI::RectTransform* rect = m_RenderMode <= CameraPlane && m_ParentCanvas == nullptr ? GetRectTransform() : nullptr;
    if (rect != nullptr)
    {
        // With both anchors at one point the size delta is the full size of the rect, and the
        // centred pivot fits the half-screen position set below.
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));

        // Asks for the effective mode, so a camera-plane root without a camera is fitted to the
        // screen and the camera dereferenced below exists.
        const CanvasRenderMode mode = GetRootRenderMode();
        float width = 0.0f;
        float height = 0.0f;
        float scale = m_ScaleFactor;
        if (mode == Overlay)
        {
            if (ScreenManager* screen = GetScreenManagerPtr())
            {
                width = float(screen->GetWidth());
                height = float(screen->GetHeight());
            }
        }
        else
        {
            const Camera& camera = *GetWorldCamera();
            const Rectf pixels = camera.GetPixelRect();
            width = pixels.width;
            height = pixels.height;
            // World size of one pixel at the plane distance, times the scale factor, because the
            // size below is divided by that same factor.
            scale = CameraPlaneUnitSize(camera, m_PlaneDistance, height) * m_ScaleFactor;
        }

        // The size is in canvas units: 750 by 1334 pixels at factor 2 become 375 by 667 units,
        // which the local scale of 2 brings back to the full screen.
        const Vector2f sizeDelta(width / m_ScaleFactor, height / m_ScaleFactor);
        if (sizeDelta.x != rect->GetSizeDelta().x || sizeDelta.y != rect->GetSizeDelta().y)
            rect->SetSizeDelta(sizeDelta);

        // Scale and rotation are written silently and their bits gathered, so the listeners get
        // one notification after the values are in place.
        int changes = 0;
        // An overlay keeps its depth scale at 1; before a camera the three axes shrink or grow
        // together.
        const Vector3f localScale(scale, scale, mode == Overlay ? 1.0f : scale);
        const Vector3f& current = rect->GetLocalScale();
        if (localScale.x != current.x || localScale.y != current.y || localScale.z != current.z)
        {
            rect->SetLocalScaleSilently(localScale);
            changes |= kScaleChanged;
        }
        if (mode == Overlay)
        {
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            // An overlay must face the screen squarely, so a rotation set from elsewhere is
            // undone.
            if (!(rect->GetRotation() == Quaternionf::identity))
            {
                rect->SetRotationSilently(Quaternionf::identity);
                changes |= kRotationChanged;
            }
        }
        else if (placeCamera)
            changes |= PlaceBeforeCamera();
        if (changes != 0)
            rect->NotifyTransformChanged(changes);
    }
    // A copy is walked because fitting can send transform messages, and their handler can move
    // canvases in or out of the list.
    for (Canvas* nested : std::vector<Canvas*>(m_NestedCanvases))
        nested->FitToScreen(true);
}

// Writes silently and returns the bits of what changed; the caller has to send the notification.
// FitToScreen merges the bits with its own, UpdateCameraPlacement sends them directly.
int Canvas::PlaceBeforeCamera()
{
    // CameraPlane as the effective mode guarantees a camera, so the pointer below needs no test.
    if (m_ParentCanvas != nullptr || GetRootRenderMode() != CameraPlane)
        return 0;
    Camera* camera = GetWorldCamera();
    Transform* transform = GetTransformPtr();
    Transform* cameraTransform = camera->GetGameObjectPtr() != nullptr ? camera->GetGameObject().GetTransform() : nullptr;
    // A camera below the canvas is not followed: moving the canvas would carry the camera along
    // and shift the target again.
    if (transform == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOf(*transform))
        return 0;
    const Quaternionf cameraRotation = cameraTransform->GetRotation();
    // The point lies the plane distance along the camera's local z axis: an unrotated camera at
    // the origin with distance 100 puts the canvas at (0, 0, 100).
    const Vector3f target = cameraTransform->GetPosition() + RotateVectorByQuat(cameraRotation, Vector3f(0.0f, 0.0f, m_PlaneDistance));
    int changes = 0;
    if (!(transform->GetPosition() == target))
    {
        transform->SetPositionSilently(target);
        changes |= kPositionChanged;
    }
    if (!(transform->GetRotation() == cameraRotation))
    {
        transform->SetRotationSilently(cameraRotation);
        changes |= kRotationChanged;
    }
    return changes;
}

void Canvas::UpdateCameraPlacement()
{
    const int changes = PlaceBeforeCamera();
    // A non-zero result also means the transform exists, since PlaceBeforeCamera returns 0 without
    // one.
    if (changes != 0)
        GetTransformPtr()->NotifyTransformChanged(changes);
}

// ---- Per-frame work ---------------------------------------------------------------------------------

void Canvas::UpdateBatches(bool refit)
{
    bool refitted = false;
    if (refit || m_NeedsRefit)
    {
        FitToScreen(true);
        m_NeedsRefit = false;
        refitted = true;
    }
    const float alpha = GetInheritedAlpha();
    // A build of a frame that drew nothing may still be reading the entries changed below.
    m_BatchData.Sync();
    RebuildEntryList();
    // Flushed after the rebuild, when the renderers collected above are attached to the new list,
    // and before the build reads the entries.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->FlushDirtyRenderers(this);
    // Tested only now because RebuildEntryList raises this flag when it has collected a new list.
    if (m_EntryList.HasFlags(EntryListRebuildBatches))
    {
        Canvas& root = GetRootCanvas();
        CanvasBatchParams params;
        params.screenSpaceCulling = root.GetRootRenderMode() != World;
        params.normalizedGridSize
            = root.m_SortingBucketNormalizedSize != 0.0f ? root.m_SortingBucketNormalizedSize : 0.1f;
        params.rectCellSize = GetSortingCellSize();
        params.linearColorSpace = GetActiveColorSpace() == 1;
        const dynamic_array<CanvasDrawEntry>& entries = m_EntryList.GetEntries();
        // A fully transparent canvas passes a count of 0 but keeps its entries in the list.
        m_BatchData.Build(alpha > 0.0f ? int32_t(entries.size()) : 0, entries.data(), m_EntryList.GetVertexTotal(),
            m_EntryList.GetIndexTotal(), params, alpha);
        m_EntryList.ClearFlags(EntryListRebuildBatches);
        // The new build may have other bounds, so the cached ones here and in the ancestors are
        // dropped; GetBounds waits for the build before reading them.
        MarkBoundsDirtyUpwards();
    }
    // Walked as a copy, since an update can refit and send messages that change the list. A refit
    // here forces one on the nested canvases too.
    for (Canvas* nested : std::vector<Canvas*>(m_NestedCanvases))
        nested->UpdateBatches(refitted);
}

// The cell is a fraction of the rect's longer side: 750 by 1334 units at the default 0.1 give
// 133.4, cut to 133. Without a rect or with an unusable product it is 120.
int32_t Canvas::GetSortingCellSize() const
{
    const UI::RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return 120;
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr)
        root = root->m_ParentCanvas;
    const float normalized = root->m_SortingBucketNormalizedSize != 0.0f ? root->m_SortingBucketNormalizedSize : 0.1f;
    const Vector2f size = rect->GetSizeDelta();
    const float cell = std::max(size.x, size.y) * normalized;
    // Converting NaN, infinity or a value outside the int range is undefined, so the bound of
    // 2.0e9 is checked before the cast.
    return std::isfinite(cell) && std::fabs(cell) < 2.0e9f ? int32_t(cell) : 120;
}

// ---- Entry list -----------------------------------------------------------------------------------

bool CompareNestedCanvases(Canvas* a, Canvas* b)
{
    if (a->GetRootRenderMode() != Overlay && a->GetSortingLayerValue() != b->GetSortingLayerValue())
        return a->GetSortingLayerValue() < b->GetSortingLayerValue();
    // Siblings without sorting of their own share one sorting root, so they tie here and the
    // collection index decides.
    const int16_t orderA = a->GetSortingRoot().GetOwnSortingOrder();
    const int16_t orderB = b->GetSortingRoot().GetOwnSortingOrder();
    if (orderA != orderB)
        return orderA < orderB;
    // An index of -1 marks a canvas the collection did not meet, which goes last. Testing the
    // first argument first makes two such canvases compare false both ways, as a strict ordering
    // requires.
    if (a->GetNestedOrderIndex() == -1.0f)
        return false;
    if (b->GetNestedOrderIndex() == -1.0f)
        return true;
    return a->GetNestedOrderIndex() < b->GetNestedOrderIndex();
}

void Canvas::RebuildEntryList()
{
    if (!m_EntryList.HasFlags(EntryListRebuildList))
        return;
    m_EntryList.Clear();
    // The -1 lets CollectEntries see which nested canvases already have a placeholder, so the
    // marks must be reset before it runs.
    for (Canvas* nested : m_NestedCanvases)
        nested->m_NestedOrderIndex = -1.0f;
    int counter = 0;
    if (Transform* transform = GetTransformPtr())
        CollectEntries(*transform, counter);
    // Stable: canvases the collection did not meet keep their list order at the end.
    if (!m_NestedCanvases.empty())
        std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), &CompareNestedCanvases);
    int depth = 0;
    // Depths run on through the whole sorting tree, so one changed list can shift the numbers of
    // canvases after it; numbering restarts from the sorting root. The nested list must be sorted
    // by then.
    GetSortingRoot().AssignAbsoluteDepths(depth);
    m_EntryList.ClearFlags(EntryListRebuildList);
    m_EntryList.SetFlags(EntryListRebuildBatches);
}

// Depth first: an element's renderer takes its main entry before its children, its pop entry
// after them; a renderer owned by a nested canvas stands for that canvas, met once.
void Canvas::CollectEntries(Transform& transform, int& counter)
{
    Radir::GameObject* gameObject = transform.GetGameObjectPtr();
    auto* renderer = gameObject != nullptr
        ? static_cast<CanvasRenderer*>(gameObject->GetComponentExactClass(CanvasRenderer::kClassID))
        : nullptr;
    if (renderer != nullptr)
    {
        // The nearest canvas at or above the element owns it; its parent chain then shows how it
        // relates to this one.
        auto* owner = static_cast<Canvas*>(FindComponentInParentsExactClassID(*gameObject, kClassID));
        if (owner != this)
        {
            Canvas* nested = owner;
            // Climbs from the owner to the canvas directly below this one. If this canvas holds B
            // and B holds C, a renderer of C met first still leads to a placeholder for B.
            while (nested != nullptr && nested->m_ParentCanvas != nullptr && nested->m_ParentCanvas != this)
                nested = nested->m_ParentCanvas;
            // Only canvases of this one's nested list get a placeholder: draw commands are
            // matched to that list in order.
            if (nested != nullptr && nested->m_ParentCanvas == this && nested->m_NestedOrderIndex == -1.0f
                && std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), nested) != m_NestedCanvases.end())
            {
                // The placeholder and the index are handed out together, so sorting by index gives
                // the nested list the order of the placeholders.
                FillNestedPlaceholder(*nested, m_EntryList.AppendEntry());
                nested->m_NestedOrderIndex = float(counter++);
            }
            // The subtree is left alone, because the nested canvas collects its own elements.
            return;
        }
        renderer->AttachToCanvas(this, false);
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectEntries(transform.GetChild(i), counter);
    if (renderer != nullptr && renderer->GetHasPopInstruction())
        renderer->AttachToCanvas(this, true);
}

void Canvas::FillNestedPlaceholder(Canvas& nested, CanvasDrawEntry& entry)
{
    entry.nestedCanvas = true;
    Transform* transform = nested.GetTransformPtr();
    const Matrix4x4f localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    // Takes the nested rect into the root's space, the same space as the other entries.
    MultiplyAffine(nested.m_EntryList.GetRootWorldToLocal(), localToWorld, entry.matrix);
    if (UI::RectTransform* rect = nested.GetRectTransform())
    {
        const Rectf r = rect->GetRect();
        // A rect may have a negative width or height, so the corners are put in order: x 10 with
        // width -4 spans 6 to 10.
        entry.localBounds.min = Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f);
        entry.localBounds.max = Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f);
    }
    // Comes last because the matrix and local bounds above have to be in place first.
    entry.UpdateCanvasBounds();
}

// Numbers every attached slot of the tree in drawing order, a nested canvas taking its place
// where its placeholder entry stands.
void Canvas::AssignAbsoluteDepths(int& counter)
{
    // The cursor walks the sorted nested list while position follows the entry index. With slots
    // at entries 0 and 2 and a nested canvas of three renderers at 1, the first slot gets depth 0,
    // the nested ones 1 to 3 and the second slot 4.
    size_t nestedCursor = 0;
    int32_t position = 0;
    for (CanvasEntrySlot* slot : m_EntryList.GetSlots())
    {
        if (slot == nullptr)
        {
            // An empty slot still takes up a position, so the entry indices after it line up.
            ++position;
            continue;
        }
        while (position < slot->entryIndex && nestedCursor < m_NestedCanvases.size())
        {
            m_NestedCanvases[nestedCursor++]->AssignAbsoluteDepths(counter);
            ++position;
        }
        slot->absoluteDepth = counter++;
        ++position;
    }
    // Nested canvases that stand after the last slot, or were not met in the collection, are
    // numbered at the end.
    for (; nestedCursor < m_NestedCanvases.size(); ++nestedCursor)
        m_NestedCanvases[nestedCursor]->AssignAbsoluteDepths(counter);
}

// Returns the cached union of this canvas's batches and its nested canvases. The reference is to a
// member, whose contents may change at a later call.
const CanvasBounds& Canvas::GetBounds()
{
    if (m_BoundsDirty)
    {
        // The bounds come out of the build, so it has to be finished before they are read.
        m_BatchData.Sync();
        m_Bounds = m_BatchData.GetBounds();
        for (Canvas* nested : m_NestedCanvases)
            m_Bounds.Encapsulate(nested->GetBounds());
        m_BoundsDirty = false;
    }
    return m_Bounds;
}

// ---- Drawing ----------------------------------------------------------------------------------------

void Canvas::SetupOverlayMatrices()
{
    // Orthographic over the screen's pixels, carried by the root's placement.
    Matrix4x4f projection;
    if (ScreenManager* screen = GetScreenManagerPtr())
        projection.SetOrtho(0.0f, float(screen->GetWidth()), 0.0f, float(screen->GetHeight()), -1000.0f, 1000.0f);
    else
        projection.SetIdentity();
    Transform* rootTransform = GetRootCanvas().GetTransformPtr();
    const Matrix4x4f rootMatrix = rootTransform != nullptr ? rootTransform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    // The vertices are already in the root's space, so projection and root placement go in as one
    // matrix while world and view stay identity.
    MultiplyMatrices4x4(projection, rootMatrix, m_OverlayMatrix);
    if (GfxDevice* device = GetGfxDevice())
    {
        device->SetProjectionMatrix(m_OverlayMatrix);
        device->SetWorldMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
    }
}

void Canvas::DrawOverlay()
{
    m_BatchData.Sync();
    const dynamic_array<CanvasDrawCommand>& commands = m_BatchData.GetDrawCommands();
    // A canvas without commands, such as an empty one, may still have nested canvases to draw.
    if (commands.empty())
    {
        SetupOverlayMatrices();
        for (Canvas* nested : std::vector<Canvas*>(m_NestedCanvases))
            nested->DrawOverlay();
        return;
    }
    size_t nestedCursor = 0;
    for (const CanvasDrawCommand& command : commands)
    {
        if (command.nestedCanvas != 0)
        {
            // Commands do not name their canvas: the second nested command stands for the second
            // canvas in the list. The size test covers a list that has shrunk since the build.
            if (nestedCursor < m_NestedCanvases.size())
                m_NestedCanvases[nestedCursor++]->DrawOverlay();
            continue;
        }
        // Set again before each own command, since a nested canvas drawn in between has put its
        // own matrices on the device.
        SetupOverlayMatrices();
        DrawCommand(command);
    }
}

void Canvas::DrawCommand(const CanvasDrawCommand& command)
{
    // The command holds an id, so the material is looked up at draw time; if none is found the
    // command is skipped.
    auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(command.materialID));
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const dynamic_array<CanvasSubBatch>& subBatches = m_BatchData.GetSubBatches();
    const VertexStreamSource stream {m_BatchData.GetVertexBuffer(), m_BatchData.GetVertexStride()};
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        const VertexChannelBinding* channels = material->SetPass(pass, GetDefaultPassContext(), subShader);
        // A pass that yields no channel bindings is left out and the remaining ones are still
        // tried.
        if (channels == nullptr)
            continue;
        for (int32_t i = 0; i < command.subBatchCount; ++i)
        {
            if (m_BatchData.GetVertexBuffer() == nullptr || m_BatchData.GetIndexBuffer() == nullptr)
                break;
            // Sub-batches lie in one shared array: a first index of 4 and a count of 2 select
            // items 4 and 5. The properties are set before the draw that uses them.
            const CanvasSubBatch& subBatch = subBatches[size_t(command.firstSubBatch + i)];
            device->SetShaderPropertiesCopied(*subBatch.properties);
            device->DrawBuffers(m_BatchData.GetIndexBuffer(), &stream, 1, &subBatch.range, 1,
                m_BatchData.GetVertexDeclaration(), *channels);
        }
    }
}

// Hands the batches to a camera in the same walk as DrawOverlay. The counter is shared by
// reference through the recursion, so numbers rise in drawing order across nested canvases.
void Canvas::EmitBatchRenderers(Camera* camera, uint16_t& counter, bool forced)
{
    m_BatchData.Sync();
    // A camera that is not added gets nothing unless forced; a forced one goes on with a null
    // list.
    if (camera != nullptr && !forced && !camera->IsAddedToManager())
        return;
    const int layer = GetGameObjectPtr() != nullptr ? int(GetGameObject().GetLayer()) : 0;
    Transform* rootTransform = GetRootCanvas().GetTransformPtr();
    const Matrix4x4f matrix = rootTransform != nullptr ? rootTransform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    IntermediateRendererList* list
        = camera != nullptr && camera->IsAddedToManager() ? &camera->GetIntermediateRenderers() : nullptr;
    const dynamic_array<CanvasDrawCommand>& commands = m_BatchData.GetDrawCommands();
    if (commands.empty())
    {
        for (Canvas* nested : std::vector<Canvas*>(m_NestedCanvases))
            nested->EmitBatchRenderers(camera, counter, forced);
        return;
    }
    size_t nestedCursor = 0;
    for (const CanvasDrawCommand& command : commands)
    {
        if (command.nestedCanvas != 0)
        {
            if (nestedCursor < m_NestedCanvases.size())
                m_NestedCanvases[nestedCursor++]->EmitBatchRenderers(camera, counter, forced);
            continue;
        }
        ++counter;
        EmitBatchRenderer(command, matrix, layer, counter, list);
    }
}

void Canvas::EmitBatchRenderer(const CanvasDrawCommand& command, const Matrix4x4f& matrix, int layer, uint16_t counter,
    IntermediateRendererList* list)
{
    Canvas& sortingRoot = GetSortingRoot();
    // The sorting root's bounds serve the batches of its whole group, so they share one box
    // instead of having one for each batch.
    const CanvasBounds& bounds = sortingRoot.GetBounds();
    constexpr float inf = __builtin_huge_valf();
    // Bounds still at their infinite starting values hold nothing, and a centre computed from them
    // would be meaningless.
    if ((bounds.min.x == inf && bounds.min.y == inf && bounds.min.z == inf)
        || (bounds.max.x == -inf && bounds.max.y == -inf && bounds.max.z == -inf))
        return;
    // Centre and half extents: corners (0, 0, 0) and (10, 20, 0) give (5, 10, 0) for both.
    const AABB box((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);
    // Created into m_BatchRenderers, through which ReleaseBatches later reaches the renderer
    // before the buffers go.
    CanvasBatchIntermediateRenderer* renderer = CanvasBatchIntermediateRenderer::Create(m_BatchRenderers,
        m_BatchData.GetVertexBuffer(), m_BatchData.GetVertexDeclaration(), m_BatchData.GetVertexStride(),
        m_BatchData.GetIndexBuffer(), matrix, counter, box, command.materialID, layer, 0, false, list);
    if (renderer == nullptr)
        return;
    TagManager* tags = GetTagManagerPtr();
    const int value
        = tags != nullptr ? int(tags->GetSortingLayerValueFromUniqueID(uint32_t(sortingRoot.m_SortingLayerID))) : 0;
    // Layer value and order both come from the sorting root, so a plain nested canvas sorts along
    // with it.
    renderer->SetSortKey(MakeRendererSortKey(value, sortingRoot.m_SortingOrder));
    const dynamic_array<CanvasSubBatch>& subBatches = m_BatchData.GetSubBatches();
    for (int32_t i = 0; i < command.subBatchCount; ++i)
    {
        const CanvasSubBatch& subBatch = subBatches[size_t(command.firstSubBatch + i)];
        renderer->AddDrawRecord(subBatch.range, subBatch.properties);
    }
}


// ---- Messages -----------------------------------------------------------------------------------------

void Canvas::OnTransformChanged(int mask)
{
    if (!IsAddedToManager())
        return;
    // The parent is settled first, because the steps below use the parent and root of the new
    // tree.
    if ((mask & kParentChanged) != 0)
        UpdateParentCanvas();
    // A new sibling position can change the drawing order inside the parent, whose own transform
    // has not changed.
    if ((mask & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_EntryList.SetFlags(EntryListRebuildList);
    if (Transform* transform = GetTransformPtr())
        MarkRenderersMoved(*transform);
    // Runs whatever bits the mask holds, since a moved canvas or root makes the stored matrix and
    // the entries stale.
    StoreRootMatrixAndRequestRebuild();
}

// The renderers of this canvas's own subtree (not those of canvases below) learn that their
// canvas may have moved, before their own transform message arrives.
void Canvas::MarkRenderersMoved(Transform& transform)
{
    Radir::GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // Another canvas below ends the walk. The starting object carries this canvas itself, so it is
    // exempt from the test.
    if (gameObject != GetGameObjectPtr() && gameObject->GetComponentExactClass(kClassID) != nullptr)
        return;
    if (auto* renderer = static_cast<CanvasRenderer*>(gameObject->GetComponentExactClass(CanvasRenderer::kClassID)))
        renderer->MarkCanvasMoved();
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        MarkRenderersMoved(transform.GetChild(i));
}

void Canvas::OnCanvasHierarchyChanged()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    // Done even when this canvas is not added, since its leaving can change who owns the renderers
    // below it.
    manager->MarkAllForListRebuild();
    if (IsAddedToManager())
        UpdateParentCanvas();
}

// ---- Helpers ------------------------------------------------------------------------------------------

Transform* Canvas::GetTransformPtr() const
{
    // Null when there is no game object, which the callers test before use.
    Radir::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Null as well when the object has no RectTransform component; fitting, placeholders and cell size
// then take their fallbacks.
UI::RectTransform* Canvas::GetRectTransform() const
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
        ? static_cast<UI::RectTransform*>(gameObject->GetComponentExactClass(UI::RectTransform::kClassID))
        : nullptr;
}

// Does nothing without a transform, as there is no hierarchy to reach.
void Canvas::BroadcastToHierarchy(const NativeMessage& message)
{
    MessageArgument argument;
    if (Transform* transform = GetTransformPtr())
        transform->BroadcastMessageToHierarchy(message, argument);
}

} // namespace UI
