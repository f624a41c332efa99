/*
 * Checks what applying a pass does to the device and the pass context: built-in time values, grab
 * passes, property lookup order, variant selection with its fallback, stencil calls, warming of
 * variants, and reuse of prepared values. The tests drive the ShaderDef functions directly or
 * through a material, then read the result from the recording device, the context's property sheet
 * or the render buffer pool. The fixture installs a camera hook that grabs depend on, and removes
 * it with the grabbed textures before the base fixture destroys shaders and materials. The device
 * outlives each test, so counts are compared with an earlier reading or taken after a clear.
 */
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/ShaderVariantCollection.h"
#include "Runtime/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
// The camera that the hook below reports; SetUp writes it anew, so a change made by one test does
// not reach the next.
ShaderDef::GrabPassCamera s_GrabCamera;

bool GrabTestCamera(ShaderDef::GrabPassCamera& camera)
{
    camera = s_GrabCamera;
    return true;
}

class PassApplicationTest : public MaterialsTest
{
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        // The fractions are deliberate test input: 300.4 by 200.6 shows how a grab texture's size
        // is made whole, and the second rectangle how the copied area is.
        s_GrabCamera = ShaderDef::GrabPassCamera {Rectf(0, 0, 300.4f, 200.6f), Rectf(10.4f, 20.6f, 99.8f, 50.2f), false};
        ShaderDef::PassApplicationHooks hooks;
        hooks.currentCamera = &GrabTestCamera;
        ShaderDef::SetPassApplicationHooks(hooks);
    }
    void TearDown() override
    {
        ShaderDef::ReleaseGrabTextures();
        ShaderDef::SetPassApplicationHooks(ShaderDef::PassApplicationHooks());
        // A test that stops at a failed assertion may leave its own render texture active, and the
        // base fixture is about to tear its objects down.
        RenderTexture::SetBackBufferActive();
        MaterialsTest::TearDown();
    }
    // Fetches a pass of the first subshader, of whatever kind, by its place in the text. It goes
    // through the runtime shader on each call, so call it again after a reload instead of keeping
    // the reference.
    ShaderDef::Pass& GrabPass(Shader* shader, int index)
    {
        return *shader->GetRuntimeShader()->subShaders[0]->passes[size_t(index)];
    }
};

Vector4f BuiltinVector(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
    return GetGfxDevice()->GetBuiltinParams().vectors[index];
}

// Compares within 0.00001 per component, because the expected numbers come from sines and
// divisions that need not match to the last bit.
void ExpectNear(const Vector4f& actual, const Vector4f& expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " component " << i;
}

const char kGrabShader[] = "Shader \"Test/Grab\" { SubShader { GrabPass { } GrabPass { } "
                           "GrabPass { \"_Named\" } GrabPass { \"_Named\" } GrabPass { \"_Other\" } } Fallback Off }";
} // namespace

TEST_F(PassApplicationTest, TimeValuesAtTwoSeconds)
{
    ShaderDef::SetBuiltinTimeValues(2.0f);
    // The time t is 2, and the components are t/20, t, 2t and 3t.
    ExpectNear(BuiltinVector("_Time"), Vector4f(0.1f, 2, 4, 6), "_Time");
    // The same time wrapped by multiples of pi: 2 stays 2, 4 - pi is 0.858407, 6 - pi is 2.858407
    // and 8 - 2pi is 1.716815.
    ExpectNear(BuiltinVector("_PiTime"), Vector4f(2, 0.858407f, 2.858407f, 1.716815f), "_PiTime");
    // The sines are of t/8, t/4, t/2 and t.
    ExpectNear(BuiltinVector("_SinTime"), Vector4f(std::sin(0.25f), std::sin(0.5f), std::sin(1.0f), std::sin(2.0f)), "_SinTime");
    // Without a time manager the frame times are clamped from 0.
    ExpectNear(BuiltinVector("radir_DeltaTime"), Vector4f(0.005f, 200, 0.005f, 200), "radir_DeltaTime");
}

