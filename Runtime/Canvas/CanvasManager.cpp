/*
 * Keeps the list of sorting canvases and takes them through the frame, from screen fitting to
 * overlay drawing. The player loop enters through function pointers that InitializeCanvasManager
 * fills; the hook functions behind them forward to the one manager while it exists. Between those
 * calls, renderers report changes through AddDirtyRenderer, and FlushDirtyRenderers later lets
 * each waiting renderer write its own entries. The frame operations walk a copy of the canvas
 * list, and the passes that emit or draw first set the global depth-test value that
 * GetGUIZTestMode reads back.
 */
#include "Runtime/Canvas/CanvasManager.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Containers/ScratchVector.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocationNoArgs.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace UI
{
namespace
{
// Owned here: made by InitializeCanvasManager, deleted and set back to null by
// CleanupCanvasManager. The hooks test it on each call.
CanvasManager* gCanvasManager = nullptr;
// The default material's id: it lives for the run, but a scene change may still destroy it.
int32_t gDefaultMaterialID = 0;

// The script method that raises Canvas.willRenderCanvases, looked up again whenever the
// assemblies load.
struct CanvasScriptMethods
{
    ScriptingMethodPtr sendWillRenderCanvases = nullptr;
};
CanvasScriptMethods gScriptMethods;
bool gScriptMethodsBuilt = false;
bool gScriptMethodsRegistered = false;

void BuildCanvasScriptMethods()
{
    gScriptMethods.sendWillRenderCanvases
        = RequireScriptingMethod("RadirEngine.dll", "RadirEngine", "Canvas", "SendWillRenderCanvases");
    gScriptMethodsBuilt = true;
}

void ClearCanvasScriptMethods()
{
    gScriptMethods = CanvasScriptMethods();
    gScriptMethodsBuilt = false;
}

// Null while there is no scripting manager. The first call with one registers the build and clear
// functions, and the methods are then built directly if the registration has not already done so.
// After a clear, the next call builds them again, so callers should fetch the pointer anew and not
// keep a method from it.
const CanvasScriptMethods* LookupCanvasScriptMethods()
{
    if (GetScriptingManagerPtr() == nullptr)
        return nullptr;
    if (!gScriptMethodsRegistered)
    {
        gScriptMethodsRegistered = true;
        RegisterManagedClassTable(&BuildCanvasScriptMethods, &ClearCanvasScriptMethods);
    }
    if (!gScriptMethodsBuilt)
        BuildCanvasScriptMethods();
    return &gScriptMethods;
}

int32_t GUIZTestModeID()
{
    // The property id is resolved on first use and then kept for the rest of the process.
    static int32_t id = FastPropertyName::kInvalid;
    if (id == FastPropertyName::kInvalid)
        FastPropertyName::Init(id, "radir_GUIZTestMode");
    return id;
}

void SetGUIZTestMode(float mode)
{
    GetDefaultPassContext().properties.SetFloat(GUIZTestModeID(), false, mode);
}

void SortUnique(std::vector<CanvasRenderer*>& renderers)
{
    // std::unique drops only neighbouring repeats, so the sort has to come first: A B A becomes A
    // A B, then A B.
    std::sort(renderers.begin(), renderers.end());
    renderers.erase(std::unique(renderers.begin(), renderers.end()), renderers.end());
}

bool IsWorldCanvas(Canvas& canvas)
{
    return canvas.GetRootRenderMode() == World;
}

// The hooks: the player loop knows no canvas, only these slots.
void FitRootCanvasesHook()
{
    if (gCanvasManager != nullptr)
        gCanvasManager->FitRootCanvases();
}

void PlaceCameraCanvasesHook()
{
    if (gCanvasManager != nullptr)
        gCanvasManager->PlaceCameraCanvases();
}

void WillRenderCanvasesHook()
{
    if (gCanvasManager != nullptr)
        gCanvasManager->WillRenderCanvases();
}

void EmitWorldCanvasesHook()
{
    if (gCanvasManager != nullptr)
        gCanvasManager->EmitWorldCanvases();
}

void EmitCameraCanvasesHook()
{
    if (gCanvasManager != nullptr)
        gCanvasManager->EmitCameraCanvases();
}

void DrawOverlayCanvasesHook(int displayIndex)
{
    if (gCanvasManager != nullptr)
        gCanvasManager->DrawOverlayCanvases(displayIndex);
}

void EmitCanvasesForRequestedCamera(Camera& camera)
{
    if (gCanvasManager != nullptr)
        gCanvasManager->EmitCanvasesForCamera(camera);
}
} // namespace

// ---- List ---------------------------------------------------------------------------------------

void CanvasManager::AddCanvas(Canvas* canvas)
{
    // Only overlay canvases are placed by order on arrival; the others go to the end and get their
    // place in SortCanvases.
    if (canvas->GetRootRenderMode() != Overlay)
    {
        m_Canvases.push_back(canvas);
        return;
    }
    // Before the first canvas of a higher order, so equal orders keep their arrival order.
    const int16_t order = canvas->GetSortingOrder();
    // With orders 0, 0, 5 in the list, a new canvas of order 0 goes in just before the 5.
    auto at = std::find_if(
        m_Canvases.begin(), m_Canvases.end(), [order](Canvas* listed) { return listed->GetSortingOrder() > order; });
    m_Canvases.insert(at, canvas);
}

void CanvasManager::RemoveCanvas(Canvas* canvas)
{
    auto at = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    if (at != m_Canvases.end())
        m_Canvases.erase(at);
    // Dropped even when the canvas was not in the list, because the dirty sets are keyed by
    // whatever canvas a renderer belongs to. A set left behind would keep a pointer to a canvas
    // that may be gone.
    m_DirtyRenderers.erase(canvas);
}

bool CompareSortingRoots(Canvas* a, Canvas* b)
{
    const CanvasRenderMode mode = a->GetRootRenderMode();
    if (mode != b->GetRootRenderMode())
        return false;
    if (mode == CameraPlane)
        return a->GetPlaneDistance() > b->GetPlaneDistance();
    if (mode == Overlay)
        return a->GetSortingOrder() < b->GetSortingOrder();
    // Two world canvases compare as equal here; nothing in this rule puts one before the other.
    return false;
}

SortingRootKey MakeSortingRootKey(Canvas& canvas, uint32_t position)
{
    const CanvasRenderMode mode = canvas.GetRootRenderMode();
    // The 16-bit order converts to float exactly, so different orders stay different.
    if (mode == Overlay)
        return {0, float(canvas.GetSortingOrder()), position};
    if (mode == CameraPlane)
    {
        const float distance = canvas.GetPlaneDistance();
        // Negating the distance puts farther canvases first: 100 and 10 become -100 and -10. A NaN
        // would be unequal to any value yet never less than one, which breaks the ordering
        // std::sort relies on, so it counts as distance 0.
        return {1, std::isnan(distance) ? 0.0f : -distance, position};
    }
    return {2, 0.0f, position};
}

// The pairwise rule orders canvases only within one root render mode and calls canvases of
// different modes equivalent, which is not transitive (overlay 5 ~ world ~ overlay 0, yet
// 0 < 5): a comparison sort with it may leave the list in any state. The total key keeps the
// rule within each mode, gathers the modes, and keeps equal canvases in list order.
void CanvasManager::SortCanvases()
{
    std::vector<std::pair<SortingRootKey, Canvas*>> keyed;
    keyed.reserve(m_Canvases.size());
    // Overlay 5, world, overlay 0 get the keys (0, 5, 0), (2, 0, 1) and (0, 0, 2), and come out as
    // overlay 0, overlay 5, world. The list position as last part makes the keys distinct, so
    // std::sort needs no stability of its own.
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        keyed.emplace_back(MakeSortingRootKey(*m_Canvases[i], uint32_t(i)), m_Canvases[i]);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_Canvases[i] = keyed[i].second;
}

int CanvasManager::GetRenderOrder(const Canvas* canvas) const
{
    return int(std::find(m_Canvases.begin(), m_Canvases.end(), canvas) - m_Canvases.begin());
}

bool CanvasManager::Contains(const Canvas* canvas) const
{
    return std::find(m_Canvases.begin(), m_Canvases.end(), canvas) != m_Canvases.end();
}

namespace
{
void MarkForListRebuildRecursive(Canvas& canvas)
{
    canvas.GetEntryList().SetFlags(EntryListRebuildList);
    // Nested canvases are reached through their parents, since the manager's list holds only
    // sorting roots. A canvas reached twice is marked twice, which changes nothing because the
    // flags are only combined with OR.
    for (Canvas* nested : canvas.GetNestedCanvases())
        MarkForListRebuildRecursive(*nested);
}
} // namespace

void CanvasManager::MarkAllForListRebuild()
{
    for (Canvas* canvas : m_Canvases)
        MarkForListRebuildRecursive(*canvas);
}

// ---- Dirty renderers ------------------------------------------------------------------------------

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
{
    // Nothing is queued for an inactive canvas. The change is not lost by that: the renderer
    // records its dirty bits before it calls here.
    if (canvas == nullptr || canvas->GetGameObjectPtr() == nullptr || !canvas->GetGameObject().IsActiveInHierarchy())
        return;
    std::vector<CanvasRenderer*>& renderers = m_DirtyRenderers[canvas];
    // Several setters called in a row on one renderer add it once; repeats further back in the
    // list are left for the compaction below.
    if (!renderers.empty() && renderers.back() == renderer)
        return;
    // Compacting a full list before the push can avoid a reallocation: A B A B in a storage of
    // four shrinks to A B and leaves two places. If there were no repeats, push_back grows the
    // storage as usual.
    if (renderers.size() == renderers.capacity())
        SortUnique(renderers);
    renderers.push_back(renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas == nullptr)
        return;
    std::vector<CanvasRenderer*>& renderers = m_DirtyRenderers[canvas];
    // The list may hold the renderer several times, so all its copies are removed; one left behind
    // would be called in a later flush, perhaps after the renderer is destroyed.
    renderers.erase(std::remove(renderers.begin(), renderers.end(), renderer), renderers.end());
}

void CanvasManager::DropDirtyRenderers(Canvas* canvas)
{
    if (canvas != nullptr)
        m_DirtyRenderers.erase(canvas);
}

void CanvasManager::FlushDirtyRenderers(Canvas* canvas)
{
    auto at = m_DirtyRenderers.find(canvas);
    if (at == m_DirtyRenderers.end())
        return;
    // Taken out first: a flush must not see the list change under it. Each renderer flushes once,
    // in address order.
    ScratchVector<CanvasRenderer*> renderers;
    // The map entry itself stays, so a renderer marked during the flush lands in that list and
    // waits for the next one.
    renderers.Items().swap(at->second);
    SortUnique(renderers.Items());
    for (CanvasRenderer* renderer : renderers.Items())
        renderer->FlushToCanvas();
}

// ---- Frame ----------------------------------------------------------------------------------------

void CanvasManager::FitRootCanvases()
{
    ScratchVector<Canvas*> canvases;
    // The walk uses a copy, here and in the other frame operations, so a canvas added to or
    // removed from the list during a call cannot invalidate the iteration.
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
        canvas->FitToScreen(false);
}

void CanvasManager::PlaceCameraCanvases()
{
    ScratchVector<Canvas*> canvases;
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
    {
        if (canvas->GetRootRenderMode() == CameraPlane)
            canvas->UpdateCameraPlacement();
    }
}

void CanvasManager::WillRenderCanvases()
{
    // The script side's layout and graphic rebuilds run inside this event; an exception is
    // logged by the invocation and the batches are still updated.
    if (const CanvasScriptMethods* methods = LookupCanvasScriptMethods();
        methods != nullptr && methods->sendWillRenderCanvases != nullptr)
    {
        ScriptingInvocationNoArgs invocation(methods->sendWillRenderCanvases);
        InvokeIgnoringException(invocation);
    }
    ScratchVector<Canvas*> canvases;
    // Copied after the script event, so canvases that scripts added, removed or reordered during
    // it are already taken into account.
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
        canvas->UpdateBatches(false);
}

void CanvasManager::EmitWorldCanvases()
{
    SetGUIZTestMode(4.0f);
    // Camera ids are copied, not pointers, and each id is resolved again at its use below.
    dynamic_array<int32_t> cameras(kMemTempAlloc);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        cameras.assign(renderManager->GetOnscreenCameras().begin(), renderManager->GetOnscreenCameras().end());
    // Declared outside both loops: one counter serves all canvases and cameras of this pass and
    // starts again at 0 in the next. With canvases A and B and cameras 1 and 2, the calls go A1,
    // A2, B1, B2.
    uint16_t counter = 0;
    ScratchVector<Canvas*> canvases;
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
    {
        if (!IsWorldCanvas(*canvas))
            continue;
        for (int32_t cameraID : cameras)
            canvas->EmitBatchRenderers(Object::DynamicCast<Camera>(Object::IDToPointer(cameraID)), counter, false);
    }
}

void CanvasManager::EmitCameraCanvases()
{
    SetGUIZTestMode(4.0f);
    uint16_t counter = 0;
    ScratchVector<Canvas*> canvases;
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
    {
        // A camera canvas goes to its own camera only, so unlike the world pass there is no loop
        // over the on-screen cameras.
        if (canvas->GetRootRenderMode() == CameraPlane)
            canvas->EmitBatchRenderers(canvas->GetWorldCamera(), counter, false);
    }
}

void CanvasManager::EmitCanvasesForCamera(Camera& camera)
{
    SetGUIZTestMode(4.0f);
    uint16_t counter = 0;
    ScratchVector<Canvas*> canvases;
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
    {
        const CanvasRenderMode mode = canvas->GetRootRenderMode();
        // A world canvas goes to whichever camera is asked for, a camera canvas only when this is
        // its own camera; overlays are left out. The last argument is true here, where the two
        // frame passes give false.
        if (mode == World || (mode == CameraPlane && canvas->GetWorldCamera() == &camera))
            canvas->EmitBatchRenderers(&camera, counter, true);
    }
}

void CanvasManager::DrawOverlayCanvases(int displayIndex)
{
    ScreenManager* screen = GetScreenManagerPtr();
    GfxDevice* device = GetGfxDevice();
    if (screen != nullptr && device != nullptr)
    {
        const RectInt pixels = RectfToRectInt(Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight())));
        device->SetViewport(pixels);
        int index = -1;
        // Written only when the parameter is known to the device layer; the lookup fills in the
        // index used below. A 1920 by 1080 screen gives about (1920, 1080, 1.00052, 1.00093).
        if (FindBuiltinVector("_ScreenParams", index))
        {
            const float width = float(pixels.width);
            const float height = float(pixels.height);
            device->GetBuiltinParams().vectors[index]
                = Vector4f(width, height, 1.0f + 1.0f / width, 1.0f + 1.0f / height);
        }
    }
    // Set before the loop, because the passes that go to cameras leave the value at 4.
    SetGUIZTestMode(8.0f);
    ScratchVector<Canvas*> canvases;
    canvases.Items().assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases.Items())
    {
        // List order is drawing order here, so among the overlays of one display a higher sorting
        // order ends up on top.
        if (canvas->GetTargetDisplay() == displayIndex && canvas->GetRootRenderMode() == Overlay)
            canvas->DrawOverlay();
    }
}

