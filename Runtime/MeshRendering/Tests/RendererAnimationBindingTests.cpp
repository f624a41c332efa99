#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/RendererAnimationBinding.h"
#include "Runtime/MeshRendering/RendererMaterialAnimationBinding.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <vector>

namespace
{
// Keeps every custom binding registered with it.
class ListingAnimationModule : public IAnimation
{
public:
    struct Registration
    {
        int classID;
        int type;
        IAnimationBinding* binding;
    };
    void Update() override { }
    // Appends in call order, which the fixture depends on: it tells the two bindings apart by
    // their position in the list.
    void RegisterBinding(int classID, int type, IAnimationBinding* binding) override
    {
        registrations.push_back({classID, type, binding});
    }
    std::vector<Registration> registrations;
};

// Keeps the emission of each call as a plain vector, in call order, so a test can check both how
// often a renderer was reported and with which values.
class RecordingEnlighten : public IEnlighten
{
public:
    bool SetRendererEmission(Renderer* renderer, const ColorRGBAf& emission) override
    {
        emissions.push_back(Vector4f(emission.r, emission.g, emission.b, emission.a));
        last = renderer;
        return true;
    }
    bool QueueRendererMaterialUpdate(int32_t) override { return false; }
    void OnSceneLoaded(int) override { }
    void SyncGIData(const CoreString&) override { }
    void QueueAllMaterialUpdates() override { }
    std::vector<Vector4f> emissions;
    Renderer* last = nullptr;
};

class RendererAnimationBindingTest : public MeshRenderingTest
{
protected:
    void SetUp() override
    {
        MeshRenderingTest::SetUp();
        m_Previous = GetIAnimation();
        // The bindings leave the previous module while it is still installed and register again
        // once the listing module is in place. Without the second registration the list below
        // would stay empty.
        UnregisterRendererAnimationBindings();
        SetIAnimation(&m_Animation);
        RegisterRendererAnimationBindings();
        // A fatal failure here also skips the test body, so no test runs with null binding
        // pointers.
        ASSERT_EQ(m_Animation.registrations.size(), 2u);
        // The slot binding registers first and the property binding second.
        m_Slots = m_Animation.registrations[0].binding;
        m_Properties = m_Animation.registrations[1].binding;
    }
    void TearDown() override
    {
        // These materials hang on no game object, so the fixture destroys them itself.
        for (Radir::Material* material : m_Materials)
            DestroyObjectNow(material);
        // Mirrors SetUp: unregister while the listing module is still installed, put the old
        // module back, then register with it. The listing module is a member of the fixture, so
        // its address must not stay installed after the test.
        UnregisterRendererAnimationBindings();
        SetIAnimation(m_Previous);
        RegisterRendererAnimationBindings();
        MeshRenderingTest::TearDown();
    }

