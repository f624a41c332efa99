/*
 * Gives every drawable UI element its cached component lookups, dirty marking, mesh and material
 * rebuild, hit testing and colour fades, and registers the type with the script runtime. A change
 * marks layout, vertices or material dirty; the last two set a flag and queue the element, and
 * Rebuild later consumes the flags at the prerender stage and passes the mesh, material and
 * texture to the canvas renderer. Geometry goes through one static vertex builder and one static
 * mesh, so each element must finish with them before the next starts. The enable, disable and
 * reparent hooks keep the element listed in the graphics registry under its current canvas.
 */
#include "ScriptApi/Widgets/Graphics/Graphic.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Graphics/CanvasGraphicsRegistry.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Graphic does not derive from CanvasElement in C++; the interface is attached at registration
// below. The cast therefore only relabels the same pointer, and a static_cast would not compile.
CanvasElement* AsElement(Graphic* graphic)
{
    return reinterpret_cast<CanvasElement*>(graphic);
}
} // namespace

// Starts the element white, hit-testable and on the legacy mesh path, so UpdateGeometry uses
// UpdateLegacyGeometry until a subclass turns m_UseLegacyMesh off.
void Graphic::Construct()
{
    m_Color = {1.0f, 1.0f, 1.0f, 1.0f};
    m_RaycastTarget = true;
    ComponentBase::Construct();
    // An existing runner is kept, but it is bound to this element in either case, before any fade
    // can start.
    if (m_ColorTweenRunner == nullptr)
        m_ColorTweenRunner = ColourTweenDriver::New();
    m_ColorTweenRunner->Bind(this);
    m_UseLegacyMesh = true;
}

void Graphic::StaticConstruct()
{
    GetSharedVertexHelper();
}

VertexHelper* Graphic::GetSharedVertexHelper()
{
    if (s_VertexHelper == nullptr)
        s_VertexHelper = VertexHelper::New();
    return s_VertexHelper;
}

// Creates the mesh on first use and returns the same one from then on. Its contents last only
// until the next element fills it, so callers fill it and pass it to their renderer in one go.
Mesh* Graphic::GetWorkerMesh()
{
    if (s_Mesh == nullptr)
    {
        s_Mesh = managed::New<Mesh>();
        s_Mesh->set_name(managed::String::NewFromUTF8("Shared UI Mesh"));
        s_Mesh->set_hideFlags(static_cast<HideFlags>(kWorkerMeshHideFlags));
    }
    return s_Mesh;
}

Texture2D* Graphic::GetWhiteTexture()
{
    if (s_WhiteTexture == nullptr)
        s_WhiteTexture = Texture2D::get_whiteTexture();
    return s_WhiteTexture;
}

void Graphic::SetColor(Color value)
{
    // The colour is baked into the vertices by PopulateDefaultQuad, so a change needs new vertices
    // but no new material. Storing an equal colour queues nothing.
    if (PropertyChangeHelper::StoreColorIfChanged(m_Color, value))
        MarkVerticesDirtyOf(this);
}

RectTransform* Graphic::GetRectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

CanvasRenderer* Graphic::GetCanvasRenderer()
{
    // The lookup is repeated as long as the cached reference tests false, so a renderer that
    // appears later is still picked up. The result can still be null, and callers have to allow
    // for that.
    if (!Object::op_Implicit(m_CanvasRenderer))
        m_CanvasRenderer = GetComponent<CanvasRenderer>();
    return m_CanvasRenderer;
}

CanvasRenderer* Graphic::RequireCanvasRenderer()
{
    CanvasRenderer* renderer = GetCanvasRenderer();
    if (renderer == nullptr)
        managed::RaiseNullReference();
    return renderer;
}

Canvas* Graphic::GetCanvas()
{
    // The search runs only while the cached canvas tests false; the hierarchy hooks below clear
    // the cache when the answer may have changed.
    if (!Object::op_Implicit(m_Canvas))
        FindCanvas();
    return m_Canvas;
}

