// Material blits, a camera's image-effect chains and the render loop's image-effect steps on the
// recording device.
#include "Runtime/Cameras/Camera/CommandBufferLists.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/ImageEffects/ImageFilters.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What one effect was handed, kept for checking after the chain has run. A null destination stands
// for the camera's own target, and takenDuringCall is the number of pool textures in use at that
// moment.
struct EffectCall
{
    char effect;
    RenderTexture* source;
    RenderTexture* destination;
    int takenDuringCall;
};
// The callbacks are plain function pointers with no state of their own, so they report through
// this global. SetUp empties it, as calls would otherwise carry over from one test to the next.
std::vector<EffectCall> gEffectCalls;

// Each letter instantiates a separate function, so a chain can hold several effects that are told
// apart by name. Nothing is drawn: the tests look only at which textures are passed along and when
// they are returned.
template<char Name> void RecordEffect(Object*, Object* source, Object* destination)
{
    gEffectCalls.push_back({Name, static_cast<RenderTexture*>(source), static_cast<RenderTexture*>(destination),
        GetRenderBufferManager().GetTakenCount()});
}

// By default an effect belongs to the final chain and keeps the colour format.
ImageFilter MakeEffect(void (*callback)(Object*, Object*, Object*), bool toLDR = false, bool opaque = false)
{
    ImageFilter filter;
    filter.callback = callback;
    filter.transformsToLDR = toLDR;
    filter.opaque = opaque;
    return filter;
}

class ImageEffectsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        gEffectCalls.clear();
        m_Camera = &MakeCamera("Main");
        // A filter chain built on its own in a test is given no camera, so the current one
        // supplies the size of its textures.
        GetRenderManager().SetCurrentCamera(m_Camera);
        RenderTexture::SetBackBufferActive();
        // The baseline for leak checks: a test ends with the count back at this number, whatever
        // it was at the start.
        m_Taken = GetRenderBufferManager().GetTakenCount();
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        CameraTest::TearDown();
    }
    Camera* m_Camera = nullptr;
    int m_Taken = 0;
};
} // namespace

TEST_F(ImageEffectsTest, TwoFinalEffectsChainThroughAScratchTextureThatGoesBackToThePool)
{
    ImageFilters filters;
    filters.AddImageFilter(MakeEffect(&RecordEffect<'a'>));
    filters.AddImageFilter(MakeEffect(&RecordEffect<'b'>));
    // Prepare takes the chain's textures from the pool and DoRender gives them back, so each
    // render needs its own Prepare.
    filters.Prepare(false, false, 1);
    RenderTexture* first = filters.GetFirstTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), kTestScreenWidth) << "the camera's size";
    // The scene is drawn into the first texture, which therefore needs depth. The second one only
    // receives the output of effects.
    EXPECT_NE(first->GetDepthFormat(), 0);
    EXPECT_EQ(filters.GetSecondTexture()->GetDepthFormat(), 0);

    filters.DoRender(nullptr, true, false, false, false);
    ASSERT_EQ(gEffectCalls.size(), 2u);
    // The path is first texture, 'a', scratch, 'b', camera target.
    EXPECT_EQ(gEffectCalls[0].source, first) << "the camera rendered into the first texture";
    ASSERT_NE(gEffectCalls[0].destination, nullptr);
    EXPECT_NE(gEffectCalls[0].destination, first);
    EXPECT_EQ(gEffectCalls[1].source, gEffectCalls[0].destination);
    EXPECT_EQ(gEffectCalls[1].destination, nullptr) << "the last effect writes the camera's target";
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), m_Taken) << "scratch and intermediates are back";
    EXPECT_EQ(filters.GetFirstTexture(), nullptr);
}

