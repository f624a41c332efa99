/*
 * Drives the script classes for render textures, graphics, screen and cursor down to the native
 * objects and a recording device, then checks what arrived there. The fixture swaps in its own
 * capabilities, device, back buffer and screen manager through engine globals, and undoes this in
 * TearDown. Script textures made by the fixture are remembered and destroyed there, while
 * temporaries belong to the pool. A texture is first only a description; asking for its buffers or
 * binding it creates the surfaces, and from then on its shape is fixed.
 */
#include "Runtime/Cameras/Camera/CameraBindingCalls.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/RenderTextureBindingCalls.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "ScriptApi/Rendering/Cursor.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/Objects.h"

#include <memory>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace RenderTargetScriptCases
{
using ScriptApiTests::CatchManaged;
using ScriptRT = RadirEngine::RenderTexture;
using RadirEngine::RenderTextureFormat;
using RadirEngine::RenderTextureReadWrite;

// Reports a fixed screen size and density, and keeps the last cursor request in a plain field so
// that a test can read it back.
class PhoneScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 1334; }
    int GetHeight() const override { return 750; }
    float GetDPI() const override { return 326.0f; }
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    bool cursorVisible = true;
};

// A recording device rendering to textures up to 2048 pixels a side, with a back buffer, the
// texture pool and a phone's screen, for the length of a test.
class RenderTargetScripts : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        RegisterRenderTextureBindingCalls();
        // A full copy, since the capabilities are one global record that the next lines change
        // through a reference.
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.supportsRenderTextures = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRenderTextureSupport = 2;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        m_Device = std::make_unique<RecordingGfxDevice>(8);
        SetGfxDevice(m_Device.get());
        SetRealGfxDevice(m_Device.get());
        // Created only when absent and not removed in TearDown, so later tests find the same map.
        if (GetRenderSurfaceOwnerMap() == nullptr)
            CreateRenderSurfaceOwnerMap();
        m_BackColor.isBackBuffer = m_BackDepth.isBackBuffer = true;
        m_BackColor.isColor = true;
        m_BackColor.width = m_BackDepth.width = 1334;
        m_BackColor.height = m_BackDepth.height = 750;
        // The device gets the addresses of fixture members. Tests compare the active surface with
        // &m_BackColor to tell that drawing goes to the screen.
        m_Device->SetBackBufferRecords(&m_BackColor, &m_BackDepth);
        SetScreenManager(&m_Screen);
        InitializeRenderBufferManager();
    }
    void TearDown() override
    {
        // The pool and the remaining textures go while the device is still set. The globals are
        // cleared before m_Device is reset, as they hold bare pointers that would otherwise
        // dangle.
        ShutdownRenderBufferManager();
        // A texture that a test has already destroyed has no native pointer left, and is passed
        // over instead of being destroyed twice.
        for (ScriptRT* script : m_Made)
            if (Object* native = ScriptingObjectGetCachedPtr(script))
                DestroyObjectNow(native);
        SetScreenManager(nullptr);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
        BindingTest::TearDown();
    }

    // Runs the full constructor on a new script object and records it for TearDown. Use it for
    // textures the test owns; one taken from the pool must not be added to m_Made.
    ScriptRT* NewTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
        RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default)
    {
        ScriptRT* script = managed::New<ScriptRT>();
        script->ConstructFull(width, height, depth, format, readWrite);
        m_Made.push_back(script);
        return script;
    }
    // The leading colons pick the engine's own class; ScriptRT is the script wrapper with the same
    // name. Call this before destroying the native texture, because the wrapper loses its pointer
    // then.
    static ::RenderTexture* Native(ScriptRT* script)
    {
        return Object::DynamicCast<::RenderTexture>(ScriptingObjectGetCachedPtr(script));
    }

    // Sole owner of the device; the two global device pointers only borrow it.
    std::unique_ptr<RecordingGfxDevice> m_Device;
    RenderSurfaceBase m_BackColor {};
    RenderSurfaceBase m_BackDepth {};
    PhoneScreen m_Screen;
    std::vector<ScriptRT*> m_Made;

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(RenderTargetScripts, ConstructorsStoreTheShapeAndDepthBitsMapToFormats)
{
    ScriptRT* script = NewTexture(64, 32, 24, RenderTextureFormat::ARGB32, RenderTextureReadWrite::sRGB);
    ::RenderTexture* texture = Native(script);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(script->get_width(), 64);
    EXPECT_EQ(script->get_height(), 32);
    EXPECT_EQ(texture->GetColorFormat(), 0);
    EXPECT_FALSE(texture->GetSRGBReadWrite()) << "no sRGB conversion outside linear space";
    EXPECT_FALSE(texture->IsCreated()) << "surfaces come with first use";

    // Zero or fewer bits mean no depth (0), 1 to 16 bits give format 1, and more than 16 give
    // format 2. The pairs 16/17 and 0/1 sit on either side of the limits.
    const struct
    {
        int32_t bits;
        int format;
    } depths[] = {{-8, 0}, {0, 0}, {1, 1}, {16, 1}, {17, 2}, {24, 2}};
    for (const auto& depth : depths)
    {
        // Depth can be changed again and again here because the surfaces do not exist yet.
        script->set_depth(depth.bits);
        EXPECT_EQ(texture->GetDepthFormat(), depth.format) << depth.bits << " bits";
    }
}

