/*
 * Checks that script materials, sprite renderers and sprites act on their native counterparts. A
 * test usually calls the script side and reads the result from the native object, or the other way
 * round, going between the two through the managed wrapper and its cached pointer. Native objects
 * made along the way are noted by instance id, and the fixture destroys those that are still there
 * at the end. Refused input is checked by the class and message of the managed exception.
 */
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/MaterialBindingCalls.h"
#include "Runtime/MeshRendering/RendererBindingCalls.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/Objects.h"

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace MaterialRendererScriptCases
{
using ScriptApiTests::CatchManaged;

managed::String* PropertyText(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Gives the native id of a name, so that a value set from script by name can be read natively by
// id.
int32_t PropertyID(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

// Registers the material and renderer calls and cleans up after the tests. A test that makes a
// native object adds its id to m_Made.
class MaterialRendererScripts : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        RegisterMaterialBindingCalls();
        RegisterRendererBindingCalls();
    }
    void TearDown() override
    {
        // Works with ids and not pointers, because a test may have destroyed an object itself. The
        // lookup then gives null and the entry is skipped, where a stored pointer would dangle.
        for (InstanceID id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectWithChecks(object, false); // a game object with its components
        // Runs after the loop, so the objects are destroyed while the base fixture's environment
        // still stands.
        BindingTest::TearDown();
    }

    // Makes a native material first and returns its script wrapper. The name "Glass" matters: the
    // copy tests look for it.
    RadirEngine::Material* NewMaterial()
    {
        Radir::Material* native = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        native->SetName("Glass");
        // Noted at once, so the material is destroyed even if the test stops early at an
        // assertion.
        m_Made.push_back(native->GetInstanceID());
        return static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
    }
    // Goes from the script object to the native one. The checked cast gives null if the object is
    // of another class.
    static Radir::Material* Native(RadirEngine::Material* script)
    {
        return Object::DynamicCast<Radir::Material>(ScriptingObjectGetCachedPtr(script));
    }

    // Instance ids of the native objects to destroy in TearDown. An id may be stale by then.
    std::vector<InstanceID> m_Made;
};

TEST_F(MaterialRendererScripts, MaterialPropertiesAndKeywordsReachTheMaterial)
{
    RadirEngine::Material* script = NewMaterial();
    script->SetFloatByName(PropertyText("_Glow"), 2.0f);
    EXPECT_TRUE(script->HasPropertyByName(PropertyText("_Glow"))) << "an undeclared name reaches the runtime sheet";
    // The counterpart to the check above: a name that was not set is not reported as present.
    EXPECT_FALSE(script->HasPropertyByName(PropertyText("_Dim")));
    EXPECT_FLOAT_EQ(Native(script)->GetFloat(PropertyID("_Glow")), 2.0f);

    // Read back under "_Color", the property this setter writes. Green and blue have different
    // values, so swapped channels would show.
    script->SetColorProperty(RadirEngine::Color {1.0f, 0.5f, 0.25f, 1.0f});
    const RadirEngine::Color color = script->GetColorByName(PropertyText("_Color"));
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.b, 0.25f);
    EXPECT_EQ(script->GetMainTexture(), nullptr);

    // Enabled as B, then A, yet listed as "A B": the keyword string is sorted and does not follow
    // the order of the calls.
    script->EnableKeyword(PropertyText("B"));
    script->EnableKeyword(PropertyText("A"));
    EXPECT_EQ(Native(script)->GetShaderKeywords(), "A B");
    script->DisableKeyword(PropertyText("B"));
    EXPECT_EQ(Native(script)->GetShaderKeywords(), "A");
}

// The copy must be a native object of its own that takes over name and keywords. A null source
// raises.
TEST_F(MaterialRendererScripts, TheCopyConstructorCopiesAndRefusesNone)
{
    RadirEngine::Material* source = NewMaterial();
    source->EnableKeyword(PropertyText("GLOW"));
    auto* copy = managed::New<RadirEngine::Material>();
    copy->ConstructCopy(source);
    Radir::Material* native = Native(copy);
    ASSERT_NE(native, nullptr);
    // This material does not come from NewMaterial, so its id has to be added by hand.
    m_Made.push_back(native->GetInstanceID());
    // Two different natives, so this is a real copy and not a second wrapper around the source.
    EXPECT_NE(native, Native(source));
    EXPECT_EQ(native->GetName(), std::string("Glass"));
    EXPECT_EQ(native->GetShaderKeywords(), "GLOW");

    auto* orphan = managed::New<RadirEngine::Material>();
    EXPECT_EQ(CatchManaged([&] { orphan->ConstructCopy(nullptr); }).className, "System.NullReferenceException");
}
TEST_F(MaterialRendererScripts, RenderersShareOrInstanceTheirMaterialAndSort)
{
    // The component names form a list that ends with nullptr.
    Radir::GameObject* hero = CreateGameObject("Hero", "SpriteRenderer", nullptr);
    ASSERT_NE(hero, nullptr);
    // Noting the game object is enough, as its components go with it.
    m_Made.push_back(hero->GetInstanceID());
    auto* renderer = static_cast<Renderer*>(hero->GetComponentByClass(Renderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    auto* script = static_cast<RadirEngine::SpriteRenderer*>(GetManagedWrapper(renderer));

    EXPECT_TRUE(script->get_enabled());
    EXPECT_EQ(script->get_sharedMaterial(), nullptr) << "one empty slot";
    // A negative order must keep its sign on the way through both layers.
    script->set_sortingOrder(-5);
    EXPECT_EQ(script->get_sortingOrder(), -5);
    EXPECT_EQ(renderer->GetSortingOrder(), -5);
    script->set_sortingLayerName(PropertyText("Nowhere"));
    EXPECT_EQ(script->get_sortingLayerID(), 0) << "an unknown layer name is the default layer";
    // The script enum's TwoSided arrives as the native value 2.
    script->set_shadowCastingMode(RadirEngine::ShadowCastingMode::TwoSided);
    script->set_receiveShadows(false);
    EXPECT_EQ(renderer->GetShadowCastingMode(), 2);
    EXPECT_FALSE(renderer->GetReceiveShadows());

    RadirEngine::Material* shared = NewMaterial();
    script->set_sharedMaterial(shared);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    // The same wrapper comes back, so setting a shared material makes no copy.
    EXPECT_EQ(script->get_sharedMaterial(), shared);

    // Asking for the material makes the renderer's own copy and puts it in the slot.
    RadirEngine::Material* own = script->get_material();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, shared);
    // The copy was made by the renderer, so the test notes its id itself. The shared original is
    // already on the list.
    m_Made.push_back(Native(own)->GetInstanceID());
    EXPECT_EQ(std::string(Native(own)->GetName()), "Glass (Instance)");
    // After the copy, the shared getter returns it too: the slot no longer refers to the original
    // material.
    EXPECT_EQ(script->get_sharedMaterial(), own);
    EXPECT_EQ(script->get_material(), own) << "asked again, the same copy";

    // The slot takes null again, which reads back as no material.
    script->set_sharedMaterial(nullptr);
    EXPECT_EQ(script->get_sharedMaterial(), nullptr);
}

TEST_F(MaterialRendererScripts, SpritesAreCutFromTexturesThatHoldTheirRectangle)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(64, 32, RadirEngine::TextureFormat::RGBA32, false);
    m_Made.push_back(ScriptingObjectGetCachedPtr(texture)->GetInstanceID());

    // The rectangle touches the texture's edge exactly: 16 + 48 = 64 and 0 + 32 = 32. That still
    // counts as inside.
    RadirEngine::Sprite* sprite = RadirEngine::Sprite::CreateWithPixelsPerUnit(
        texture, RadirEngine::Rect {16, 0, 48, 32}, RadirEngine::Vector2 {0.5f, 0.5f}, 32.0f);
    ASSERT_NE(sprite, nullptr);
    auto* native = Object::DynamicCast<Sprite>(ScriptingObjectGetCachedPtr(sprite));
    ASSERT_NE(native, nullptr);
    m_Made.push_back(native->GetInstanceID());
    EXPECT_FLOAT_EQ(native->GetRect().x, 16.0f);
    EXPECT_FLOAT_EQ(native->GetRect().width, 48.0f);
    EXPECT_FLOAT_EQ(native->GetPixelsToUnits(), 32.0f);

    // Now 16 + 64 = 80 goes past the width of 64, and the call raises instead of cutting the
    // rectangle down.
    const auto raised = CatchManaged([&] {
        RadirEngine::Sprite::CreateDefault(texture, RadirEngine::Rect {16, 0, 64, 32}, RadirEngine::Vector2 {});
    });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "Could not create sprite (16.000000, 0.000000, 64.000000, 32.000000) from a 64x32 texture.");
    // A missing texture is treated differently from a bad rectangle: the result is null and the
    // call returns normally.
    EXPECT_EQ(
        RadirEngine::Sprite::CreateDefault(nullptr, RadirEngine::Rect {0, 0, 1, 1}, RadirEngine::Vector2 {}), nullptr)
        << "no texture, no sprite";
}

