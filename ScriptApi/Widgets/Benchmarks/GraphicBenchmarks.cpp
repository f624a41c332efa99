// Image mesh generation in each draw mode (simple, sliced, tiled: a 32-pixel tile over 1024 x 1024,
// radial fill) beside a bare four-vertex quad written into plain arrays; and the graphic raycaster
// over 1,000 graphics of an overlay canvas beside a plain loop of rectangle tests.
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace WidgetsBenchmarks
{
namespace
{
// Reports a fixed 1024 x 768 screen, so results do not depend on a real display. The pointer sweep
// and the scroll drag position are chosen to fall inside this area.
class BenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 1024; }
    int GetHeight() const override { return 768; }
};

// The cast is unchecked: it holds only for objects created with a RectTransform component, as
// Drawn creates them.
RadirEngine::RectTransform* BenchRectOf(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(gameObject.GetTransform()));
}

} // namespace

// Builds the canvas on the first call and hands out the same one afterwards, so the engine must be
// started before that call. Objects put under it by Drawn are not removed here, so later work on
// the whole canvas also covers what earlier benchmarks added.
Radir::GameObject& OverlayCanvas()
{
    static Radir::GameObject* root = []
    {
        // Static because SetScreenManager is given its address, which has to outlive this
        // initializer.
        static BenchScreen screen;
        SetScreenManager(&screen);
        Radir::GameObject* gameObject = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        auto* canvas = static_cast<UI::Canvas*>(gameObject->GetComponentExactClass(UI::Canvas::kClassID));
        // The render mode is changed while the canvas is disabled, so enabling it happens with the
        // overlay mode already in place.
        canvas->SetEnabled(false);
        canvas->SetRenderMode(UI::Overlay);
        canvas->SetEnabled(true);
        canvas->UpdateBatches(true);
        return gameObject;
    }();
    return *root;
}

// Each call adds a new object under the shared canvas. It carries a CanvasRenderer but no script;
// callers add the Image, Text or other component themselves.
Radir::GameObject& Drawn(float width, float height)
{
    Radir::GameObject* gameObject = CreateGameObject("Drawn", "RectTransform", "CanvasRenderer", nullptr);
    gameObject->GetTransform()->SetParent(OverlayCanvas().GetTransform());
    BenchRectOf(*gameObject)->set_sizeDelta({width, height});
    return *gameObject;
}

} // namespace WidgetsBenchmarks

namespace
{
using RadirEngine::UI::Image;
using RadirEngine::UI::ImageDrawMode;
using RadirEngine::UI::ImageFillShape;
using RadirEngine::UI::VertexHelper;

using WidgetsBenchmarks::Drawn;
using WidgetsBenchmarks::OverlayCanvas;

// Makes a square sprite over a blank texture of its own, with the pivot in the middle and the same
// border on all four sides. Size 64 with border 16 leaves a 32 x 32 centre; border 0 leaves
// nothing to slice.
RadirEngine::Sprite* BenchSprite(int32_t size, float border)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(size, size, RadirEngine::TextureFormat::RGBA32, false);
    return RadirEngine::Sprite::Create(texture, {0, 0, float(size), float(size)}, {0.5f, 0.5f}, 100.0f, 0,
        RadirEngine::SpriteMeshType::FullRect, {border, border, border, border});
}

Image* BenchImage(ImageDrawMode mode, float width, float height, int32_t spriteSize, float border)
{
    auto* image = static_cast<Image*>(WidgetsBenchmarks::AddScript(Drawn(width, height), managed::ClassOf<Image>()));
    image->SetSprite(BenchSprite(spriteSize, border));
    image->SetDrawMode(mode);
    // Only the filled mode uses these two settings. A fraction of 0.6 of a full circle is 216
    // degrees, or 2.4 quarters, so the sweep ends partway through a quarter instead of on an edge
    // between two.
    if (mode == ImageDrawMode::Filled)
    {
        image->SetFillShape(ImageFillShape::FullCircle);
        image->SetFillFraction(0.6f);
    }
    return image;
}

void RunImageMesh(benchmark::State& state, Image* image)
{
    // One helper serves all four image benchmarks, so its storage can be reused between runs. It
    // is not cleared here; starting a fresh mesh is left to OnPopulateMesh.
    static VertexHelper* helper = VertexHelper::New();
    for (auto _ : state)
    {
        image->OnPopulateMesh(helper);
        benchmark::DoNotOptimize(helper->get_currentVertCount());
    }
    // Read after the loop, so it describes the mesh left by the last iteration and lets the time
    // be weighed against the vertices produced.
    state.counters["vertices"] = double(helper->get_currentVertCount());
}

void BM_ImageMeshSimple(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps one image for all of them. Being local, it is also initialized only after the
    // engine has started.
    static Image* image = BenchImage(ImageDrawMode::Simple, 200, 100, 64, 0);
    RunImageMesh(state, image);
}
BENCHMARK(BM_ImageMeshSimple);

void BM_ImageMeshSliced(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    static Image* image = BenchImage(ImageDrawMode::Sliced, 200, 100, 64, 16);
    RunImageMesh(state, image);
}
BENCHMARK(BM_ImageMeshSliced);

void BM_ImageMeshTiled32In1024(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    // At one unit per pixel, 1024 / 32 gives 32 tiles along each side, 1,024 in all.
    static Image* image = BenchImage(ImageDrawMode::Tiled, 1024, 1024, 32, 0);
    RunImageMesh(state, image);
}
BENCHMARK(BM_ImageMeshTiled32In1024);

void BM_ImageMeshRadial(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    static Image* image = BenchImage(ImageDrawMode::Filled, 200, 200, 64, 0);
    RunImageMesh(state, image);
}
BENCHMARK(BM_ImageMeshRadial);

