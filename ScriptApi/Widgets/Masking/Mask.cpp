/*
 * Clips child graphics to this object's graphic through the stencil buffer. ModifyRenderMaterial
 * replaces the graphic's material with one that writes this mask's stencil bit, and gives the
 * renderer a pop material that removes it again. Both materials come from StencilMaterials and are
 * held until replaced or until OnDisable releases them. Enabling, disabling and toggling the
 * visible graphic mark the material dirty so that it is worked out anew.
 */
#include "ScriptApi/Widgets/Masking/Mask.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Masking/MaskHelpers.h"
#include "ScriptApi/Widgets/Masking/StencilMaterials.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// kZero and kReplace fill the operation slot of a stencil request, kEqual and kAlways its
// comparison slot.
constexpr int32_t kZero = 1;
constexpr int32_t kReplace = 2;
constexpr int32_t kEqual = 3;
constexpr int32_t kAlways = 8;

// Keeps the new material and gives the one it replaces back to the cache.
void Swap(Material*& held, Material* fresh)
{
    // The new material was requested before this call began, so the old one is given up only once
    // its replacement is held.
    StencilMaterials::Release(held);
    held = fresh;
}
} // namespace

void Mask::Construct()
{
    m_ShowMaskGraphic = true;
    ComponentBase::Construct();
}

RectTransform* Mask::GetRectTransform()
{
    // Looked up until a component is found, then reused.
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

Graphic* Mask::GetGraphic()
{
    if (m_Graphic == nullptr)
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void Mask::SetShowGraphic(bool value)
{
    if (value == m_ShowMaskGraphic)
        return;
    m_ShowMaskGraphic = value;
    // Visibility lives in the colour mask of the stencil material, so the material has to be
    // rebuilt for the change to show.
    if (Object::op_Implicit(GetGraphic()))
        Graphic::MarkMaterialDirtyOf(GetGraphic());
}

bool Mask::MaskEnabled()
{
    // Raises on every call, which is why no value is returned.
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), kMaskEnabledRetiredMessage);
}

bool Mask::IsHitValid(Vector2 screenPoint, Camera* eventCamera)
{
    // A mask that is not active and enabled blocks no hits; otherwise only points inside its
    // rectangle pass.
    if (!get_isActiveAndEnabled())
        return true;
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera);
}

Material* Mask::ModifyRenderMaterial(Material* baseMaterial)
{
    Graphic* graphic = GetGraphic();
    // Returns before any stencil material is requested, so an inactive mask leaves the graphic's
    // material as it was.
    if (!Object::op_Implicit(graphic) || !IsActiveComponent(this))
        return baseMaterial;
    const int32_t depth
        = MaskHelpers::GetStencilDepth(get_transform(), MaskHelpers::FindRootSortOverrideCanvas(get_transform()));
    // Depth 0 is the outermost mask and each level uses the stencil bit `1 << depth`, so nesting
    // is limited by the bits available.
    if (depth >= kMaxDepth)
    {
        ScriptLog::Error(managed::String::NewFromUTF8("More than 8 masks are nested here: this mask draws unmasked."),
            get_gameObject());
        return baseMaterial;
    }
    // 15 writes all four colour channels; 0 hides the graphic while its stencil write still takes
    // place.
    const int32_t colourMask = m_ShowMaskGraphic ? 15 : 0;
    Material* material
        = depth == 0 ? ModifyOutermost(baseMaterial, colourMask) : ModifyNested(baseMaterial, depth, colourMask);
    CanvasRenderer* renderer = graphic->RequireCanvasRenderer();
    renderer->set_popMaterialCount(1);
    // The call above has just replaced m_UnmaskMaterial and released the previous one, so the
    // renderer must be given the new one here.
    renderer->SetPopMaterial(m_UnmaskMaterial, 0);
    return material;
}