// Outline tracing reads the texture inside the rectangle: a negative corner would read before it.
TEST_F(MaterialRendererScripts, SpriteRectanglesWithNegativeCornersAreRefused)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(64, 64, RadirEngine::TextureFormat::RGBA32, false);
    m_Made.push_back(ScriptingObjectGetCachedPtr(texture)->GetInstanceID());
    // Taken after the texture exists, so a sprite left behind by a refused call would be the
    // difference.
    const size_t before = Object::GetInstanceIDMap()->size();
    // One negative x and one negative y. The far edges, -8 + 40 = 32 and -1 + 40 = 39, lie inside
    // the 64x64 texture, so the negative corner alone is the reason for the refusal.
    for (const RadirEngine::Rect rect : {RadirEngine::Rect {-8, 0, 40, 40}, RadirEngine::Rect {0, -1, 40, 40}})
    {
        const auto raised = CatchManaged(
            [&] { RadirEngine::Sprite::CreateWithExtrude(texture, rect, RadirEngine::Vector2 {}, 100.0f, 1); });
        EXPECT_EQ(raised.className, "System.ArgumentException");
        // The rectangle's numbers differ between the two rounds, so just the common end of the
        // message is compared.
        EXPECT_NE(raised.message.find("from a 64x64 texture."), std::string::npos) << raised.message;
    }
    EXPECT_EQ(Object::GetInstanceIDMap()->size(), before) << "no sprite was made";
}