// ---- Module -----------------------------------------------------------------------------------------

CanvasManager* GetCanvasManagerPtr()
{
    return gCanvasManager;
}

CanvasManager& GetCanvasManager()
{
    return *gCanvasManager;
}

void InitializeCanvasManager()
{
    // A second call keeps the existing manager and its canvases, writes the same hooks again and
    // does not register the camera callback twice.
    if (gCanvasManager == nullptr)
        gCanvasManager = new CanvasManager();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasBeforeJobs = &EmitWorldCanvasesHook;
    hooks.CanvasAfterJobs = &EmitCameraCanvasesHook;
    hooks.CanvasRenderDisplay = &DrawOverlayCanvasesHook;
    hooks.CanvasFitToScreen = &FitRootCanvasesHook;
    hooks.CanvasTransformChanges = &PlaceCameraCanvasesHook;
    hooks.CanvasWillRender = &WillRenderCanvasesHook;
    CallbackArray<void(Camera&)>& requested = GetGlobalCallbacks().cameraRenderedOnRequest;
    if (!requested.IsRegistered(&EmitCanvasesForRequestedCamera))
        requested.Register(&EmitCanvasesForRequestedCamera);
}

void CleanupCanvasManager()
{
    // The callback and the hooks go before the manager is deleted, so the player loop holds no way
    // into it afterwards.
    GetGlobalCallbacks().cameraRenderedOnRequest.Unregister(&EmitCanvasesForRequestedCamera);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasBeforeJobs = nullptr;
    hooks.CanvasAfterJobs = nullptr;
    hooks.CanvasRenderDisplay = nullptr;
    hooks.CanvasFitToScreen = nullptr;
    hooks.CanvasTransformChanges = nullptr;
    hooks.CanvasWillRender = nullptr;
    delete gCanvasManager;
    gCanvasManager = nullptr;
    // Looked up by id because the material may already have been destroyed; the lookup then yields
    // null and nothing is destroyed twice.
    if (auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(gDefaultMaterialID)))
        DestroyObjectNow(material);
    gDefaultMaterialID = 0;
}