    // Hands out a reference while the fixture keeps the pointer, so a test must not destroy the
    // material itself.
    Radir::Material& MakeMaterial()
    {
        auto* material = static_cast<Radir::Material*>(
            Object::CreateByClassID(Radir::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        m_Materials.push_back(material);
        return *material;
    }
    TestRenderer& MakeRenderer(int materialCount)
    {
        TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Animated"));
        renderer.SetMaterialCount(materialCount);
        return renderer;
    }
    // Generates and binds an attribute; the bound curve, or one left unbound on failure.
    GenericBoundCurve Bind(const IAnimationBinding& binding, Renderer& renderer, const char* attribute, bool isPPtr,
        int32_t* valueType = nullptr)
    {
        GenericBinding generic;
        generic.isPPtrCurve = isPPtr;
        GenericBoundCurve bound {nullptr, GenericBoundCurve::kUnbound, &binding, &renderer};
        // A rejected path returns before valueType is written, so the caller's number stays as it
        // was.
        if (!binding.GenerateBinding(attribute, isPPtr, generic))
            return bound;
        const int32_t type = binding.BindValue(renderer, generic, bound);
        if (valueType != nullptr)
            *valueType = type;
        // The type is set by hand to a fixed number; what BindValue returned reaches the caller
        // only through valueType.
        bound.bindType = 1;
        return bound;
    }

    ListingAnimationModule m_Animation;
    IAnimation* m_Previous = nullptr;
    IAnimationBinding* m_Slots = nullptr;
    IAnimationBinding* m_Properties = nullptr;
    std::vector<Radir::Material*> m_Materials;
};

// Pins the class and type numbers of both registrations, slots as 21 and properties as 22, and
// checks that registering without a module is not made up for later.
TEST_F(RendererAnimationBindingTest, BothBindingsRegisterForTheRendererClassOnlyWithAnAnimationModule)
{
    EXPECT_EQ(m_Animation.registrations[0].classID, 25);
    EXPECT_EQ(m_Animation.registrations[0].type, 21);
    EXPECT_EQ(m_Animation.registrations[1].classID, 25);
    EXPECT_EQ(m_Animation.registrations[1].type, 22);

    ListingAnimationModule other;
    // The order is the point here: the bindings are registered while no module is installed, and
    // the new module comes only afterwards. It must stay empty, so the earlier call was not
    // remembered.
    UnregisterRendererAnimationBindings();
    SetIAnimation(nullptr);
    RegisterRendererAnimationBindings();
    SetIAnimation(&other);
    EXPECT_TRUE(other.registrations.empty()) << "nothing registered while the module was absent";
    // The other module is a local, so the fixture's module has to be back before this test returns
    // and TearDown unregisters.
    SetIAnimation(&m_Animation);
}

// For a slot path the attribute word is simply the slot index, so data[12] gives 12. A rejected
// path must leave the word as it found it.
TEST_F(RendererAnimationBindingTest, MaterialSlotPathsParseToTheirIndex)
{
    struct Case
    {
        const char* attribute;
        bool isPPtr;
        bool accepted;
        uint32_t slot;
    };
    const Case cases[] = {
        {"m_Materials.Array.data[0]", true, true, 0},
        {"m_Materials.Array.data[12]", true, true, 12},
        {"m_Materials.Array.data[1]", false, false, 0}, // float curves never swap materials
        {"m_Materials.Array.data[-1]", true, false, 0},
        {"m_Materials.Array.data[-3]", true, false, 0}, // would index before the array
        {"m_Materials.Array.data[2", true, false, 0}, // no closing bracket
        {"m_Materials.Array.size", true, false, 0},
        {"material._Color.r", true, false, 0},
    };
    for (const Case& c : cases)
    {
        GenericBinding generic;
        // A start value that no row yields. Had it been 0, a rejected path that wrote 0 would look
        // the same as one that wrote nothing.
        generic.attribute = 77;
        EXPECT_EQ(m_Slots->GenerateBinding(c.attribute, c.isPPtr, generic), c.accepted) << c.attribute;
        EXPECT_EQ(generic.attribute, c.accepted ? c.slot : 77u) << c.attribute;
    }
}

TEST_F(RendererAnimationBindingTest, ASlotPastTheMaterialCountIsIgnoredOnWriteAndReadsZero)
{
    Radir::Material& first = MakeMaterial();
    Radir::Material& second = MakeMaterial();
    Radir::Material& swapped = MakeMaterial();
    // The same curve on slot 1 runs against both sides of the limit: with one material the slot is
    // just past the end, with two it is the last one.
    for (int count : {1, 2})
    {
        TestRenderer& renderer = MakeRenderer(count);
        renderer.SetMaterialInstanceID(first.GetInstanceID(), 0);
        if (count == 2)
            renderer.SetMaterialInstanceID(second.GetInstanceID(), 1);
        int32_t valueType = 0;
        // Binding succeeds in both rounds and reports type 21, even with the slot missing. The
        // range is therefore a matter for each read and write, not for the bind.
        GenericBoundCurve slot1 = Bind(*m_Slots, renderer, "m_Materials.Array.data[1]", true, &valueType);
        EXPECT_EQ(valueType, 21);

        m_Slots->SetPPtrValue(slot1, swapped.GetInstanceID());
        EXPECT_EQ(renderer.GetMaterialCount(), count) << "a write never grows the slots";
        EXPECT_EQ(m_Slots->GetPPtrValue(slot1), count == 2 ? swapped.GetInstanceID() : 0) << count;
        // Slot 0 must keep its material, which rules out a write that falls back to the nearest
        // existing slot.
        EXPECT_EQ(renderer.GetMaterialInstanceID(0), first.GetInstanceID()) << count;
        // An object-reference curve has no float value, so the float read gives zero.
        EXPECT_EQ(m_Slots->GetFloatValue(slot1), 0.0f);
    }
}

// The word holds the name hash in its low 28 bits, the component in bits 28 and 29, and bit 30
// when the letter came from rgba instead of xyzw. Bit 31 marks a plain float without a component.
// So _Color.a is the hash with 3 << 28 and 1 << 30 added, while _Color.r and _Color.x differ in
// bit 30 alone.
TEST_F(RendererAnimationBindingTest, PropertyPathsEncodeNameHashComponentAndKind)
{
    const uint32_t color = ComputePropertyNameHash("_Color");
    // The top four bits of the hash must be free, or the expected words built with OR below would
    // mix hash bits with component and kind.
    ASSERT_EQ(color >> 28, 0u);
    struct Case
    {
        const char* attribute;
        bool isPPtr;
        bool accepted;
        uint32_t word;
    };
    const Case cases[] = {
        {"material._Color.r", false, true, color | 1u << 30},
        {"material._Color.a", false, true, color | 3u << 28 | 1u << 30},
        {"material._Color.z", false, true, color | 2u << 28},
        {"material._Color.x", false, true, color},
        {"material._Color.g", false, true, color | 1u << 28 | 1u << 30},
        {"material._Glossiness", false, true, 0x80000000u | ComputePropertyNameHash("_Glossiness")},
        {"material._Color.q", false, false, 0}, // not a component letter
        {"material._Color.rg", false, false, 0}, // two letters
        {"material._Color.", false, false, 0}, // a trailing dot alone
        {"material._Main.Tex.x", false, false, 0}, // several dots
        {"material._Color.r", true, false, 0}, // object-reference curve
        {"materials._Color.r", false, false, 0},
        {"_Color.r", false, false, 0},
    };
    for (const Case& c : cases)
    {
        GenericBinding generic;
        generic.attribute = 0;
        EXPECT_EQ(m_Properties->GenerateBinding(c.attribute, c.isPPtr, generic), c.accepted) << c.attribute;
        // The word is compared for accepted paths only; for this binding the test says nothing
        // about the word after a rejection.
        if (c.accepted)
        {
            EXPECT_EQ(generic.attribute, c.word) << c.attribute;
        }
    }
}

TEST_F(RendererAnimationBindingTest, AnimatedValuesGoIntoTheRenderersSheetAndLeaveTheSharedMaterial)
{
    // The id starts as invalid and Init fills it in for the name. The same ids are used below to
    // look into the material and into the sheet.
    int32_t colorID = FastPropertyName::kInvalid;
    FastPropertyName::Init(colorID, "_Color");
    int32_t glossID = FastPropertyName::kInvalid;
    FastPropertyName::Init(glossID, "_Glossiness");
    Radir::Material& plain = MakeMaterial();
    Radir::Material& tinted = MakeMaterial();
    tinted.SetColor(colorID, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    tinted.SetFloat(glossID, 0.7f);
    // The material that has the values sits in slot 1, so a read that looked only at slot 0 would
    // miss them.
    TestRenderer& renderer = MakeRenderer(2);
    renderer.SetMaterialInstanceID(plain.GetInstanceID(), 0);
    renderer.SetMaterialInstanceID(tinted.GetInstanceID(), 1);

    int32_t valueType = 0;
    GenericBoundCurve alpha = Bind(*m_Properties, renderer, "material._Color.a", false, &valueType);
    EXPECT_EQ(valueType, kAnimatableFloatValue);
    // Binding swaps the name hash in the low 28 bits for the property id and keeps the top four
    // bits. For the alpha curve those are 3 | 4, which is 7.
    const uint32_t word = RendererMaterialAnimationBinding::BoundAttribute(alpha);
    EXPECT_EQ(int32_t(word & 0x0FFFFFFFu), colorID) << "bound to the property id";
    EXPECT_EQ(word >> 28, 3u | 4u) << "component 3 with the colour bit";
    GenericBoundCurve gloss = Bind(*m_Properties, renderer, "material._Glossiness", false);

    // Before any write: the first slot whose material has the property (the second here).
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(alpha), 0.4f);
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(gloss), 0.7f);
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr) << "reading makes no sheet";

