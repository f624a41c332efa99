/*
 * Puts a test screen in place of the player's for the length of a test and builds what a graphic
 * needs to draw on it: canvases, objects with a renderer, textures and sprites. Textures and
 * sprites are noted by instance ID in m_Made as they are made, and TearDown destroys those still
 * alive. Draw runs the canvases' frame step on demand, and the two readers copy a mesh builder's
 * contents into plain vectors that a test can compare.
 */
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

#include <gtest/gtest.h>

namespace WidgetsTests
{
void GraphicTest::SetUp()
{
    LayoutTest::SetUp();
    m_PreviousScreen = GetScreenManagerPtr();
    SetScreenManager(&m_Screen);
}

void GraphicTest::TearDown()
{
    LayoutTest::TearDown();
    // IDs are kept instead of pointers because an object may be gone by now, through the test or
    // the base teardown. Its ID then finds nothing and is skipped, where a kept pointer would
    // dangle.
    for (int32_t id : m_Made)
        if (::Object* made = Object::IDToPointer(id))
            DestroyObjectWithChecks(made, true);
    m_Made.clear();
    // The old screen returns last, so the teardown above still runs against the screen its
    // canvases were built on.
    SetScreenManager(m_PreviousScreen);
}

Radir::GameObject& GraphicTest::NewCanvas(const char* name, bool pixelPerfect)
{
    Radir::GameObject& root = NewRect(name);
    CoreString error;
    auto* canvas = static_cast<UI::Canvas*>(AddComponentByName(root, "Canvas", &error));
    EXPECT_NE(canvas, nullptr) << error.c_str();
    // The canvas is off while its mode and pixel snapping are set, so enabling it starts it with
    // both in place.
    canvas->SetEnabled(false);
    canvas->SetRenderMode(UI::Overlay);
    canvas->SetPixelPerfect(pixelPerfect);
    canvas->SetEnabled(true);
    canvas->UpdateBatches(true);
    return root;
}

RadirEngine::Canvas* GraphicTest::CanvasOf(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::Canvas*>(
        GetManagedWrapper(gameObject.GetComponentExactClass(UI::Canvas::kClassID)));
}

Radir::GameObject& GraphicTest::NewDrawn(const char* name, Radir::GameObject& parent, float width, float height)
{
    Radir::GameObject& drawn = NewRect(name, &parent, width, height);
    CoreString error;
    EXPECT_NE(AddComponentByName(drawn, "CanvasRenderer", &error), nullptr) << error.c_str();
    return drawn;
}

RadirEngine::Texture2D* GraphicTest::NewTexture(int32_t width, int32_t height, RadirEngine::Color color)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(width, height, RadirEngine::TextureFormat::RGBA32, false);
    m_Made.push_back(ScriptingObjectGetCachedPtr(texture)->GetInstanceID());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            texture->SetPixel(x, y, color);
    texture->Apply();
    return texture;
}

RadirEngine::Sprite* GraphicTest::NewSprite(
    RadirEngine::Texture2D* texture, RadirEngine::Rect rect, float pixelsPerUnit, RadirEngine::Vector4 border)
{
    RadirEngine::Sprite* sprite = RadirEngine::Sprite::Create(texture, rect, RadirEngine::Vector2 {0.5f, 0.5f},
        pixelsPerUnit, 0, RadirEngine::SpriteMeshType::FullRect, border);
    EXPECT_NE(sprite, nullptr);
    // EXPECT_NE records a failure but lets the function go on, so a null sprite must be kept from
    // the lookup here.
    if (sprite != nullptr)
        m_Made.push_back(ScriptingObjectGetCachedPtr(sprite)->GetInstanceID());
    return sprite;
}

void GraphicTest::Draw()
{
    UI::GetCanvasManager().WillRenderCanvases();
}

std::vector<GraphicTest::Vertex> GraphicTest::VerticesOf(RadirEngine::UI::VertexHelper* helper)
{
    std::vector<Vertex> vertices;
    for (int32_t i = 0; i < helper->get_currentVertCount(); ++i)
    {
        RadirEngine::UIVertex vertex {};
        helper->ReadVertex(vertex, i);
        vertices.push_back({vertex.position.x, vertex.position.y, vertex.uv0.x, vertex.uv0.y});
    }
    return vertices;
}

std::vector<int32_t> GraphicTest::IndicesOf(RadirEngine::UI::VertexHelper* helper)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < helper->get_currentIndexCount(); ++i)
        indices.push_back(helper->m_Indices->get_Item(i));
    return indices;
}
} // namespace WidgetsTests