void ResetAllCanvasBatches()
{
    dynamic_array<Object*> canvases(kMemTempAlloc);
    // Searches the loaded objects instead of the manager's list, so nested canvases that are not
    // sorting roots are reached too. The search by class id is what makes the cast below valid.
    Object::FindObjectsOfType(Canvas::kClassID, canvases, false);
    for (Object* canvas : canvases)
        static_cast<Canvas*>(canvas)->ResetBatches();
}

Radir::Material* GetDefaultCanvasMaterial()
{
    // An id that no longer resolves, either 0 before the first use or that of a destroyed
    // material, leads to a new material. Callers must expect null: it is returned when neither
    // shader exists or the creation fails.
    if (auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(gDefaultMaterialID)))
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("UI/Default") : nullptr;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    if (shader == nullptr)
        return nullptr;
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 61);
    if (material == nullptr)
        return nullptr;
    material->SetName("Default UI Material");
    gDefaultMaterialID = material->GetInstanceID();
    return material;
}

float GetGUIZTestMode()
{
    const ShaderPropertySheet& globals = GetDefaultPassContext().properties;
    const int offset = globals.FindFloat(GUIZTestModeID());
    // A negative offset means the value has not been set yet, and the result is then 0.
    return offset >= 0 ? globals.GetFloat(offset) : 0.0f;
}
} // namespace UI
