// A GUI text drawn by its camera's GUI layer on Mesa lands inside the screen rectangle it reports,
// where the layer's hit test finds it.
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Fonts/Tests/TextLayoutTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <GLES3/gl3.h>

#include <vector>

using TextRenderingPrivate::GUIText;

namespace
{
// Every covered pixel white.
constexpr const char* kWhiteTextShader = "Shader \"Test/GUITextWhite\" {\n"
                                         "SubShader { ZTest Always Cull Off ZWrite Off Pass {\n"
                                         "  Program \"vp\" { SubProgram \"gles3 \" { \"#version 300 es\n"
                                         "#ifdef VERTEX\n"
                                         "uniform highp mat4 glstate_matrix_mvp;\n"
                                         "in highp vec4 in_POSITION0;\n"
                                         "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                                         "#endif\n"
                                         "#ifdef FRAGMENT\n"
                                         "out lowp vec4 color;\n"
                                         "void main() { color = vec4(1.0); }\n"
                                         "#endif\n\" } }\n"
                                         "  Program \"fp\" { SubProgram \"gles3 \" { \"#version 300 es\n"
                                         "#ifdef VERTEX\n"
                                         "uniform highp mat4 glstate_matrix_mvp;\n"
                                         "in highp vec4 in_POSITION0;\n"
                                         "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                                         "#endif\n"
                                         "#ifdef FRAGMENT\n"
                                         "out lowp vec4 color;\n"
                                         "void main() { color = vec4(1.0); }\n"
                                         "#endif\n\" } }\n"
                                         "} }\n"
                                         "Fallback Off\n"
                                         "}\n";

// Gives the test a grid font, whose letter sizes are known without a font file. The text mesh
// cache outlives a single test, so it is emptied before the base fixture tears down what the
// meshes were built with.
class GUITextOnMesaTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        GridFontTest::MakeGridFont(*font);
    }
    void TearDown() override
    {
        TextRenderingPrivate::FlushTextMeshCache();
        CameraTest::TearDown();
    }

    ScopedManager<TextRenderingPrivate::Font> font;
};
} // namespace

TEST_F(GUITextOnMesaTest, TheLayerDrawsTheTextInsideItsScreenRectangle)
{
    // Declared ahead of the swap, so its destructor runs after the swap's and the scope spans the
    // device's whole life.
    DriverLeakScope driver;
    GLESTestDeviceSwap swap;
    // A host without a usable GL ES context skips the test instead of failing it.
    if (!swap.Install())
        GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
    GfxDeviceGLES* device = swap.Get();
    ASSERT_NE(device, nullptr);
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    TestScriptMapper shaders;
    Radir::Material* material
        = Radir::Material::CreateMaterial(*shaders.AddText("Test/GUITextWhite", kWhiteTextShader), 0);
    ASSERT_NE(material, nullptr);
    // The text below is given a font but no material, so the white shader reaches the drawing
    // through the font's default material.
    font->m_DefaultMaterial = PPtr<Radir::Material>(material);

    Camera& camera = MakeCamera("eye");
    CoreString error;
    auto* layer = static_cast<GUILayer*>(AddComponent(*camera.GetGameObjectPtr(), GUILayer::kClassID, nullptr, &error));
    ASSERT_NE(layer, nullptr) << error.c_str();
    Radir::GameObject* holder = CreateGameObject("text", "Transform", "GUIText", nullptr);
    m_GameObjects.push_back(holder);
    // The position is a fraction of the screen, so 0.5 and 0.5 put the text in the middle, with
    // room on all sides for stray pixels to show up.
    holder->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    auto& text = *static_cast<GUIText*>(holder->GetComponentByClass(GUIText::kClassID));
    text.m_Text = "ab";
    text.m_Anchor = 4;
    text.m_Font = PPtr<TextRenderingPrivate::Font>(font.object);
    // The rectangle is taken before drawing, so the pixels are held against what the text reports
    // and not the other way round. An empty rectangle would leave nothing to compare, hence the
    // fatal check.
    const Rectf rect = text.GetScreenRect(Rectf());
    ASSERT_GT(rect.width, 0.0f);

    device->SetViewport(RectInt {0, 0, width, height});
    // Black with full alpha: pixels that no glyph covers end up with zero colour but a nonzero
    // alpha byte.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, ShaderPassContext {});
    layer->Render();
    // One 32-bit word per pixel matches RGBA with unsigned bytes. Rows of 4-byte pixels also meet
    // the default pack alignment of 4, so no padding comes between them.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    device->GetGLInterface().gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    size_t inside = 0, outside = 0;
    int litX = -1, litY = -1;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // On a little-endian host alpha is the top byte of the word. Masking it off leaves the
            // colour; without the mask the cleared background would count as lit as well.
            if ((pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu) == 0)
                continue;
            // glReadPixels returns the bottom row first, so y grows upwards here and is compared
            // with the rectangle without a flip. The far edges are exclusive: a 12-pixel width
            // starting at 314 takes in 314 to 325.
            const bool within = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            (within ? inside : outside) += 1;
            litX = x;
            litY = y;
        }
    }
    // Needed beside the next check, which would also pass if nothing had been drawn.
    EXPECT_GT(inside, 0u) << "the glyph quads are drawn";
    EXPECT_EQ(outside, 0u) << "nothing outside (" << rect.x << ", " << rect.y << ", " << rect.width << ", "
                           << rect.height << ")";
    // Asks at the centre of the last lit pixel, so the hit test is tied to a place where the text
    // was really drawn. It has to follow Render, since the layer finds a text once it has rendered
    // it.
    EXPECT_EQ(layer->HitTest(Vector3f(float(litX) + 0.5f, float(litY) + 0.5f, 0.0f)), &text);
    EXPECT_EQ(layer->HitTest(Vector3f(rect.x - 20.0f, rect.y, 0.0f)), nullptr);

    // The cached text meshes hold buffers of this device.
    TextRenderingPrivate::FlushTextMeshCache();
    // The font lets go of the material before it is destroyed, and both steps happen while the
    // device is still installed. The context goes last, after the device that draws through it.
    font->m_DefaultMaterial = PPtr<Radir::Material>();
    DestroyObjectNow(material);
    swap.Remove();
    DestroyMasterGraphicsContext();
}