TEST_F(RenderTargetScripts, BuffersCreateTheSurfacesAndShapeSettersAreThenRefused)
{
    ScriptRT* script = NewTexture(64, 32, 16, RenderTextureFormat::ARGB32);
    ::RenderTexture* texture = Native(script);
    BindingTests::LogEntries log;
    // A count that isn't allowed is logged and dropped, not rounded to a neighbour: the texture
    // keeps 1.
    script->set_antiAliasing(3);
    EXPECT_TRUE(log.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(texture->GetAntiAliasing(), 1);

    // Asking for a buffer creates the surfaces. The returned value carries the texture's instance
    // id and the surface pointer, and both are compared with the native texture below.
    const RadirEngine::RenderBuffer color = script->GetColorBufferValue();
    const RadirEngine::RenderBuffer depth = script->GetDepthBufferValue();
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(color.m_RenderTextureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(color.m_BufferPtr, texture->GetColorSurface());
    EXPECT_EQ(depth.m_BufferPtr, texture->GetDepthSurface());
    EXPECT_NE(depth.m_BufferPtr, nullptr);

    // Empties the log of the antiAliasing message, so that the count below covers the two refused
    // setters.
    BindingTests::LogEntries::Entries().clear();
    script->set_width(128);
    script->set_format(RenderTextureFormat::RGB565);
    EXPECT_EQ(script->get_width(), 64);
    EXPECT_EQ(texture->GetColorFormat(), 0);
    EXPECT_GE(BindingTests::LogEntries::Entries().size(), 2u) << "each refused setter logs";

    script->set_isPowerOfTwo(true);
    script->DiscardContents();
    EXPECT_EQ(m_Device->Count("DiscardContents"), 2) << "colour and depth";
}

TEST_F(RenderTargetScripts, TemporariesComeFromThePoolAndAreReturnedOnce)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    ScriptRT* temp = ScriptRT::GetTemporaryDefault(32, 16, 24);
    ASSERT_NE(temp, nullptr);
    ::RenderTexture* texture = Native(temp);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(temp->get_width(), 32);
    EXPECT_EQ(texture->GetDepthFormat(), 2);
    EXPECT_FALSE(texture->IsCreated()) << "a script's temporary is made on first use";
    // The pool counts the texture as taken from the moment it is handed out, although its surfaces
    // do not exist yet.
    EXPECT_EQ(pool.GetTakenCount(), 1);

    ScriptRT::ReleaseTemporary(temp);
    EXPECT_EQ(pool.GetTakenCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), 1);
    {
        BindingTests::LogEntries log;
        // The second release must leave the free list at one entry. Were the texture listed twice,
        // two later requests could be served the same one.
        ScriptRT::ReleaseTemporary(temp);
        EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    }
    EXPECT_EQ(pool.GetFreeCount(), 1);
    ScriptRT::ReleaseTemporary(nullptr);

    EXPECT_EQ(ScriptRT::GetTemporaryDefault(32, 16, 24), temp) << "the same shape is served from the free list";
    EXPECT_NE(ScriptRT::GetTemporaryDefault(32, 16, 0), temp) << "another depth is another shape";
    EXPECT_EQ(pool.GetTakenCount(), 2);
}