Material* Mask::ModifyOutermost(Material* baseMaterial, int32_t colourMask)
{
    // With no outer mask there is nothing to test: 1 is written wherever the graphic draws, and
    // the pop material sets the same area back to 0 without writing colour.
    Swap(m_MaskMaterial, StencilMaterials::Request(baseMaterial, 1, kReplace, kAlways, colourMask));
    Swap(m_UnmaskMaterial, StencilMaterials::Request(baseMaterial, 1, kZero, kAlways, 0));
    return m_MaskMaterial;
}

// Draws only where every outer bit is set and adds its own; the pop pass puts the outer bits back.
Material* Mask::ModifyNested(Material* baseMaterial, int32_t depth, int32_t colourMask)
{
    // At depth 2, bit is 4, below is 3 and all is 7. The mask pass compares only the bits in 3 and
    // writes 7 where both are set; the pop pass makes the same test and writes 3, which clears bit
    // 4 alone.
    const int32_t bit = 1 << depth;
    const int32_t below = bit - 1;
    const int32_t all = bit | below;
    Swap(m_MaskMaterial, StencilMaterials::Request(baseMaterial, all, kReplace, kEqual, colourMask, below, all));
    GetGraphic()->RequireCanvasRenderer()->set_hasPopInstruction(true);
    Swap(m_UnmaskMaterial, StencilMaterials::Request(baseMaterial, below, kReplace, kEqual, 0, below, all));
    return m_MaskMaterial;
}

void Mask::OnEnable()
{
    Graphic* graphic = GetGraphic();
    if (Object::op_Implicit(graphic))
    {
        graphic->RequireCanvasRenderer()->set_hasPopInstruction(true);
        Graphic::MarkMaterialDirtyOf(graphic);
    }
    // Sent even without a graphic. Stencil depth depends on the masks above an object, so masking
    // below this one may need recalculating.
    MaskHelpers::NotifyStencilStateChanged(this);
}

void Mask::OnDisable()
{
    Graphic* graphic = GetGraphic();
    if (Object::op_Implicit(graphic))
    {
        // The next rebuild finds the mask inactive and gets the base material back from
        // ModifyRenderMaterial.
        Graphic::MarkMaterialDirtyOf(graphic);
        graphic->RequireCanvasRenderer()->set_hasPopInstruction(false);
        // The renderer's pop material is dropped before the materials are released below.
        graphic->RequireCanvasRenderer()->set_popMaterialCount(0);
    }
    StencilMaterials::Release(m_MaskMaterial);
    // Set to null so that the next Swap after enabling does not release the same material twice.
    m_MaskMaterial = nullptr;
    StencilMaterials::Release(m_UnmaskMaterial);
    m_UnmaskMaterial = nullptr;
    MaskHelpers::NotifyStencilStateChanged(this);
}

RADIR_MANAGED_CLASS(Mask, ComponentBase, kWidgetsNamespace, "Mask")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Mask">);
    builder.AddInterface<RenderMaterialModifier>();
    builder.AddInterface<HitFilter>();
    RADIR_FIELD(m_RectTransform).Private().NotSerialized();
    // Data saved under the former field name still loads into this field.
    RADIR_FIELD(m_ShowMaskGraphic).Private().Attribute<SerializeField>().FormerlySerializedAs("m_ShowGraphic");
    RADIR_FIELD(m_Graphic).Private().NotSerialized();
    RADIR_FIELD(m_MaskMaterial).Private().NotSerialized();
    RADIR_FIELD(m_UnmaskMaterial).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetRectTransform);
    RADIR_METHOD(GetGraphic);
    RADIR_METHOD(GetShowGraphic);
    RADIR_METHOD(SetShowGraphic);
    RADIR_METHOD(MaskEnabled);
    RADIR_METHOD(OnSiblingGraphicEnabledDisabled);
    RADIR_METHOD(ModifyRenderMaterial).Virtual();
    RADIR_METHOD(IsHitValid).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
}
} // namespace RadirEngine::UI
