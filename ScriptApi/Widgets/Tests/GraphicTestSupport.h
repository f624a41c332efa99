#pragma once

#include "Runtime/Texturing/ScreenManager.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"

#include <vector>

namespace RadirEngine
{
struct Canvas;
struct Mesh;
struct Texture2D;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct VertexHelper;
}

// Graphics on an overlay canvas over a 400 x 300 screen, with sprites and textures made for the
// test and destroyed with it.
namespace WidgetsTests
{
class GraphicTestScreen : public ScreenManager
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    float GetDPI() const override { return dpi; }
    int width = 400;
    int height = 300;
    float dpi = 0.0f;
};

class GraphicTest : public LayoutTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A root overlay canvas fitted to the screen (its centre at the screen's centre).
    Radir::GameObject& NewCanvas(const char* name = "Canvas", bool pixelPerfect = false);
    static RadirEngine::Canvas* CanvasOf(Radir::GameObject& gameObject);
    // A rect with a canvas renderer under the parent, `width` x `height`, centred on it.
    Radir::GameObject& NewDrawn(
        const char* name, Radir::GameObject& parent, float width = 100.0f, float height = 100.0f);
    template<class T>
    T* NewGraphic(const char* name, Radir::GameObject& parent, float width = 100.0f, float height = 100.0f)
    {
        return Add<T>(NewDrawn(name, parent, width, height));
    }
    // A readable RGBA32 texture whose pixels all have the colour.
    RadirEngine::Texture2D* NewTexture(int32_t width, int32_t height, RadirEngine::Color color = {1, 1, 1, 1});
    RadirEngine::Sprite* NewSprite(
        RadirEngine::Texture2D* texture, RadirEngine::Rect rect, float pixelsPerUnit, RadirEngine::Vector4 border = {});
    // The canvases' frame step: the rebuilds, then the batches (which assign the depths).
    static void Draw();

    // The positions and first texture coordinates of a built mesh, per vertex.
    struct Vertex
    {
        float x, y, u, v;
    };
    static std::vector<Vertex> VerticesOf(RadirEngine::UI::VertexHelper* helper);
    static std::vector<int32_t> IndicesOf(RadirEngine::UI::VertexHelper* helper);

    GraphicTestScreen m_Screen;

private:
    ScreenManager* m_PreviousScreen = nullptr;
    std::vector<int32_t> m_Made;
};
} // namespace WidgetsTests