TEST_F(MaterialRendererScripts, SpriteGettersAndDataUtilityReadTheNativeSprite)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(100, 50, RadirEngine::TextureFormat::RGBA32, false);
    m_Made.push_back(ScriptingObjectGetCachedPtr(texture)->GetInstanceID());
    // The border's four numbers all differ, so the checks below can tell which one went where.
    RadirEngine::Sprite* sprite
        = RadirEngine::Sprite::Create(texture, RadirEngine::Rect {0, 0, 100, 50}, RadirEngine::Vector2 {0.5f, 0.5f},
            100.0f, 0, RadirEngine::SpriteMeshType::FullRect, RadirEngine::Vector4 {4, 3, 2, 1});
    ASSERT_NE(sprite, nullptr);
    auto* native = Object::DynamicCast<Sprite>(ScriptingObjectGetCachedPtr(sprite));
    m_Made.push_back(native->GetInstanceID());

    EXPECT_FLOAT_EQ(sprite->get_pixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(sprite->get_rect().m_Width, 100.0f);
    EXPECT_EQ(sprite->get_texture(), texture);
    EXPECT_FLOAT_EQ(sprite->get_border().x, 4.0f);
    EXPECT_FLOAT_EQ(sprite->get_textureRect().m_Height, 50.0f);
    // The smallest size is the sum of opposite borders: x is 4 + 2 = 6 and y is 3 + 1 = 4.
    const RadirEngine::Vector2 minSize = RadirEngine::Sprites::DataUtility::GetMinSize(sprite);
    EXPECT_FLOAT_EQ(minSize.x, 6.0f);
    EXPECT_FLOAT_EQ(minSize.y, 4.0f);
    // The UVs and the padding are compared with the native sprite's own values, so this checks the
    // passing on and not the numbers themselves.
    const RadirEngine::Vector4 outer = RadirEngine::Sprites::DataUtility::GetOuterUV(sprite);
    EXPECT_EQ(outer.z, native->GetOuterUVs().z);
    EXPECT_EQ(RadirEngine::Sprites::DataUtility::GetInnerUV(sprite).x, native->GetInnerUVs().x);
    EXPECT_EQ(RadirEngine::Sprites::DataUtility::GetPadding(sprite).w, native->GetPadding().w);

    // Packed tightly into an atlas (flags 1): no rectangle of its own.
    native->GetRenderData().settingsRaw = (native->GetRenderData().settingsRaw & ~3u) | 1u;
    // The same getter gave a height of 50 above; it raises now because the packing bits changed.
    const auto raised = CatchManaged([&] { sprite->get_textureRect(); });
    EXPECT_EQ(raised.className, "RadirEngine.RadirException");
    EXPECT_EQ(raised.message, "Sprite is not rectangle-packed. TextureRect is invalid.");

    // The native sprite goes while its script wrapper lives on. Its id stays in m_Made, where
    // TearDown finds no object for it.
    DestroyObjectNow(native);
    const auto destroyed = CatchManaged([&] { RadirEngine::Sprites::DataUtility::GetMinSize(sprite); });
    EXPECT_EQ(destroyed.className, "System.NullReferenceException");
    EXPECT_EQ(destroyed.message, "");
}

