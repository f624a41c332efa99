/*
 * Checks a GUI text's screen rectangle, its hit testing through a camera's GUI layer, its
 * behaviour without a font, and its reset. The fixture builds texts over one grid font with fixed
 * letter sizes, so positions can be worked out by hand. A text has to be rendered by a layer
 * before that layer's hit test finds it. Rendering can leave entries in the shared text mesh
 * cache, which is emptied after each test.
 */
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Fonts/Tests/TextLayoutTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <string>
#include <vector>

using TextRenderingPrivate::GUIText;

namespace
{
// GUI text over the grid font (letters 6 wide, lines 12 high) on a camera with a GUI layer.
class GUITextTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        GridFontTest::MakeGridFont(*font);
        font->m_DefaultMaterial = PPtr<Radir::Material>(material.object);
    }
    void TearDown() override
    {
        TextRenderingPrivate::FlushTextMeshCache();
        CameraTest::TearDown();
    }

    GUIText& MakeText(const char* text, Vector3f position)
    {
        Radir::GameObject* gameObject = CreateGameObject("text", "Transform", "GUIText", nullptr);
        m_GameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetLocalPosition(position);
        auto* guiText = static_cast<GUIText*>(gameObject->GetComponentByClass(GUIText::kClassID));
        guiText->m_Text = text;
        guiText->m_Font = PPtr<TextRenderingPrivate::Font>(font.object);
        return *guiText;
    }

    GUILayer& AddLayer(Camera& camera)
    {
        CoreString error;
        auto* layer
            = static_cast<GUILayer*>(AddComponent(*camera.GetGameObjectPtr(), GUILayer::kClassID, nullptr, &error));
        EXPECT_NE(layer, nullptr) << error.c_str();
        return *layer;
    }

    ScopedManager<TextRenderingPrivate::Font> font;
    ScopedManager<Radir::Material> material;
};

TEST_F(GUITextTest, AMiddleCentreTextIsCentredOnTheScreenInWholePixels)
{
    GUIText& text = MakeText("ab", Vector3f(0.5f, 0.5f, 0.0f));
    text.m_Anchor = 4;
    // The middle of a 640 by 360 screen is (320, 180). Two letters of 6 make the text 12 wide and
    // its one line is 12 high, so the lower corner is (320 - 6, 180 - 6) = (314, 174).
    const Rectf rect = text.GetScreenRect(Rectf());
    EXPECT_FLOAT_EQ(rect.x, 314.0f);
    EXPECT_FLOAT_EQ(rect.y, 174.0f);
    EXPECT_FLOAT_EQ(rect.width, 12.0f);
    EXPECT_FLOAT_EQ(rect.height, 12.0f);
    text.m_Text = "";
    EXPECT_FLOAT_EQ(text.GetScreenRect(Rectf()).width, 0.0f);
}

TEST_F(GUITextTest, TheCamerasLayerFindsTheTextOnceItHasRendered)
{
    Camera& camera = MakeCamera("eye");
    GUILayer& layer = AddLayer(camera);
    GUIText& text = MakeText("ab", Vector3f(0.5f, 0.5f, 0.0f));
    text.m_Anchor = 4;
    EXPECT_EQ(layer.HitTest(Vector3f(316.0f, 176.0f, 0.0f)), nullptr) << "queued until a layer renders";
    layer.Render();
    // (316, 176) lies inside the rectangle from (314, 174) to (326, 186), while x = 300 in the
    // next check is left of it.
    EXPECT_EQ(layer.HitTest(Vector3f(316.0f, 176.0f, 0.0f)), &text);
    EXPECT_EQ(layer.HitTest(Vector3f(300.0f, 176.0f, 0.0f)), nullptr);
}

// Kept outside the test because the log callback is a plain function and can't capture a local. It
// lasts between runs, so the test clears it before registering the callback.
std::vector<int> gDefaultFontMessageTypes;
void RecordDefaultFontMessageType(const char* message, const char*, int logType, bool)
{
    if (std::string(message).find("Couldn't load default font!") != std::string::npos)
        gDefaultFontMessageTypes.push_back(logType);
}

// The missing default font is a plain log entry, not an error.
TEST_F(GUITextTest, WithoutAFontOrTheDefaultFontNothingIsDrawn)
{
    LogMessageCapture log;
    gDefaultFontMessageTypes.clear();
    GetGlobalCallbacks().logMessage.Register(&RecordDefaultFontMessageType);
    GUIText& text = MakeText("ab", Vector3f(0.5f, 0.5f, 0.0f));
    // Takes away the grid font that MakeText assigned, which leaves the default font as the
    // remaining choice.
    text.m_Font = PPtr<TextRenderingPrivate::Font>();
    text.RenderGUIElement(Rectf(0.0f, 0.0f, 640.0f, 360.0f));
    GetGlobalCallbacks().logMessage.Unregister(&RecordDefaultFontMessageType);
    EXPECT_EQ(log.Count("Couldn't load default font!"), 1);
    EXPECT_EQ(gDefaultFontMessageTypes, std::vector<int>({kLogTypeLog}));
    // No mesh was built for the text. The count can be compared with 0 because TearDown empties
    // the cache after each test.
    EXPECT_EQ(TextRenderingPrivate::GetTextMeshCacheSize(), 0);
}

TEST_F(GUITextTest, ResetKeepsTheTextAndRestoresTheLayout)
{
    GUIText& text = MakeText("ab", Vector3f(0.0f, 0.0f, 0.0f));
    // The three settings are moved off their defaults first, so the checks can tell a restored
    // value from one that was never changed.
    text.m_Anchor = 8;
    text.m_TabSize = 2.0f;
    text.m_PixelCorrect = false;
    text.Reset();
    EXPECT_EQ(text.m_Anchor, 0);
    EXPECT_FLOAT_EQ(text.m_TabSize, 4.0f);
    EXPECT_TRUE(text.m_PixelCorrect);
    EXPECT_EQ(text.m_Text, "ab");
}
} // namespace