int32_t Graphic::GetDepth()
{
    CanvasRenderer* renderer = GetCanvasRenderer();
    // The value -1 stands for having no renderer, and the graphic raycaster skips elements that
    // report it.
    return Object::op_Implicit(renderer) ? renderer->get_absoluteDepth() : -1;
}

// Takes the first active and enabled canvas in the order the parent search lists them. An empty
// list clears m_Canvas, while a list holding only disabled canvases leaves it as it was. Callers
// that must not keep the old canvas therefore set m_Canvas to null before calling.
void Graphic::FindCanvas()
{
    BorrowedList<Canvas*> canvases;
    get_gameObject()->GetComponentsInParent<Canvas>(false, canvases.list);
    if (canvases.list->get_Count() == 0)
    {
        m_Canvas = nullptr;
        return;
    }
    // Without an active, enabled canvas the element keeps drawing where it did.
    for (int32_t i = 0; i < canvases.list->get_Count(); ++i)
    {
        Canvas* canvas = canvases.list->get_Item(i);
        if (canvas->get_isActiveAndEnabled())
        {
            m_Canvas = canvas;
            return;
        }
    }
}

// A callback field is null while nobody listens, so the test belongs here rather than in each
// caller.
void Graphic::InvokeIfSet(Events::EventAction<>* action)
{
    if (action != nullptr)
        action->Invoke();
}

void Graphic::AddLayoutDirtyListener(Events::EventAction<>* action)
{
    // Combining yields the delegate to keep rather than editing the field in place, so the result
    // has to be assigned back. The other add and remove methods follow the same pattern.
    m_OnDirtyLayoutCallback
        = static_cast<Events::EventAction<>*>(managed::CombineDelegates(m_OnDirtyLayoutCallback, action));
}

void Graphic::RemoveLayoutDirtyListener(Events::EventAction<>* action)
{
    m_OnDirtyLayoutCallback
        = static_cast<Events::EventAction<>*>(managed::RemoveDelegate(m_OnDirtyLayoutCallback, action));
}

void Graphic::AddVerticesDirtyListener(Events::EventAction<>* action)
{
    m_OnDirtyVertsCallback
        = static_cast<Events::EventAction<>*>(managed::CombineDelegates(m_OnDirtyVertsCallback, action));
}

void Graphic::RemoveVerticesDirtyListener(Events::EventAction<>* action)
{
    m_OnDirtyVertsCallback
        = static_cast<Events::EventAction<>*>(managed::RemoveDelegate(m_OnDirtyVertsCallback, action));
}

void Graphic::AddMaterialDirtyListener(Events::EventAction<>* action)
{
    m_OnDirtyMaterialCallback
        = static_cast<Events::EventAction<>*>(managed::CombineDelegates(m_OnDirtyMaterialCallback, action));
}

void Graphic::RemoveMaterialDirtyListener(Events::EventAction<>* action)
{
    m_OnDirtyMaterialCallback
        = static_cast<Events::EventAction<>*>(managed::RemoveDelegate(m_OnDirtyMaterialCallback, action));
}

void Graphic::MarkAllDirty()
{
    // Each mark goes through the virtual call, so a subclass that overrides just one of them still
    // sees it when everything is marked.
    MarkLayoutDirtyOf(this);
    MarkVerticesDirtyOf(this);
    MarkMaterialDirtyOf(this);
}

// Layout has no dirty flag here: the request goes straight to the layout rebuild with this
// element's rect. On an inactive element the call does nothing, and listeners are not told;
// OnEnable marks everything again, so no change is lost.
void Graphic::MarkLayoutDirty()
{
    if (!IsActiveComponent(this))
        return;
    LayoutRebuildEntry::MarkForRebuild(GetRectTransform());
    InvokeIfSet(m_OnDirtyLayoutCallback);
}