TEST_F(ImageEffectsTest, AnLDREffectInAnHDRChainSwitchesTheRestToLDRAndReturnsItsSourceAtOnce)
{
    ImageFilters filters;
    // Only the first of the three converts to LDR, so the two after it show whether the switch
    // carries on down the chain.
    filters.AddImageFilter(MakeEffect(&RecordEffect<'a'>, true));
    filters.AddImageFilter(MakeEffect(&RecordEffect<'b'>));
    filters.AddImageFilter(MakeEffect(&RecordEffect<'c'>));
    filters.Prepare(false, true, 1);
    RenderTexture* first = filters.GetFirstTexture();
    ASSERT_NE(first, nullptr);
    // Read now because the chain no longer has a first texture once DoRender returns.
    const int hdrFormat = first->GetColorFormat();
    filters.DoRender(nullptr, true, false, false, true);
    ASSERT_EQ(gEffectCalls.size(), 3u);
    EXPECT_EQ(gEffectCalls[0].source, first);
    EXPECT_NE(gEffectCalls[0].destination->GetColorFormat(), hdrFormat) << "written in LDR";
    // While 'a' runs, its HDR source and LDR scratch are both taken. While 'b' runs, so are its
    // LDR source and a new scratch. Had the HDR source been kept, the second count would be one
    // higher.
    EXPECT_EQ(gEffectCalls[1].takenDuringCall, gEffectCalls[0].takenDuringCall)
        << "the HDR source went back before the second effect took its scratch";
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), m_Taken);
}

TEST_F(ImageEffectsTest, ACameraDrawingToTheScreenGrabsItForItsEffectsBetweenItsEvents)
{
    // A multisampled back buffer is drawn straight into, so the effects read a grab of it.
    QualitySettings* quality = static_cast<QualitySettings*>(
        Object::CreateByClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    quality->Reset();
    // GetCurrent hands out a const reference, so the cast is what lets the test alter the level in
    // place.
    const_cast<QualitySetting&>(quality->GetCurrent()).antiAliasing = 4;
    SetGameManager(kQualitySettingsSlot, quality);
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are global, so the old value is kept and put back at the end for later
    // tests.
    const bool msaa = caps.supportsRenderTextureMSAA;
    caps.supportsRenderTextureMSAA = true;
    m_Camera->AddImageFilter(MakeEffect(&RecordEffect<'a'>));
    // With no intermediate target the camera draws directly, which is the case where a grab is
    // needed.
    EXPECT_FALSE(m_Camera->UsesImageFilterTarget());
    EXPECT_TRUE(m_Camera->RendersDirectly(false));
    ShaderPassContext& globals = GetDefaultPassContext();
    m_Camera->GetImageFilters().Prepare(m_Camera->UsesImageFilterTarget(), false, 1);

    // Each event's buffer records the number of grabs when it runs.
    RecordingGfxDevice& device = GetCamerasTestDevice();
    // Nothing else in the test sets these two names, so finding them later shows that the buffers
    // ran.
    int32_t ids[2] = {-1, -1};
    FastPropertyName::Init(ids[0], "_EffectsBefore");
    FastPropertyName::Init(ids[1], "_EffectsAfter");
    const int grabs = device.Count("GrabIntoRenderTexture");
    for (int i = 0; i < 2; ++i)
    {
        RenderingCommandBuffer* buffer = RenderingCommandBuffer::Create("events");
        // One command as raw words: the opcode, the property's ID and the bits of the float, where
        // 0 is 0.0f. The value does not matter, since the test asks only whether the property
        // exists.
        const int32_t words[3] = {kRenderCommandSetGlobalFloat, ids[i], 0};
        buffer->Write(words, sizeof(words));
        m_Camera->GetCommandBuffers().Add(i == 0 ? kCameraEventBeforeImageEffects : kCameraEventAfterImageEffects, *buffer);
        // Gives up the test's own reference. The camera's list keeps the buffer alive until
        // ReleaseAll.
        buffer->Release(RenderingCommandBuffer::kLabel);
    }

    RenderImageEffects(m_Camera->GetRenderLoopContext(), nullptr, false);
    EXPECT_EQ(device.Count("GrabIntoRenderTexture"), grabs + 1);
    ASSERT_EQ(gEffectCalls.size(), 1u);
    EXPECT_NE(gEffectCalls[0].source, nullptr);
    EXPECT_EQ(gEffectCalls[0].destination, nullptr);
    // A negative index would mean that the property was never set, and so that this event's buffer
    // never ran.
    EXPECT_GE(globals.properties.FindFloat(ids[0]), 0);
    EXPECT_GE(globals.properties.FindFloat(ids[1]), 0);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), m_Taken);
    m_Camera->GetCommandBuffers().ReleaseAll();
    caps.supportsRenderTextureMSAA = msaa;
    // The slot is cleared before the object is destroyed, so no later lookup can reach it.
    SetGameManager(kQualitySettingsSlot, nullptr);
    DestroyObjectNow(quality);
}

