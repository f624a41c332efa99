/*
 * Creates images and masks that share one stencil-ready material, and reads back the stencil state
 * their renderers were given. The base material is made on first need and reused, so a test can
 * recognise an unmasked graphic by pointer comparison with it. Native materials are remembered by
 * instance ID and destroyed last, after the stencil cache, the scene and the delayed calls are
 * done with.
 */
#include "ScriptApi/Widgets/Tests/MaskTestSupport.h"

#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Masking/StencilMaterials.h"

namespace WidgetsTests
{
namespace
{
const char* const kStencilProperties[]
    = {"_StencilRef", "_StencilOp", "_StencilCompare", "_StencilReadMask", "_StencilWriteMask", "_ColourMask"};

// The name is resolved to a property ID on each call, and the float that is read is cut to an int
// for exact comparison.
int Property(Radir::Material* material, const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return int(material->GetFloat(id));
}
} // namespace

void MaskTest::TearDown()
{
    // The order matters: the cached stencil materials are released while their base still exists,
    // then the scene goes, then the calls it may have delayed run, and the base materials follow.
    RadirEngine::UI::StencilMaterials::ReleaseAll();
    GraphicTest::TearDown();
    ScriptApiTests::RunDelayedCalls();
    for (int32_t id : m_Materials)
        if (::Object* made = Object::IDToPointer(id))
            DestroyObjectWithChecks(made, true);
    m_Materials.clear();
    m_Base = nullptr;
}

RadirEngine::Material* MaskTest::NewStencilReady(const char* name)
{
    Radir::Material* native = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
    native->SetName(name);
    m_Materials.push_back(native->GetInstanceID());
    auto* script = static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
    // Each property is written explicitly, so a later reading other than 0 comes from the masking
    // code.
    for (const char* property : kStencilProperties)
        script->SetIntByName(managed::String::NewFromUTF8(property), 0);
    return script;
}

RadirEngine::UI::Image* MaskTest::NewMasked(const char* name, Radir::GameObject& parent, float width, float height)
{
    if (m_Base == nullptr)
        m_Base = NewStencilReady();
    auto* image = NewGraphic<RadirEngine::UI::Image>(name, parent, width, height);
    image->SetMaterial(m_Base);
    return image;
}

RadirEngine::UI::Mask* MaskTest::NewMask(const char* name, Radir::GameObject& parent, float width, float height)
{
    // The image comes first because the mask works through the graphic on its own object.
    RadirEngine::UI::Image* image = NewMasked(name, parent, width, height);
    return Add<RadirEngine::UI::Mask>(ObjectOf(image));
}

Radir::GameObject& MaskTest::ObjectOf(RadirEngine::UI::Graphic* graphic)
{
    return *static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(graphic->get_gameObject()));
}

MaskTest::Stencil MaskTest::StencilOf(Radir::Material* material)
{
    // No stencil expected by a test is negative, so a missing material shows up as a failed
    // comparison instead of a null access.
    if (material == nullptr)
        return {-1, -1, -1, -1, -1, -1};
    // The values must follow the field order of Stencil, as they are matched by position.
    return {Property(material, "_StencilRef"), Property(material, "_StencilOp"), Property(material, "_StencilCompare"),
        Property(material, "_StencilReadMask"), Property(material, "_StencilWriteMask"),
        Property(material, "_ColourMask")};
}

MaskTest::Stencil MaskTest::StencilOf(RadirEngine::Material* material)
{
    return StencilOf(Object::DynamicCast<Radir::Material>(ScriptingObjectGetCachedPtr(material)));
}

Radir::Material* MaskTest::DrawnMaterial(RadirEngine::UI::Graphic* graphic)
{
    auto* renderer = static_cast<UI::CanvasRenderer*>(ScriptingObjectGetCachedPtr(graphic->GetCanvasRenderer()));
    // The renderer stores an ID, so the result is null when the slot names no live material.
    return Object::DynamicCast<Radir::Material>(Object::IDToPointer(renderer->GetMaterialID(0)));
}

Radir::Material* MaskTest::PopMaterial(RadirEngine::UI::Graphic* graphic)
{
    auto* renderer = static_cast<UI::CanvasRenderer*>(ScriptingObjectGetCachedPtr(graphic->GetCanvasRenderer()));
    return Object::DynamicCast<Radir::Material>(Object::IDToPointer(renderer->GetPopMaterialID(0)));
}
} // namespace WidgetsTests