TEST_F(PassApplicationTest, SharedGrabsCopyEveryTimeNamedGrabsOncePerCamera)
{
    Shader* shader = MakeShader(kGrabShader);
    ASSERT_TRUE(shader->IsSupported());
    ShaderPassContext context;
    // Empties the device's record, so the grab count below starts from zero.
    device().Clear();
    for (int pass = 0; pass < 5; ++pass)
    {
        // A grab pass has nothing to draw with, so applying it returns null; its effect is the
        // copied texture left in the context's properties. One context is used for the five
        // passes, as named grabs are looked up from earlier ones.
        EXPECT_EQ(ShaderDef::ApplyPass(GrabPass(shader, pass), 0, nullptr, context, shader), nullptr);
        if (pass == 0)
        {
            ASSERT_EQ(GetRenderBufferManager().GetTakenCount(), 1);
        }
    }
    // Two shared grabs, one for "_Named" used twice, one for "_Other".
    EXPECT_EQ(device().grabs.size(), 4u);
    ASSERT_FALSE(device().grabs.empty());
    const auto& grab = device().grabs.front();
    // The origin 10.4, 20.6 rounds to 10, 21. The sizes are the differences between rounded edges:
    // 110 - 10 is 100 and 71 - 21 is 50.
    EXPECT_EQ(grab.x, 10);
    EXPECT_EQ(grab.y, 21);
    EXPECT_EQ(grab.width, 100); // 110.2 rounds to 110
    EXPECT_EQ(grab.height, 50); // 70.8 rounds to 71
    // The first shared texture went back to the pool before the second was taken.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 3);
    EXPECT_GE(context.properties.FindTexture(MaterialsPropertyID("_GrabTexture")), 0);
    EXPECT_GE(context.properties.FindTexture(MaterialsPropertyID("_Named")), 0);
    EXPECT_GE(context.properties.FindTexture(MaterialsPropertyID("_Other")), 0);
    ShaderDef::ReleaseGrabTextures();
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0);
}

TEST_F(PassApplicationTest, AGrabIntoARenderTextureTakesItsSize)
{
    Shader* shader = MakeShader(kGrabShader);
    // Chosen unlike the camera's 300 by 201, so the size of the grab shows which of the two it
    // came from.
    RenderTexture* target = MakeTexture(512, 256);
    ASSERT_TRUE(target->Create());
    RenderTexture::SetActive(target);
    ShaderPassContext context;
    ShaderDef::ApplyPass(GrabPass(shader, 0), 0, nullptr, context, shader);
    // The property sheet keeps a texture id and not the object, so the render texture has to be
    // found by comparing ids over the live ones.
    const TexEnvData bound = context.properties.GetTexEnvData(context.properties.FindTexture(MaterialsPropertyID("_GrabTexture")));
    RenderTexture* grab = nullptr;
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(RenderTexture::kClassID, textures, false);
    for (Object* object : textures)
        if (static_cast<RenderTexture*>(object)->GetTextureID() == bound.textureID)
            grab = static_cast<RenderTexture*>(object);
    ASSERT_NE(grab, nullptr);
    EXPECT_STREQ(grab->GetName(), "GrabPass Temp");
    EXPECT_EQ(grab->GetWidth(), 512);
    EXPECT_EQ(grab->GetHeight(), 256);

    // On screen: the camera's pixel rectangle, each side + 0.5 and truncated.
    RenderTexture::SetBackBufferActive();
    ShaderDef::ApplyPass(GrabPass(shader, 1), 0, nullptr, context, shader);
    textures.clear();
    Object::FindObjectsOfType(RenderTexture::kClassID, textures, false);
    bool found = false;
    for (Object* object : textures)
    {
        auto* texture = static_cast<RenderTexture*>(object);
        // 300.4 + 0.5 truncates to 300 and 200.6 + 0.5 to 201.
        found |= texture->GetWidth() == 300 && texture->GetHeight() == 201;
    }
    EXPECT_TRUE(found);
}