void Graphic::MarkVerticesDirty()
{
    if (!IsActiveComponent(this))
        return;
    // The flag tells Rebuild which half of the work to do, since vertices and material share one
    // queue. Listeners are invoked on every call, even if the element was already dirty.
    m_VertsDirty = true;
    CanvasRebuildQueue::RegisterForGraphicRebuild(AsElement(this));
    InvokeIfSet(m_OnDirtyVertsCallback);
}

void Graphic::MarkMaterialDirty()
{
    if (!IsActiveComponent(this))
        return;
    // Only the material flag is set, so a material change alone leaves the existing mesh in place.
    m_MaterialDirty = true;
    CanvasRebuildQueue::RegisterForGraphicRebuild(AsElement(this));
    InvokeIfSet(m_OnDirtyMaterialCallback);
}

Material* Graphic::GetDefaultMaterial()
{
    // The default material is fetched once and shared by all graphics that do not override this
    // method.
    if (s_DefaultUI == nullptr)
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

// Prefers the element's own material and otherwise asks the virtual default, so a subclass can
// supply a different fallback without overriding this method.
Material* Graphic::GetMaterial()
{
    if (Object::op_Implicit(m_Material))
        return m_Material;
    return managed::CallVirtual<&Graphic::GetDefaultMaterial>(this);
}

void Graphic::SetMaterial(Material* value)
{
    // Assigning the current material again queues no rebuild. Assigning null is allowed:
    // GetMaterial then falls back to the default.
    if (Object::SameEngineObject(m_Material, value))
        return;
    m_Material = value;
    MarkMaterialDirtyOf(this);
}

// Passes the base material through each modifier on this object in component order, every one
// receiving the previous result. With modifiers A and then B the renderer gets B(A(material)), so
// reordering components can change the outcome. Only the type is tested here, not whether the
// component is enabled.
Material* Graphic::GetRenderMaterial()
{
    Material* material = MaterialOf(this);
    BorrowedList<Component*> components;
    GetComponents<Component>(components.list);
    for (int32_t i = 0; i < components.list->get_Count(); ++i)
    {
        Component* component = components.list->get_Item(i);
        if (managed::IsInstanceOf(component, managed::ClassOf<RenderMaterialModifier>()))
            material = RenderMaterialModifier::ModifyRenderMaterialOf(component, material);
    }
    return material;
}

Texture* Graphic::GetMainTexture()
{
    return GetWhiteTexture();
}

// Turns the dirty flags into renderer content. The renderer is checked at every stage, but work is
// done only at PreRender, and then only for the parts that are flagged.
void Graphic::Rebuild(CanvasUpdateStage stage)
{
    CanvasRenderer* renderer = GetCanvasRenderer();
    if (renderer == nullptr)
        managed::RaiseNullReference();
    // A culled element keeps its flags and rebuilds when it is drawn again.
    if (renderer->get_cull())
        return;
    if (stage != CanvasUpdateStage::PreRender)
        return;
    if (m_VertsDirty)
    {
        managed::CallVirtual<&Graphic::UpdateGeometry>(this);
        // The flag is cleared after the update returns, so it stays set if the update raises an
        // error. A mark made from inside the update is covered by this same clear.
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        managed::CallVirtual<&Graphic::UpdateMaterial>(this);
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateMaterial()
{
    if (!IsActiveComponent(this))
        return;
    CanvasRenderer* renderer = GetCanvasRenderer();
    // The slot count is set before slot 0 is filled. The material is the modified one from
    // GetRenderMaterial, while the texture comes straight from the virtual main texture getter.
    renderer->set_materialCount(1);
    renderer->SetMaterial(managed::CallVirtual<&Graphic::GetRenderMaterial>(this), 0);
    renderer->SetTexture(MainTextureOf(this));
}

bool Graphic::HasDrawableRect()
{
    RectTransform* rect = GetRectTransform();
    if (!Object::op_Implicit(rect))
        return false;
    Rect r = rect->get_rect();
    // A zero size still counts as drawable; only a negative side fails. A rect of 0 by 20 passes,
    // one of -5 by 20 does not, and its mesh is then emptied instead of populated.
    return r.GetWidth() >= 0.0f && r.GetHeight() >= 0.0f;
}

void Graphic::UpdateGeometry()
{
    if (m_UseLegacyMesh)
        UpdateLegacyGeometry();
    else
        UpdateCurrentGeometry();
}

// Builds in the vertex helper first and writes the mesh last, so modifiers edit helper data. The
// legacy path lets them edit the finished mesh instead.
void Graphic::UpdateCurrentGeometry()
{
    VertexHelper* helper = GetSharedVertexHelper();
    // The helper still belongs to whoever used it last and is passed on as it is. An
    // OnPopulateMesh override must clear it first, as PopulateDefaultQuad does; the other branch
    // clears it so that no earlier element's vertices are drawn here.
    if (HasDrawableRect())
        PopulateMeshOf(this, helper);
    else
        helper->Clear();
    {
        BorrowedList<Component*> components;
        GetComponents<Component>(components.list);
        for (int32_t i = 0; i < components.list->get_Count(); ++i)
        {
            // Modifiers run in component order on the same helper, each seeing the edits of those
            // before it. They also run when the rect is not drawable, starting from an empty
            // helper.
            Component* component = components.list->get_Item(i);
            if (managed::IsInstanceOf(component, managed::ClassOf<IMeshModifier>()))
                IMeshModifier::ModifyMeshOf(component, helper);
        }
    }
    Mesh* mesh = GetWorkerMesh();
    // Filling has to follow the modifiers, because changes made to the helper after this point
    // would not reach the mesh.
    helper->FillMesh(mesh);
    GetCanvasRenderer()->SetMesh(mesh);
}

// Fills the worker mesh through the legacy hook, then lets modifiers change that mesh directly.
// Nothing may touch the shared mesh between filling it and the SetMesh call.
void Graphic::UpdateLegacyGeometry()
{
    Mesh* mesh = GetWorkerMesh();
    if (HasDrawableRect())
        managed::CallVirtual<&Graphic::OnPopulateLegacyMesh>(this, mesh);
    else
        mesh->Clear(true);
    {
        BorrowedList<Component*> components;
        GetComponents<Component>(components.list);
        for (int32_t i = 0; i < components.list->get_Count(); ++i)
        {
            Component* component = components.list->get_Item(i);
            if (managed::IsInstanceOf(component, managed::ClassOf<IMeshModifier>()))
                IMeshModifier::ModifyMeshOf(component, mesh);
        }
    }
    GetCanvasRenderer()->SetMesh(mesh);
}

// Bridges the legacy path to the current hook: it populates the helper through the virtual
// OnPopulateMesh and copies it into the mesh. A subclass that overrides only OnPopulateMesh
// therefore works on both paths.
void Graphic::OnPopulateLegacyMesh(Mesh* mesh)
{
    VertexHelper* helper = GetSharedVertexHelper();
    PopulateMeshOf(this, helper);
    helper->FillMesh(mesh);
}

void Graphic::OnPopulateMesh(VertexHelper* helper)
{
    PopulateDefaultQuad(helper);
}

void Graphic::PopulateDefaultQuad(VertexHelper* helper)
{
    // For a rect at (10, 20) sized 100 by 50 the corners are (10, 20), (10, 70), (110, 70) and
    // (110, 20), with texture coordinates running from 0 to 1 across each axis. The triangles
    // 0-1-2 and 2-3-0 share the diagonal and wind the same way, so the vertex order and the
    // indices must change together.
    Rect r = GetPixelSnappedRect();
    const float x0 = r.GetMinX();
    const float y0 = r.GetMinY();
    const float x1 = r.GetMinX() + r.GetWidth();
    const float y1 = r.GetMinY() + r.GetHeight();
    const Color32 color = Color32::FromColor(m_Color);
    helper->Clear();
    helper->AddVert({x0, y0, 0.0f}, color, {0.0f, 0.0f});
    helper->AddVert({x0, y1, 0.0f}, color, {0.0f, 1.0f});
    helper->AddVert({x1, y1, 0.0f}, color, {1.0f, 1.0f});
    helper->AddVert({x1, y0, 0.0f}, color, {1.0f, 0.0f});
    helper->AddTriangle(0, 1, 2);
    helper->AddTriangle(2, 3, 0);
}

// Walks from this object up through its parents and fails on the first canvas group or hit filter
// that rejects the point. If none objects, the hit stands. The element's own rectangle is not
// tested here; the raycaster does that beforehand.
bool Graphic::HitTest(Vector2 screenPoint, Camera* eventCamera)
{
    if (!get_isActiveAndEnabled())
        return false;
    BorrowedList<Component*> components;
    bool ignoreParentGroups = false;
    Transform* t = get_transform();
    while (t != nullptr)
    {
        t->GetComponents<Component>(components.list);
        bool continueUp = true;
        for (int32_t i = 0; i < components.list->get_Count(); ++i)
        {
            Component* component = components.list->get_Item(i);
            // The walk ends with the object of the first canvas that sorts on its own.
            if (managed::IsInstanceOf(component, managed::ClassOf<Canvas>())
                && static_cast<Canvas*>(component)->get_overrideSorting())
                continueUp = false;
            bool valid = true;
            if (managed::IsInstanceOf(component, managed::ClassOf<CanvasGroup>()))
            {
                // Once a group asks to ignore its parents, every later group is skipped, so the
                // flag never goes back to false. Hit filters higher up still count. With groups on
                // a child and its parent, the child's flag means only the child's group is asked.
                if (ignoreParentGroups)
                    continue;
                auto* group = static_cast<CanvasGroup*>(component);
                // The flag is read before the group's own verdict, but that verdict still applies:
                // a group that ignores its parents can itself reject the point.
                ignoreParentGroups = group->get_ignoreParentGroups();
                valid = group->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            else if (managed::IsInstanceOf(component, managed::ClassOf<HitFilter>()))
                valid = HitFilter::IsHitValidOf(component, screenPoint, eventCamera);
            else
                continue;
            if (!valid)
                return false;
        }
        t = continueUp ? t->get_parent() : nullptr;
    }
    return true;
}

// Returns the point unchanged unless a canvas is found and it is pixel perfect.
Vector2 Graphic::SnapPointToPixels(Vector2 point)
{
    Canvas* canvas = GetCanvas();
    if (Object::op_Implicit(canvas) && canvas->get_pixelPerfect())
        return RectTransformUtility::PixelAdjustPoint(point, get_transform(), canvas);
    return point;
}

// Supplies the rect for the default quad. Without a pixel-perfect canvas it is the plain local
// rect, the same one HasDrawableRect measures.
Rect Graphic::GetPixelSnappedRect()
{
    Canvas* canvas = GetCanvas();
    if (Object::op_Implicit(canvas) && canvas->get_pixelPerfect())
        return RectTransformUtility::PixelAdjustRect(GetRectTransform(), canvas);
    return GetRectTransform()->get_rect();
}

void Graphic::FadeToColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    // The cast selects the five-argument overload. Going through the virtual call means that
    // overriding that overload also changes this one and FadeToAlpha.
    managed::CallVirtual<static_cast<void (Graphic::*)(Color, float, bool, bool, bool)>(&Graphic::FadeToColor)>(
        this, target, duration, ignoreTimeScale, useAlpha, true);
}

// Fades the canvas renderer's colour, not m_Color, so a fade neither rebuilds vertices nor changes
// what GetColor returns. With no renderer, or with both channel switches off, nothing happens.
void Graphic::FadeToColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    CanvasRenderer* renderer = GetCanvasRenderer();
    if (!Object::op_Implicit(renderer) || (!useRGB && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    // All four channels are compared even if only some will fade. A white renderer at alpha 0.5
    // asked to fade only its alpha to 0.5 still starts a tween, because the target carries black.
    if (current.r == target.r && current.g == target.g && current.b == target.b && current.a == target.a)
        return;
    // The method lookup is done once and kept for all graphics; the callback below binds it to
    // this element's renderer.
    static const managed::Method* setColor
        = managed::ClassOf<CanvasRenderer>()->FindMethod("SetColor", 1, managed::kSearchInstanceOnly);
    ColourTweenRecord record {};
    record.duration = duration;
    record.startColor = current;
    record.targetColor = target;
    record.AddChangeCallback(Events::EventAction<Color>::Create(renderer, setColor));
    record.unscaledTime = ignoreTimeScale;
    // The case with both switches off has already returned, so the last branch means alpha alone.
    record.mode = useRGB && useAlpha ? ColourTweenMode::All
        : useRGB                     ? ColourTweenMode::ColourOnly
                                     : ColourTweenMode::AlphaOnly;
    m_ColorTweenRunner->StartTween(record);
}

void Graphic::FadeToAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // The black in the target is only filler: useRGB is false, so the tween runs in alpha-only
    // mode.
    managed::CallVirtual<static_cast<void (Graphic::*)(Color, float, bool, bool, bool)>(&Graphic::FadeToColor)>(
        this, Color {0.0f, 0.0f, 0.0f, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::OnEnable()
{
    // The canvas has to be found first, since the registry files the element under it. Marking
    // comes last and makes up for changes ignored while the element was inactive.
    FindCanvas();
    CanvasGraphicsRegistry::AddGraphic(m_Canvas, this);
    GetWhiteTexture();
    MarkAllDirtyOf(this);
}

// Undoes OnEnable: the element leaves the registry and the rebuild queue, and its renderer is
// emptied so the old mesh is no longer drawn. m_Canvas is kept.
void Graphic::OnDisable()
{
    CanvasGraphicsRegistry::RemoveGraphic(m_Canvas, this);
    CanvasRebuildQueue::Unregister(AsElement(this));
    CanvasRenderer* renderer = GetCanvasRenderer();
    if (Object::op_Implicit(renderer))
        renderer->Clear();
    // Calls the layout rebuild directly because MarkLayoutDirty drops requests from an inactive
    // component, and the surrounding layout still has to react.
    LayoutRebuildEntry::MarkForRebuild(GetRectTransform());
}

void Graphic::OnRectTransformDimensionsChange()
{
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    // The quad is built from the rect, so a new size always needs new vertices, even during a
    // layout pass.
    MarkVerticesDirtyOf(this);
    // The layout passes resize rects themselves: they need no second layout.
    if (!CanvasRebuildQueue::IsRebuildingLayout())
        MarkLayoutDirtyOf(this);
}

void Graphic::OnBeforeTransformParentChanged()
{
    // This runs while m_Canvas still names the old canvas, which is the key needed for removal.
    // OnTransformParentChanged clears it afterwards and files the element under the new one.
    CanvasGraphicsRegistry::RemoveGraphic(m_Canvas, this);
    LayoutRebuildEntry::MarkForRebuild(GetRectTransform());
}

void Graphic::OnTransformParentChanged()
{
    // Cleared first because FindCanvas keeps the previous value if the new parents hold only
    // disabled canvases.
    m_Canvas = nullptr;
    if (!IsActiveComponent(this))
        return;
    FindCanvas();
    CanvasGraphicsRegistry::AddGraphic(m_Canvas, this);
    MarkAllDirtyOf(this);
}

void Graphic::OnDidApplyAnimationProperties()
{
    // The hook does not say which properties were written, so all three kinds are marked.
    MarkAllDirtyOf(this);
}

// Searches again and touches the registry only if the canvas really changed. For an inactive
// element the new canvas stays null, so it is removed from the old entry and not added anywhere;
// OnEnable adds it later.
void Graphic::OnCanvasHierarchyChanged()
{
    Canvas* old = m_Canvas;
    m_Canvas = nullptr;
    if (IsActiveComponent(this))
        FindCanvas();
    if (!Object::SameEngineObject(old, m_Canvas))
    {
        CanvasGraphicsRegistry::RemoveGraphic(old, this);
        if (IsActiveComponent(this))
            CanvasGraphicsRegistry::AddGraphic(m_Canvas, this);
    }
}

// The methods are not virtual in C++, so a plain call would bind to Graphic's own version and miss
// overrides. This wrapper and those after it dispatch through the script runtime instead.
void Graphic::MarkAllDirtyOf(Graphic* graphic)
{
    managed::CallVirtual<&Graphic::MarkAllDirty>(graphic);
}

void Graphic::MarkLayoutDirtyOf(Graphic* graphic)
{
    managed::CallVirtual<&Graphic::MarkLayoutDirty>(graphic);
}

void Graphic::MarkVerticesDirtyOf(Graphic* graphic)
{
    managed::CallVirtual<&Graphic::MarkVerticesDirty>(graphic);
}

void Graphic::MarkMaterialDirtyOf(Graphic* graphic)
{
    managed::CallVirtual<&Graphic::MarkMaterialDirty>(graphic);
}

Material* Graphic::MaterialOf(Graphic* graphic)
{
    return managed::CallVirtual<&Graphic::GetMaterial>(graphic);
}

Texture* Graphic::MainTextureOf(Graphic* graphic)
{
    return managed::CallVirtual<&Graphic::GetMainTexture>(graphic);
}

// Both geometry paths come through here, which is what lets a subclass replace the default quad.
void Graphic::PopulateMeshOf(Graphic* graphic, VertexHelper* helper)
{
    managed::CallVirtual<&Graphic::OnPopulateMesh>(graphic, helper);
}

bool Graphic::HitTestOf(Graphic* graphic, Vector2 screenPoint, Camera* eventCamera)
{
    return managed::CallVirtual<&Graphic::HitTest>(graphic, screenPoint, eventCamera);
}

RADIR_MANAGED_CLASS(Graphic, ComponentBase, kWidgetsNamespace, "Graphic")
{
    builder.AddAttribute<RequiredComponentsAttribute>(&MakeRequiredComponents<RectTransform, CanvasRenderer>);
    builder.Abstract();
    // This makes the AsElement cast meaningful: the rebuild queue receives the element as a
    // CanvasElement.
    builder.AddInterface<CanvasElement>();
    // The former name lets data saved under m_Mat still load into this field.
    RADIR_FIELD(m_Material).Family().Attribute<SerializeField>().FormerlySerializedAs("m_Mat");
    RADIR_FIELD(m_Color).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_RaycastTarget).Private().Attribute<SerializeField>();
    // References, dirty flags and callbacks are runtime state: they are looked up again on demand
    // or set by OnEnable, so saving them would serve nothing.
    RADIR_FIELD(m_RectTransform).Private().NotSerialized();
    RADIR_FIELD(m_CanvasRenderer).Private().NotSerialized();
    RADIR_FIELD(m_Canvas).Private().NotSerialized();
    RADIR_FIELD(m_VertsDirty).Private().NotSerialized();
    RADIR_FIELD(m_MaterialDirty).Private().NotSerialized();
    RADIR_FIELD(m_OnDirtyLayoutCallback).Family().NotSerialized();
    RADIR_FIELD(m_OnDirtyVertsCallback).Family().NotSerialized();
    RADIR_FIELD(m_OnDirtyMaterialCallback).Family().NotSerialized();
    RADIR_FIELD(m_ColorTweenRunner).Private().NotSerialized();
    RADIR_FIELD(m_UseLegacyMesh).Private().NotSerialized();
    RADIR_STATIC_FIELD(s_DefaultUI).Family();
    RADIR_STATIC_FIELD(s_WhiteTexture).Family();
    RADIR_STATIC_FIELD(s_Mesh).Private();
    RADIR_STATIC_FIELD(s_VertexHelper).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(GetColor);
    RADIR_METHOD(SetColor);
    RADIR_METHOD(get_raycastTarget);
    RADIR_METHOD(set_raycastTarget);
    RADIR_METHOD(get_useLegacyMesh).Family();
    RADIR_METHOD(set_useLegacyMesh).Family();
    RADIR_METHOD(GetRectTransform);
    RADIR_METHOD(GetCanvasRenderer);
    RADIR_METHOD(GetCanvas);
    RADIR_METHOD(GetDepth);
    RADIR_METHOD(GetWorkerMesh).Family();
    RADIR_METHOD(GetSharedVertexHelper).Family();
    RADIR_METHOD(GetWhiteTexture).Family();
    RADIR_METHOD(AddLayoutDirtyListener);
    RADIR_METHOD(RemoveLayoutDirtyListener);
    RADIR_METHOD(AddVerticesDirtyListener);
    RADIR_METHOD(RemoveVerticesDirtyListener);
    RADIR_METHOD(AddMaterialDirtyListener);
    RADIR_METHOD(RemoveMaterialDirtyListener);
    // Methods reached through CallVirtual are registered as virtual here; keep the two in step
    // when adding or changing one.
    RADIR_METHOD(MarkAllDirty).Virtual();
    RADIR_METHOD(MarkLayoutDirty).Virtual();
    RADIR_METHOD(MarkVerticesDirty).Virtual();
    RADIR_METHOD(MarkMaterialDirty).Virtual();
    RADIR_METHOD(GetDefaultMaterial).Virtual();
    RADIR_METHOD(GetMaterial).Virtual();
    RADIR_METHOD(SetMaterial).Virtual();
    RADIR_METHOD(GetRenderMaterial).Virtual();
    RADIR_METHOD(GetMainTexture).Virtual();
    RADIR_METHOD(Rebuild).Virtual();
    RADIR_METHOD(LayoutComplete).Virtual();
    RADIR_METHOD(GraphicUpdateComplete).Virtual();
    RADIR_METHOD(UpdateMaterial).Family().Virtual();
    RADIR_METHOD(UpdateGeometry).Family().Virtual();
    RADIR_METHOD(OnFillVertexBuffer).Family().Virtual().Obsolete<&Graphic::kFillVertexBufferObsolete, true>();
    RADIR_METHOD(OnPopulateLegacyMesh).Family().Virtual().Obsolete<&Graphic::kPopulateLegacyMeshObsolete>();
    RADIR_METHOD(OnPopulateMesh).Family().Virtual();
    RADIR_METHOD(SetNativeSize).Virtual();
    RADIR_METHOD(HitTest).Virtual();
    // Both overloads share one script name, so each needs a cast to tell the registration which
    // signature is meant.
    RADIR_METHOD_AS("FadeToColor", static_cast<void (Graphic::*)(Color, float, bool, bool)>(&Graphic::FadeToColor))
        .Virtual();
    RADIR_METHOD_AS(
        "FadeToColor", static_cast<void (Graphic::*)(Color, float, bool, bool, bool)>(&Graphic::FadeToColor))
        .Virtual();
    RADIR_METHOD(FadeToAlpha).Virtual();
    RADIR_METHOD(IsDestroyed).Virtual();
    RADIR_METHOD(GetTransform).Virtual();
    RADIR_METHOD(SnapPointToPixels);
    RADIR_METHOD(GetPixelSnappedRect);
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Override();
    RADIR_METHOD(OnBeforeTransformParentChanged).Family().Override();
    RADIR_METHOD(OnTransformParentChanged).Family().Override();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
    RADIR_METHOD(OnCanvasHierarchyChanged).Family().Override();
}
} // namespace RadirEngine::UI
