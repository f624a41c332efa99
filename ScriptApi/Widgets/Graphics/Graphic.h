#pragma once

#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"
#include "ScriptApi/Widgets/Tweens/TweenDriver.h"

namespace RadirEngine
{
struct Camera;
struct Canvas;
struct CanvasRenderer;
struct Material;
struct Mesh;
struct RectTransform;
struct Texture;
struct Texture2D;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct VertexHelper;

// The base of every drawable UI element: colour, material and hit-test switch, the dirty flags of
// its mesh and material, and the rebuild that fills its canvas renderer at the prerender stage.
// Every element fills the one shared vertex builder and worker mesh, on the main thread, one at a
// time.
struct Graphic : ComponentBase
{
    using ColourTweenDriver = TweenDriver<ColourTweenRecord>;

    Material* m_Material;
    Color m_Color;
    bool m_RaycastTarget;
    RectTransform* m_RectTransform;
    CanvasRenderer* m_CanvasRenderer;
    Canvas* m_Canvas;
    bool m_VertsDirty;
    bool m_MaterialDirty;
    Events::EventAction<>* m_OnDirtyLayoutCallback;
    Events::EventAction<>* m_OnDirtyVertsCallback;
    Events::EventAction<>* m_OnDirtyMaterialCallback;
    ColourTweenDriver* m_ColorTweenRunner;
    bool m_UseLegacyMesh;

    static inline Material* s_DefaultUI = nullptr;
    static inline Texture2D* s_WhiteTexture = nullptr;
    static inline Mesh* s_Mesh = nullptr;
    static inline VertexHelper* s_VertexHelper = nullptr;

    // The worker mesh's hide flags: hidden, not saved, not editable, not unloaded.
    static constexpr int32_t kWorkerMeshHideFlags = 61;

    void Construct();
    static void StaticConstruct();

    Color GetColor() { return m_Color; }
    void SetColor(Color value);
    bool get_raycastTarget() { return m_RaycastTarget; }
    void set_raycastTarget(bool value) { m_RaycastTarget = value; }
    bool get_useLegacyMesh() { return m_UseLegacyMesh; }
    void set_useLegacyMesh(bool value) { m_UseLegacyMesh = value; }
    RectTransform* GetRectTransform();
    CanvasRenderer* GetCanvasRenderer();
    // For callers that go on to use it: none raises the null-reference error, as in script code.
    CanvasRenderer* RequireCanvasRenderer();
    Canvas* GetCanvas();
    int32_t GetDepth();
    static Mesh* GetWorkerMesh();
    static VertexHelper* GetSharedVertexHelper();
    static Texture2D* GetWhiteTexture();

    void AddLayoutDirtyListener(Events::EventAction<>* action);
    void RemoveLayoutDirtyListener(Events::EventAction<>* action);
    void AddVerticesDirtyListener(Events::EventAction<>* action);
    void RemoveVerticesDirtyListener(Events::EventAction<>* action);
    void AddMaterialDirtyListener(Events::EventAction<>* action);
    void RemoveMaterialDirtyListener(Events::EventAction<>* action);

    // The virtual slots, in order.
    void MarkAllDirty();
    void MarkLayoutDirty();
    void MarkVerticesDirty();
    void MarkMaterialDirty();
    Material* GetDefaultMaterial();
    Material* GetMaterial();
    void SetMaterial(Material* value);
    Material* GetRenderMaterial();
    Texture* GetMainTexture();
    void Rebuild(CanvasUpdateStage stage);
    void LayoutComplete() { }
    void GraphicUpdateComplete() { }
    void UpdateMaterial();
    void UpdateGeometry();
    // Kept for old scripts: the first is an error to use, the second a warning.
    static constexpr const char* kFillVertexBufferObsolete = "Use OnPopulateMesh instead.";
    static constexpr const char* kPopulateLegacyMeshObsolete = "Use OnPopulateMesh(VertexHelper vh) instead.";
    void OnFillVertexBuffer(managed::Object* /*vertices*/) { }
    void OnPopulateLegacyMesh(Mesh* mesh);
    void OnPopulateMesh(VertexHelper* helper);
    void SetNativeSize() { }
    bool HitTest(Vector2 screenPoint, Camera* eventCamera);
    void FadeToColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void FadeToColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void FadeToAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsDestroyed() { return ComponentBase::IsDestroyed(); }
    Transform* GetTransform() { return get_transform(); }

    Vector2 SnapPointToPixels(Vector2 point);
    Rect GetPixelSnappedRect();

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();
    void OnBeforeTransformParentChanged();
    void OnTransformParentChanged();
    void OnDidApplyAnimationProperties();
    void OnCanvasHierarchyChanged();

    // The virtual calls, for holders of any graphic.
    static void MarkAllDirtyOf(Graphic* graphic);
    static void MarkLayoutDirtyOf(Graphic* graphic);
    static void MarkVerticesDirtyOf(Graphic* graphic);
    static void MarkMaterialDirtyOf(Graphic* graphic);
    static Material* MaterialOf(Graphic* graphic);
    static Texture* MainTextureOf(Graphic* graphic);
    static void PopulateMeshOf(Graphic* graphic, VertexHelper* helper);
    static bool HitTestOf(Graphic* graphic, Vector2 screenPoint, Camera* eventCamera);

private:
    void FindCanvas();
    // The default quad over the pixel-snapped rect, with the element colour.
    void PopulateDefaultQuad(VertexHelper* helper);
    void UpdateCurrentGeometry();
    void UpdateLegacyGeometry();
    bool HasDrawableRect();
    static void InvokeIfSet(Events::EventAction<>* action);
};
RADIR_MANAGED_TYPE(Graphic);
} // namespace RadirEngine::UI