TEST_F(PassApplicationTest, LookupsFollowMaterialGlobalBuiltinDefault)
{
    ShaderPropertySheet material(kMemShader), global(kMemShader);
    const int32_t both = MaterialsPropertyID("_LookupBoth");
    const int32_t onlyGlobal = MaterialsPropertyID("_LookupGlobal");
    material.SetFloat(both, false, 1);
    global.SetFloat(both, false, 2);
    global.SetFloat(onlyGlobal, false, 3);
    int64_t source = -1;
    // Both sheets hold this property, the material 1 and the global 2; the material is asked
    // first, and source tells which place answered.
    EXPECT_EQ(ShaderDef::LookupFloat(&material, &global, both, source), 1);
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupMaterial);
    EXPECT_EQ(ShaderDef::LookupFloat(&material, &global, onlyGlobal, source), 3);
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupGlobal);
    EXPECT_EQ(ShaderDef::LookupVector(&material, &global, MaterialsPropertyID("_LookupAbsent"), source), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupNotFound);
    // An id of -1 stands for no property at all and is reported apart from a valid id that was
    // found nowhere; the value is 0 in either case.
    EXPECT_EQ(ShaderDef::LookupFloat(&material, &global, -1, source), 0);
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupNoProperty);
    ShaderDef::SetBuiltinTimeValues(2.0f);
    // Neither sheet has _Time, so the search goes on to the device's built-in values, which the
    // call above has just filled.
    EXPECT_EQ(ShaderDef::LookupVector(&material, &global, MaterialsPropertyID("_Time"), source), Vector4f(0.1f, 2, 4, 6));
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupBuiltin);
    // A matrix that is not found comes back as identity, not zeros, unlike the float and vector
    // cases.
    const Matrix4x4f matrix = ShaderDef::LookupMatrix(&material, &global, MaterialsPropertyID("_LookupAbsent"), source);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix.GetPtr()[i], Matrix4x4f::identity.GetPtr()[i]);
}

TEST_F(PassApplicationTest, ACubeSlotHoldingA2DTextureGetsTheBuiltinItNamesAsDefault)
{
    const int32_t blackCube = MaterialsPropertyID("blackCube");
    ASSERT_TRUE(FastPropertyName::IsBuiltinTexture(blackCube));
    // A reference into the shared device's own table, so what is written here would be seen by
    // later tests unless the saved binding is put back at the end.
    TextureBinding& slot = device().GetBuiltinParams().textures[FastPropertyName::BuiltinIndex(blackCube)];
    const TextureBinding saved = slot;
    slot.textureID = 777;
    slot.dimension = kTexDimCube;

    ShaderPropertySheet material(kMemShader);
    const int32_t cube = MaterialsPropertyID("_LookupCube");
    ShaderTexturePropertyDecl declaration;
    declaration.declaredDimension = kTexDimCube;
    declaration.defaultTextureName = blackCube;
    material.AddTextureProperty(cube, &declaration);
    // Puts a 2D texture into a property declared as a cube, the mismatch under test.
    material.SetTextureID(cube, 55, kTexDim2D);
    int64_t source = -1;
    // Asked for a cube, the lookup passes over the 2D texture 55 and takes the declared default,
    // blackCube, whose id is 777. Asked for a 2D texture, the same property gives 55.
    EXPECT_EQ(ShaderDef::LookupTexture(&material, nullptr, cube, kTexDimCube, source), 777);
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupBuiltin);
    EXPECT_EQ(ShaderDef::LookupTexture(&material, nullptr, cube, kTexDim2D, source), 55);
    EXPECT_EQ(ShaderDef::LookupSourceOf(source), ShaderDef::kLookupMaterial);
    slot = saved;
}

TEST_F(PassApplicationTest, FailingVariantsAreRetriedThenTheErrorShaderStandsInAndTheShaderIsQueued)
{
    // Twelve variants that fail when first made, all better matches than the one made at build.
    std::string variants;
    std::string keywords;
    // Each variant needs TEST_RETRY and one keyword of its own. With all thirteen enabled, every
    // failing variant matches two keywords and the working one none, so the failing ones are
    // preferred.
    for (int i = 0; i < 12; ++i)
    {
        const std::string keyword = "TEST_RETRY_" + std::to_string(i);
        variants += "SubProgram { Keywords { \"TEST_RETRY\" \"" + keyword + "\" } \"FAIL\" } ";
        keywords += keyword + " ";
    }
    Shader* shader = MakeShader("Shader \"Test/Retry\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" } "
        + variants + "} Program \"fp\" { SubProgram { \"ok\" } } } } Fallback Off }");
    ASSERT_TRUE(shader->IsSupported());
    ShaderPassContext context;
    ShaderKeywordSet::Parse("TEST_RETRY " + keywords, context.keywords);
    ShaderDef::SubProgram* programs[6];
    // False means that the programs now in the array belong to the error shader and not to the
    // pass that was asked for; the array is still filled.
    EXPECT_FALSE(ShaderDef::SelectSubPrograms(shader, GrabPass(shader, 0), programs, context));
    const ShaderDef::Pass& errorPass = *GetMaterialsErrorShader()->GetRuntimeShader()->subShaders[0]->passes[0];
    EXPECT_EQ(programs[1], errorPass.GetState().GetProgram(1)->GetSubPrograms()[0]);
    // Queued for a reload, which keeps what still runs.
    Shader::ProcessPendingChanges();
    EXPECT_TRUE(shader->IsSupported());
    // With no keyword enabled the variant without keywords matches best, and that one builds, so
    // selection succeeds after the reload.
    ShaderPassContext plain;
    EXPECT_TRUE(ShaderDef::SelectSubPrograms(shader, GrabPass(shader, 0), programs, plain));
}