TEST_F(ImageEffectsTest, OpaqueEffectsHandTheCameraTheirTargetForTheTransparentObjects)
{
    // One effect of each kind, so each of the two render steps below has exactly one to run.
    m_Camera->AddImageFilter(MakeEffect(&RecordEffect<'o'>, false, true));
    m_Camera->AddImageFilter(MakeEffect(&RecordEffect<'f'>));
    ImageFilters& filters = m_Camera->GetImageFilters();
    const bool intermediate = m_Camera->UsesImageFilterTarget();
    ASSERT_TRUE(intermediate);
    filters.Prepare(intermediate, false, 1);
    // The last argument picks the step: true runs the opaque effects, false the final ones.
    RenderImageEffects(m_Camera->GetRenderLoopContext(), nullptr, true);
    ASSERT_EQ(gEffectCalls.size(), 1u);
    EXPECT_EQ(gEffectCalls[0].source, filters.GetFirstTexture());
    EXPECT_EQ(gEffectCalls[0].destination, filters.GetSecondTexture());
    // Transparent objects are drawn after this step, so the camera has to point at the texture
    // holding the opaque effect's result, or they would be missing from what the final chain
    // reads.
    EXPECT_EQ(m_Camera->GetCurrentTargetTexture(), filters.GetSecondTexture());

    // The recorded calls add up over both steps, so this one's effect is at index 1.
    RenderImageEffects(m_Camera->GetRenderLoopContext(), nullptr, false);
    ASSERT_EQ(gEffectCalls.size(), 2u);
    EXPECT_EQ(gEffectCalls[1].effect, 'f');
    EXPECT_NE(gEffectCalls[1].source, nullptr) << "the final chain reads what the opaque one wrote";
    // Checked only after the final step, because the textures have to survive from the opaque step
    // to this one.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), m_Taken);
}

// Three effects alternate between the first texture and a scratch; the scratch the last effect
// no longer uses still goes back.
TEST_F(ImageEffectsTest, ALongerChainReturnsEveryScratchTexture)
{
    ImageFilters filters;
    for (auto* callback : {&RecordEffect<'a'>, &RecordEffect<'b'>, &RecordEffect<'c'>})
        filters.AddImageFilter(MakeEffect(callback));
    // The second round shows that the filters stay in the list after a render and that the chain
    // can be prepared again.
    for (int frame = 0; frame < 2; ++frame)
    {
        filters.Prepare(false, false, 1);
        filters.DoRender(nullptr, true, false, false, false);
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), m_Taken) << "frame " << frame;
    }
    // Three effects in each of two frames.
    EXPECT_EQ(gEffectCalls.size(), 6u);
}

namespace
{
// Draws reach the recording device as buffer draws or dynamic-VBO chunks, whichever the
// immediate-mode quad uses.
size_t CountBlitDraws()
{
    // The total only grows while a test draws, so callers compare it before and after a blit.
    RecordingGfxDevice& device = GetCamerasTestDevice();
    return device.m_Draws.size() + device.Recorder().m_DrawnChunks.size();
}
} // namespace