    // The first write is what creates the sheet. From here on, reads return the sheet's values and
    // no longer the material's 0.4 and 0.7.
    m_Properties->SetFloatValue(alpha, 0.9f);
    m_Properties->SetFloatValue(gloss, 0.25f);
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(alpha), 0.9f);
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(gloss), 0.25f);
    const ShaderPropertySheet* sheet = renderer.GetCustomProperties();
    ASSERT_NE(sheet, nullptr);
    // Only alpha was written, so x, y and z are zero and not the 0.1, 0.2 and 0.3 of the tinted
    // material: the other components are not filled in from it.
    const Vector4f stored = sheet->GetVector(sheet->FindVector(colorID));
    EXPECT_EQ(stored, Vector4f(0.0f, 0.0f, 0.0f, 0.9f)) << "a missing vector starts at zero";
    EXPECT_NE(sheet->GetHash(), 0) << "the sheet is marked changed";
    EXPECT_EQ(tinted.GetColor(colorID).a, 0.4f) << "the shared material is unchanged";
    EXPECT_EQ(tinted.GetFloat(glossID), 0.7f);

    // A property found on no material and not in the sheet reads as zero.
    GenericBoundCurve unknown = Bind(*m_Properties, renderer, "material._NotOnAnyMaterial.x", false);
    EXPECT_EQ(m_Properties->GetFloatValue(unknown), 0.0f);
}