TEST_F(RenderTargetScripts, SetRenderTargetBindsTheTextureAndNullTheScreen)
{
    ScriptRT* script = NewTexture(64, 32, 16, RenderTextureFormat::ARGB32);
    // Nothing has asked for the texture's buffers before this point, so the binding itself has to
    // bring the surfaces into being. The viewport follows the new target's 64 by 32.
    RadirEngine::Graphics::SetRenderTarget(script);
    ::RenderTexture* texture = Native(script);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), texture->GetColorSurface());
    EXPECT_EQ(::RenderTexture::GetActive(0), texture);
    EXPECT_EQ(m_Device->GetViewport().width, 64);
    EXPECT_EQ(m_Device->GetViewport().height, 32);

    RadirEngine::Graphics::SetRenderTarget(nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), &m_BackColor);
    EXPECT_EQ(m_Device->GetViewport().width, 1334);

    // Binding by the two buffer values leads back to the same active texture as binding the
    // texture itself.
    RadirEngine::Graphics::SetRenderTargetBuffers(script->GetColorBufferValue(), script->GetDepthBufferValue());
    EXPECT_EQ(::RenderTexture::GetActive(0), texture);
}

TEST_F(RenderTargetScripts, BadBuffersRaiseArgumentExceptions)
{
    ScriptRT* script = NewTexture(64, 32, 16, RenderTextureFormat::ARGB32);
    // Fetching the buffers creates the surfaces but binds nothing, which the check for a null
    // active surface after the loop relies on.
    const RadirEngine::RenderBuffer color = script->GetColorBufferValue();
    const RadirEngine::RenderBuffer depth = script->GetDepthBufferValue();
    const RadirEngine::RenderBuffer none {};
    const struct
    {
        RadirEngine::RenderBuffer color, depth;
        const char* message;
    } cases[] = {
        {color, none, "Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {none, depth, "Graphics.SetRenderTarget called with bad color RenderBuffer."},
    };
    // Each case pairs one good buffer with an empty one, so the message shows which of the two was
    // turned down.
    for (const auto& bad : cases)
    {
        const auto raised = CatchManaged([&] { RadirEngine::Graphics::SetRenderTargetBuffers(bad.color, bad.depth); });
        EXPECT_EQ(raised.className, "System.ArgumentException");
        EXPECT_EQ(raised.message, bad.message);
    }
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), nullptr) << "nothing was bound";

    // A texture destroyed under the script counts as none: drawing goes back to the screen.
    DestroyObjectNow(Native(script));
    const auto raised = CatchManaged([&] { RadirEngine::Graphics::SetRenderTarget(script); });
    EXPECT_EQ(raised.className, "(nothing raised)");
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), &m_BackColor);
}

TEST_F(RenderTargetScripts, ScreenAndCursorReachTheScreenManager)
{
    EXPECT_EQ(RadirEngine::Screen::get_width(), 1334);
    EXPECT_EQ(RadirEngine::Screen::get_height(), 750);
    EXPECT_FLOAT_EQ(RadirEngine::Screen::get_dpi(), 326.0f);
    RadirEngine::Cursor::set_visible(false);
    EXPECT_FALSE(m_Screen.cursorVisible);
    // With no manager the size reads as 0 and the cursor request is dropped, so the field keeps
    // the false written before.
    SetScreenManager(nullptr);
    EXPECT_EQ(RadirEngine::Screen::get_width(), 0);
    RadirEngine::Cursor::set_visible(true);
    EXPECT_FALSE(m_Screen.cursorVisible);
}

// Graphics.Blit needs a material: without one the call raises before anything is drawn.
TEST_F(RenderTargetScripts, BlitWithoutAMaterialRaisesAnArgumentException)
{
    // The fixture's own SetUp registers the render-texture calls; the camera calls are added here
    // for this test alone.
    RegisterCameraBindingCalls();
    ScriptRT* target = NewTexture(64, 64, 0, RenderTextureFormat::ARGB32, RenderTextureReadWrite::sRGB);
    // The source is null too, yet the exception names the material, so that is the argument
    // reported.
    const auto raised = CatchManaged([&] { RadirEngine::Graphics::Blit(nullptr, target, nullptr); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "material is null");
}
} // namespace RenderTargetScriptCases