TEST_F(ImageEffectsTest, MaterialBlitsDrawTheirPassesAndRefuseAPassPastTheLast)
{
    TestScriptMapper shaders;
    Shader* shader = shaders.Add("Test/TwoPassBlit", 2, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
    ASSERT_EQ(material->GetPassCount(), 2);
    // The name appears in the error messages counted below.
    material->SetName("Two");
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* source = pool.GetTempBuffer(64, 32, 0, 0, 0, 0, 1);
    RenderTexture* destination = pool.GetTempBuffer(64, 32, 0, 0, 0, 0, 1);
    // Init writes the ID through a reference, so the lambda is what allows the result to be const.
    const int32_t mainTex = []
    {
        int32_t id = -1;
        FastPropertyName::Init(id, "_MainTex");
        return id;
    }();

    LogMessageCapture log;
    struct BlitCase
    {
        int pass;
        size_t draws;
        int errors;
    };
    // With two passes, 0 and 1 are valid. -1 draws them all, so two draws, and 1 draws only the
    // last. 3 is past the end, and -2 shows that -1 is the only negative number with a meaning:
    // both draw nothing and log one error.
    for (const BlitCase& test : {BlitCase {-1, 2, 0}, BlitCase {1, 1, 0}, BlitCase {3, 0, 1}, BlitCase {-2, 0, 1}})
    {
        const size_t before = CountBlitDraws();
        BlitWithMaterial(source, destination, *material, test.pass, true);
        EXPECT_EQ(CountBlitDraws() - before, test.draws) << "pass " << test.pass;
        EXPECT_EQ(RenderTexture::GetActive(0), destination) << "the target is bound before the pass is checked";
        EXPECT_EQ(material->GetTexture(mainTex), nullptr) << "the source is not left on the material";
    }
    EXPECT_EQ(LogMessageCapture::Count("Invalid pass number (3) for Graphics.Blit. Material=Two, npasses=2"), 1);
    EXPECT_EQ(LogMessageCapture::Count("Invalid pass number (-2) for Graphics.Blit. Material=Two, npasses=2"), 1);
    pool.ReleaseTempBuffer(source);
    pool.ReleaseTempBuffer(destination);
    // The last blit left `destination` as the active target, so the back buffer is made active
    // again.
    RenderTexture::SetBackBufferActive();
    DestroyObjectNow(material);
}

TEST_F(ImageEffectsTest, TheCopyMaterialIsMadeOnceFromItsShaderAndMissedLoudlyWithout)
{
    {
        // No shader mapper exists in this scope, so the copy shader cannot be found. The failure
        // is not remembered, as the successful call further down shows.
        LogMessageCapture log;
        EXPECT_EQ(GetBlitCopyMaterial(), nullptr);
        EXPECT_EQ(GetBlitCopyMaterial(), nullptr);
        EXPECT_EQ(LogMessageCapture::Count("Unable to use Blit. Shader is not yet initialized!"), 2)
            << "every attempt logs";
        const size_t before = CountBlitDraws();
        // Without the material the copy gives up quietly instead of drawing with nothing.
        CopyTextureToTarget(nullptr, nullptr);
        EXPECT_EQ(CountBlitDraws(), before);
    }
    TestScriptMapper shaders;
    // Registering the shader under this name is what makes the next request succeed.
    Shader* copy = shaders.Add("Hidden/BlitCopy", 1, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    Radir::Material* material = GetBlitCopyMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), copy);
    EXPECT_EQ(material->GetHideFlags(), 61);
    // The same pointer comes back, so the material is kept between calls and not made anew.
    EXPECT_EQ(GetBlitCopyMaterial(), material);
    RenderTexture* source = GetRenderBufferManager().GetTempBuffer(16, 16, 0, 0, 0, 0, 1);
    const size_t before = CountBlitDraws();
    CopyTextureToTarget(source, nullptr);
    // The copy shader has one pass, so one copy is one draw.
    EXPECT_EQ(CountBlitDraws() - before, 1u);
    GetRenderBufferManager().ReleaseTempBuffer(source);
    DestroyObjectNow(material);
}