TEST_F(MaterialRendererScripts, MaterialIdFormsAndTheirNameOverloads)
{
    RadirEngine::Material* script = NewMaterial();
    // An int property is stored as a float, so 3 reads back as 3.0.
    script->SetIntByName(PropertyText("_Stencil"), 3);
    EXPECT_EQ(Native(script)->GetFloat(PropertyID("_Stencil")), 3.0f);

    // Written as a vector and read as a colour under the same id: both use one entry, with x as
    // red and w as alpha.
    script->SetVectorById(PropertyID("_Tint"), RadirEngine::Vector4 {0.1f, 0.2f, 0.3f, 0.4f});
    const RadirEngine::Color tint = script->GetColorById(PropertyID("_Tint"));
    EXPECT_FLOAT_EQ(tint.r, 0.1f);
    EXPECT_FLOAT_EQ(tint.a, 0.4f);

    // A texture property the material lacks reads as scale 1 and offset 0, which leaves texture
    // coordinates unchanged.
    const RadirEngine::Vector2 scale = script->GetTextureScale(PropertyText("_Missing"));
    const RadirEngine::Vector2 offset = script->GetTextureOffset(PropertyText("_Missing"));
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_FALSE(script->HasProperty(-1));

    // A null name is no property: it reads the default and interns no name.
    const size_t names = FastPropertyName::GetUserNameCount();
    const RadirEngine::Vector2 unnamed = script->GetTextureScale(nullptr);
    EXPECT_EQ(unnamed.x, 1.0f);
    EXPECT_EQ(unnamed.y, 1.0f);
    EXPECT_EQ(FastPropertyName::GetUserNameCount(), names);
}

// Covers two limits: a sorting order too large for 16 signed bits, and a shared material set on a
// renderer with several slots or none.
TEST_F(MaterialRendererScripts, SortingOrdersWrapToSixteenBitsAndSharedMaterialsKeepTheirSlots)
{
    Radir::GameObject* hero = CreateGameObject("Hero", "SpriteRenderer", nullptr);
    ASSERT_NE(hero, nullptr);
    m_Made.push_back(hero->GetInstanceID());
    auto* renderer = static_cast<Renderer*>(hero->GetComponentByClass(Renderer::kClassID));
    auto* script = static_cast<RadirEngine::SpriteRenderer*>(GetManagedWrapper(renderer));
    // 40000 is above 32767, the largest signed 16-bit value, so it wraps: 40000 - 65536 = -25536.
    script->set_sortingOrder(40000);
    EXPECT_EQ(script->get_sortingOrder(), -25536);

    // With three slots, setting the shared material fills slot 0 and leaves the count at three.
    renderer->SetMaterialCount(3);
    RadirEngine::Material* shared = NewMaterial();
    script->set_sharedMaterial(shared);
    EXPECT_EQ(renderer->GetMaterialCount(), 3);
    EXPECT_EQ(renderer->GetMaterialInstanceID(0), Native(shared)->GetInstanceID());
    // With no slot at all, the setter makes one, so the material is not dropped.
    renderer->SetMaterialCount(0);
    script->set_sharedMaterial(shared);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
}
} // namespace MaterialRendererScriptCases