// The peer: one quad's four vertices and six indices into reused plain arrays.
void BM_BareQuadWrite(benchmark::State& state)
{
    struct Vertex
    {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<Vertex> vertices;
    std::vector<int32_t> indices;
    float x0 = -100.0f;
    for (auto _ : state)
    {
        // Clearing keeps the capacity, so only the first iteration pays for growing the arrays.
        vertices.clear();
        indices.clear();
        // Makes the compiler treat x0 as unknown in every pass; otherwise the corners could be
        // worked out ahead of the loop.
        benchmark::DoNotOptimize(x0);
        // The corners run from (-100, -50) to (100, 50), the same 200 x 100 as the simple image.
        // The two triangles, 0-1-2 and 2-3-0, share the diagonal between corners 0 and 2.
        vertices.push_back({x0, -50, 0, 255, 255, 255, 255, 0, 0});
        vertices.push_back({x0, 50, 0, 255, 255, 255, 255, 0, 1});
        vertices.push_back({-x0, 50, 0, 255, 255, 255, 255, 1, 1});
        vertices.push_back({-x0, -50, 0, 255, 255, 255, 255, 1, 0});
        for (int32_t index : {0, 1, 2, 2, 3, 0})
            indices.push_back(index);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_BareQuadWrite);

// Shared by the raycaster scene and the plain loop so both test the same number. It fills 25 rows
// of 40; a larger count would add rows above the 750 units the pointer sweeps.
constexpr int kRaycastGraphics = 1000;

struct RaycastScene
{
    RadirEngine::UI::GraphicRaycaster* raycaster;
    RadirEngine::UI::PointerEventRecord* pointer;
    managed::List<RadirEngine::UI::RaycastHitRecord>* results;
};

// 1,000 graphics of 30 x 20 on a 40 x 25 grid over the screen.
RaycastScene& MakeRaycastScene()
{
    // Built once and kept, since a second build would put another 1,000 images on the shared
    // canvas.
    static RaycastScene scene = []
    {
        RaycastScene made {};
        Radir::GameObject& canvas = OverlayCanvas();
        made.raycaster = static_cast<RadirEngine::UI::GraphicRaycaster*>(
            WidgetsBenchmarks::AddScript(canvas, managed::ClassOf<RadirEngine::UI::GraphicRaycaster>()));
        for (int i = 0; i < kRaycastGraphics; ++i)
        {
            Radir::GameObject& drawn = Drawn(30, 20);
            WidgetsBenchmarks::AddScript(drawn, managed::ClassOf<Image>());
            // Graphic 41 is column 1, row 1 and lands at (40, 40). Columns are 25 apart but
            // graphics are 30 wide, so neighbours overlap by 5; rows are 30 apart and 20 high,
            // which leaves gaps of 10 where nothing is hit.
            drawn.GetTransform()->SetPosition(
                Vector3f(float(i % 40) * 25.0f + 15.0f, float(i / 40) * 30.0f + 10.0f, 0));
        }
        // Runs once all the images are placed, so the canvas work it triggers falls outside the
        // timed loop.
        UI::GetCanvasManager().WillRenderCanvases();
        made.pointer = managed::New<RadirEngine::UI::PointerEventRecord>();
        made.results = managed::List<RadirEngine::UI::RaycastHitRecord>::New();
        return made;
    }();
    return scene;
}

void BM_GraphicRaycasterThousandGraphics(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    RaycastScene& scene = MakeRaycastScene();
    int step = 0;
    for (auto _ : state)
    {
        // Both coordinates advance by one each step but wrap at 1000 and 750, so the path repeats
        // only after 3,000 steps and meets hits, overlaps and gaps alike.
        scene.pointer->m_Position = {float(step % 1000) + 0.5f, float(step % 750) + 0.5f};
        ++step;
        // Emptied each time so the count belongs to a single raycast.
        scene.results->Clear();
        scene.raycaster->Raycast(scene.pointer, scene.results);
        benchmark::DoNotOptimize(scene.results->get_Count());
    }
}
BENCHMARK(BM_GraphicRaycasterThousandGraphics)->Unit(benchmark::kMicrosecond);

// The peer: the same 1,000 rectangles tested in a plain loop, hits sorted by depth.
void BM_PlainRectangleTestLoop(benchmark::State& state)
{
    struct Box
    {
        float minX, minY, maxX, maxY;
        int depth;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < kRaycastGraphics; ++i)
    {
        // These positions must stay equal to those in MakeRaycastScene, or the two benchmarks no
        // longer test the same layout.
        const float x = float(i % 40) * 25.0f + 15.0f;
        const float y = float(i / 40) * 30.0f + 10.0f;
        boxes.push_back({x - 15, y - 10, x + 15, y + 10, i});
    }
    std::vector<const Box*> hits;
    int step = 0;
    for (auto _ : state)
    {
        // The half keeps the point off box edges, which lie on whole numbers. Step 226 gives
        // (226.5, 226.5), inside boxes 288 and 289; the sort then puts 289 first because its depth
        // is greater.
        const float px = float(step % 1000) + 0.5f;
        const float py = float(step % 750) + 0.5f;
        ++step;
        hits.clear();
        for (const Box& box : boxes)
            if (px >= box.minX && px <= box.maxX && py >= box.minY && py <= box.maxY)
                hits.push_back(&box);
        std::sort(hits.begin(), hits.end(), [](const Box* a, const Box* b) { return b->depth < a->depth; });
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_PlainRectangleTestLoop)->Unit(benchmark::kMicrosecond);
} // namespace