// Curves arrive one component at a time, and the blue one of _EmissionColor is the one that sends
// the whole colour on. Red alone, or blue of another property, sends nothing.
TEST_F(RendererAnimationBindingTest, TheBlueEmissionChannelUpdatesRealtimeGIOnlyWithADynamicLightmap)
{
    RecordingEnlighten enlighten;
    IEnlighten* previous = GetIEnlighten();
    SetIEnlighten(&enlighten);
    // 0xFFFD is the last index that counts as having a dynamic lightmap, and 0xFFFE is the first
    // that does not.
    for (uint16_t lightmapIndex : {uint16_t(3), uint16_t(0xFFFD), uint16_t(0xFFFE)})
    {
        // One recorder serves all rounds, so the calls of the round before have to go first.
        enlighten.emissions.clear();
        TestRenderer& renderer = MakeRenderer(1);
        renderer.SetDynamicLightmapIndex(lightmapIndex);
        GenericBoundCurve red = Bind(*m_Properties, renderer, "material._EmissionColor.r", false);
        GenericBoundCurve blue = Bind(*m_Properties, renderer, "material._EmissionColor.b", false);
        GenericBoundCurve otherBlue = Bind(*m_Properties, renderer, "material._Color.b", false);
        m_Properties->SetFloatValue(red, 0.5f);
        m_Properties->SetFloatValue(otherBlue, 0.5f);
        EXPECT_TRUE(enlighten.emissions.empty()) << lightmapIndex;
        m_Properties->SetFloatValue(blue, 0.25f);
        // Each blue write sends again, so two writes give two records.
        m_Properties->SetFloatValue(blue, 0.75f);
        if (lightmapIndex <= 0xFFFD)
        {
            ASSERT_EQ(enlighten.emissions.size(), 2u) << lightmapIndex;
            // The second record combines the red 0.5 stored earlier with the new blue 0.75; green
            // and alpha were never written and stay zero.
            EXPECT_EQ(enlighten.emissions[1], Vector4f(0.5f, 0.0f, 0.75f, 0.0f));
            EXPECT_EQ(enlighten.last, &renderer);
        }
        else
            EXPECT_TRUE(enlighten.emissions.empty()) << lightmapIndex;
    }
    SetIEnlighten(previous);
}
} // namespace
