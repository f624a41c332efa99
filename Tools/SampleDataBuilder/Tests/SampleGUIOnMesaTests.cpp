// A GUI box and a label drawn by their styles during a repaint, through the real OpenGL ES device
// with the GUI shaders and the default font of the built-in resources: the box lands on its
// pixels, the camera's colour stays around it, and its group's clip cuts it; the label's glyphs
// land inside its rectangle, a selection behind the selected characters, a cursor one line high.
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Fonts/TextRenderingModule.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleText.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/MeshRendering/GenericDynamicVBO.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/Tests/SampleDataOnMesa.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
class SizedScreen : public ScreenManager
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int width = 0;
    int height = 0;
};

using SampleGUIOnMesa = SampleDataOnMesaTest;

Texture2D* MakeSolidTexture(SampleDataSession& session, uint8_t r, uint8_t g, uint8_t b)
{
    auto* texture = session.Create<Texture2D>();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr);
    texture->MakeTextureDataUnique();
    uint8_t* pixels = texture->GetTextureData()->GetPixels();
    for (int i = 0; i < 16; ++i)
    {
        pixels[i * 4 + 0] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
        pixels[i * 4 + 3] = 255;
    }
    texture->SetFilterMode(0);
    texture->UploadTexture(false);
    return texture;
}
} // namespace

TEST_F(SampleGUIOnMesa, ABoxCutByItsGroupALabelASelectionAndACursorLandOnTheirPixels)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    const std::string folder = m_Root + "/Data";
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    // What the mesh rendering module installs at engine start-up, which this program does not run:
    // without it the device's dynamic vertex buffer hands out no chunks and no GUI quad is drawn.
    SetDynamicVBOCreator(&GenericDynamicVBO::Create);
    GfxDevice* device = StartDevice();
    ASSERT_NE(device, nullptr);
    const GLEntryPointsGLES& gl = GL(device);
    const int width = GetMasterBackBufferWidthGLES(), height = GetMasterBackBufferHeightGLES();
    ASSERT_GE(width, 160);
    ASSERT_GE(height, 80);
    SizedScreen screen;
    screen.width = width;
    screen.height = height;
    ScreenManager* savedScreen = GetScreenManagerPtr();
    SetScreenManager(&screen);
    {
        SampleDataSession session(folder.c_str());
        UseDefaultResources(folder);
        // The engine makes its small built-in textures (the cursor's white) once the device is
        // ready; they live for the process.
        const std::set<InstanceID> beforeBuiltins = LiveObjects();
        InitializeBuiltinTextures();
        std::set<InstanceID> builtins;
        for (InstanceID id : LiveObjects())
            if (beforeBuiltins.count(id) == 0)
                builtins.insert(id);
        ASSERT_NE(GetWhiteTexture(), nullptr);
        CreateIMGUIModule();
        const bool ownsTextModule = GetITextRendering() == nullptr;
        if (ownsTextModule)
            TextRendering::CreateTextRenderingModule();
        // The clip texture goes to the device current when it is made: this one.
        ASSERT_NE(GetGUIClipMaterial(), nullptr);

        GUIStyle style;
        style.states[0].background.SetInstanceID(MakeSolidTexture(session, 255, 0, 0)->GetInstanceID());
        device->SetViewport(RectInt {0, 0, width, height});
        // The camera's colour.
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, GetDefaultPassContext());

        // The group starts at x 20 and is 60 wide: the box at (10, 10, 100, 50) inside it covers
        // screen x 30..80 before the cut at the group's right edge, 80.
        DisplayGUIState& state = GetDisplayGUIState(0);
        GUIEvent& event = state.GetEvent();
        event.type = kGUIRepaint;
        state.clipStack.BeginPass(event);
        state.clipStack.Push(event, Rectf(20, 0, 60, 200), Vector2f(0, 0), Vector2f(0, 0), false);
        DrawStyle(state, style, Rectf(10, 10, 100, 50), GUIContentData {}, false, false, false, false);
        // A label in the built-in font, white, in a pass of its own.
        GUIStyle label;
        label.states[0].textColor[0] = label.states[0].textColor[1] = label.states[0].textColor[2] = 1.0f;
        GUIContentData text;
        text.text = UTF16String("Hello");
        const Rectf labelRect(200, 100, 200, 40);
        state.clipStack.Pop(event);
        state.clipStack.EndPass(event);
        state.clipStack.BeginPass(event);
        DrawStyle(state, label, labelRect, text, false, false, false, false);
        // The same text focused with characters 1-3 selected in green, and a yellow cursor
        // before its first character.
        const Rectf fieldRect(200, 200, 200, 40);
        DrawStyleWithTextSelection(state, label, fieldRect, text, false, false, false, true, false, 1, 3,
            ColorRGBAf(1, 1, 0, 1), ColorRGBAf(0, 1, 0, 1));
        const Vector2f selectionStart = GetStyleCursorPixelPosition(label, fieldRect, text, 1);
        const Vector2f selectionEnd = GetStyleCursorPixelPosition(label, fieldRect, text, 3);
        const Rectf cursorRect(200, 260, 200, 40);
        DrawStyleCursor(state, label, cursorRect, text, 0, ColorRGBAf(1, 1, 0, 1));
        const float lineHeight = GetStyleLineHeight(label);
        state.clipStack.EndPass(event);

        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GUI rows count down from the top; the read rows up from the bottom.
        auto pixel = [&](int x, int y)
        {
            const uint8_t* p = pixels.data() + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
            return std::vector<int> {p[0], p[1], p[2]};
        };
        const std::vector<int> red {255, 0, 0}, blue {0, 0, 255};
        EXPECT_EQ(pixel(31, 11), red) << "inside the box";
        EXPECT_EQ(pixel(79, 59), red) << "last pixel inside the group";
        EXPECT_EQ(pixel(81, 30), blue) << "the box beyond the group's edge is cut";
        EXPECT_EQ(pixel(29, 30), blue) << "left of the box";
        EXPECT_EQ(pixel(50, 61), blue) << "below the box";
        EXPECT_EQ(pixel(50, 9), blue) << "above the box";
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
        auto inside = [](const Rectf& r, int x, int y)
        { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; };
        int lit = 0, stray = 0, selected = 0, cursor = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::vector<int> p = pixel(x, y);
                if (p == blue || p == red)
                    continue;
                if (p == std::vector<int> {0, 255, 0})
                {
                    ++selected;
                    EXPECT_TRUE(x >= selectionStart.x && x <= selectionEnd.x && inside(fieldRect, x, y))
                        << x << " " << y;
                }
                else if (p == std::vector<int> {255, 255, 0})
                {
                    ++cursor;
                    EXPECT_EQ(x, 200) << y;
                }
                else if (inside(labelRect, x, y))
                    ++lit;
                else if (!inside(fieldRect, x, y))
                    ++stray;
            }
        EXPECT_GT(lit, 20) << "the label's glyphs";
        EXPECT_EQ(stray, 0) << "nothing outside the box and the labels";
        EXPECT_GT(selected, 0) << "the selection behind the selected characters";
        EXPECT_NEAR(float(cursor), lineHeight, 1.0f) << "a cursor 1 wide and one line high";

        DestroyIMGUIModule();
        if (ownsTextModule)
            TextRendering::DestroyTextRenderingModule();
        DestroyObjectsBut(builtins);
    }
    SetScreenManager(savedScreen);
    StopDevice(device);
    SetDynamicVBOCreator(nullptr);
}