TEST_F(PassApplicationTest, WithoutApplyStencilOnlyTheReferenceReachesTheDevice)
{
    Shader* shader = MakeShader("Shader \"Test/Stencil\" { SubShader { Pass { Stencil { Ref 3 Comp Always Pass Replace } "
                                "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } } "
                                "Fallback Off }");
    ASSERT_TRUE(shader->IsSupported());
    ShaderPassContext context;
    context.applyStencil = false;
    // Read first, since earlier work on the shared device may already have set stencil states.
    const int before = device().Count("SetStencilState");
    ShaderDef::ApplyPass(GrabPass(shader, 0), 0, nullptr, context, shader);
    EXPECT_EQ(device().Count("SetStencilState"), before);
    context.applyStencil = true;
    ShaderDef::ApplyPass(GrabPass(shader, 0), 0, nullptr, context, shader);
    EXPECT_EQ(device().Count("SetStencilState"), before + 1);
}

TEST_F(PassApplicationTest, AWarmUpDrawsEachVariantOnceAndRestoresTheGlobalKeywords)
{
    Shader* shader = MakeShader("Shader \"Test/Warm\" { SubShader { Pass { "
                                "Program \"vp\" { SubProgram { \"ok\" } SubProgram { Keywords { \"TEST_WARM\" } \"warm\" } } "
                                "Program \"fp\" { SubProgram { \"ok\" } } } } Fallback Off }");
    ASSERT_TRUE(shader->IsSupported());
    ShaderVariantCollection collection;
    ShaderVariantCollection::Variant plain;
    ShaderVariantCollection::Variant warm;
    warm.keywords.Enable(ShaderKeywordRegistry::GetOrCreate("TEST_WARM"));
    ShaderVariantCollection::Variant unlit; // a light mode past the forward ones is not warmed
    unlit.passLightMode = 12;
    collection.GetVariants()[PPtr<Shader>(shader)] = {plain, warm, unlit};
    // A reference to the live global set, while before is a copy; warming has to change this set
    // to choose variants, and the comparison shows that it was put back.
    ShaderKeywordSet& global = GetDefaultPassContext().keywords;
    const ShaderKeywordSet before = global;
    auto& vbo = static_cast<RecordingDynamicVBO&>(device().GetDynamicVBO());
    const size_t drawn = vbo.m_DrawnChunks.size();
    collection.WarmUp();
    // Two and not three: plain and warm are drawn, unlit is passed over.
    EXPECT_EQ(vbo.m_DrawnChunks.size(), drawn + 2);
    EXPECT_EQ(global, before);
    const auto& program = *shader->GetRuntimeShader()->subShaders[0]->passes[0]->GetState().GetProgram(1);
    EXPECT_NE(program.GetSubPrograms()[1]->GetGpuProgram(), nullptr) << "the keyword variant was made";
    collection.WarmUp();
    EXPECT_EQ(vbo.m_DrawnChunks.size(), drawn + 2) << "once per collection";
}

namespace
{
// The first value of the vertex stream that reached the device at the last set-up: the colour
// when the program reads one; nullopt when it reads no values.
class VertexValueProbe
{
public:
    // The callback captures this, so the probe must stay where it was built and must not outlive
    // the device; the destructor removes the callback.
    explicit VertexValueProbe(RecordingGfxDevice& device)
        : m_Device(device)
    {
        device.m_OnSetShaders
            = [this](GpuProgram* const*, const ProgramParameterSet* const*, const uint8_t* const* values)
        {
            // Cleared before the early returns, so a set-up without values does not leave the
            // previous one's value to be read.
            m_Last.reset();
            if (values[kShaderStageVertex] == nullptr)
                return;
            int32_t position = -1;
            // The stream opens with a 32-bit position, negative when no value follows, and the
            // vector comes right after it. Copying bytes avoids relying on the stream's alignment.
            std::memcpy(&position, values[kShaderStageVertex], sizeof(position));
            if (position < 0)
                return;
            Vector4f value;
            std::memcpy(&value, values[kShaderStageVertex] + sizeof(position), sizeof(value));
            m_Last = value;
        };
    }
    ~VertexValueProbe() { m_Device.m_OnSetShaders = nullptr; }
    std::optional<Vector4f> Last() const { return m_Last; }

private:
    RecordingGfxDevice& m_Device;
    std::optional<Vector4f> m_Last;
};

// The TEST_KEPT variant's text does not mention _Color, so the scripted factory reports no
// parameter for it and its vertex stream carries no value.
const char kKeptValuesShader[] = "Shader \"Test/Kept\" { Properties { _Color (\"Tint\", Color) = (1,1,1,1) } "
                                 "SubShader { Pass { Program \"vp\" { SubProgram { \"_Color\" } "
                                 "SubProgram { Keywords { \"TEST_KEPT\" } \"plain\" } } "
                                 "Program \"fp\" { SubProgram { \"ok\" } } } } Fallback Off }";
// Declares no properties, so a material using it has no _Color of its own and the value must come
// from the context.
const char kGlobalValuesShader[] = "Shader \"Test/KeptGlobal\" { SubShader { Pass { Program \"vp\" { SubProgram { "
                                   "\"_Color\" } } Program \"fp\" { SubProgram { \"ok\" } } } } Fallback Off }";
} // namespace

// A set-up whose values are kept must still hand the next draw every change made since: to the
// material, to its keywords (another variant) and to the global values it reads.
TEST_F(PassApplicationTest, KeptPassValuesFollowMaterialKeywordAndGlobalChanges)
{
    Shader* shader = MakeShader(kKeptValuesShader);
    Shader* globalShader = MakeShader(kGlobalValuesShader);
    ASSERT_TRUE(shader->IsSupported());
    ASSERT_TRUE(globalShader->IsSupported());
    Radir::Material* material = MakeMaterial(shader);
    Radir::Material* globalReader = MakeMaterial(globalShader);
    const int32_t color = MaterialsPropertyID("_Color");
    ShaderPassContext context;
    VertexValueProbe probe(device());
    // A failed assertion here leaves just the lambda, so the test goes on to its next step; the
    // label tells which step it was.
    const auto setPassReads = [&](Radir::Material* which, const Vector4f& expected, const char* what)
    {
        ASSERT_NE(which->SetPass(0, context, 0), nullptr) << what;
        ASSERT_TRUE(probe.Last().has_value()) << what;
        EXPECT_EQ(*probe.Last(), expected) << what;
    };

    material->SetColor(color, ColorRGBAf(1, 0, 0, 1));
    setPassReads(material, Vector4f(1, 0, 0, 1), "first set-up");
    // Read after the first set-up, which had to build the stream; the identical second one must
    // then raise the count by exactly one.
    const uint64_t reusesBefore = material->GetPreparedValues().GetReuseCount();
    setPassReads(material, Vector4f(1, 0, 0, 1), "unchanged");
    EXPECT_EQ(material->GetPreparedValues().GetReuseCount(), reusesBefore + 1) << "the kept stream is used";

    material->SetColor(color, ColorRGBAf(0, 0, 1, 1));
    setPassReads(material, Vector4f(0, 0, 1, 1), "after a property change");

    material->EnableKeyword("TEST_KEPT");
    // Called without the helper, which insists on a value: this variant reads none, so the probe
    // has to be empty.
    ASSERT_NE(material->SetPass(0, context, 0), nullptr);
    EXPECT_FALSE(probe.Last().has_value()) << "the keyword's variant reads no values";
    material->DisableKeyword("TEST_KEPT");
    // Going back to the first variant must bring its value back, not the empty stream of the
    // variant in between.
    setPassReads(material, Vector4f(0, 0, 1, 1), "the keyword off again");

    context.properties.SetVector(color, Vector4f(0, 1, 0, 1), false);
    setPassReads(globalReader, Vector4f(0, 1, 0, 1), "a global value");
    setPassReads(globalReader, Vector4f(0, 1, 0, 1), "the global unchanged");
    // The material itself has not changed, so a stream kept on that ground alone would still hand
    // over green here.
    context.properties.SetVector(color, Vector4f(1, 1, 0, 1), false);
    setPassReads(globalReader, Vector4f(1, 1, 0, 1), "after a global change");
    setPassReads(material, Vector4f(0, 0, 1, 1), "the material's own value wins over the global");
}
