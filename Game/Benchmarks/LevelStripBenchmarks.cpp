// A level list strip of 40 tiles paged every frame: each tile's focus (scale, raise, alpha) and
// its place in or out of the canvas from its viewport position, through the tiles' own code, beside
// the same arithmetic on plain records. One iteration is one frame; the budget is 16.7 ms.
#include "Game/Flow/Screens/LevelTile.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Tests/LevelBuilder.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
// Simulates paging through a row of 40 tiles, 400 units apart in a view 1,000 wide, and times one
// frame of it. Both benchmarks advance the same offset and turn it into viewport positions with
// ViewportX. One hands each position to LevelTile::Place on real engine objects, the other does
// the arithmetic on PlainTile records. MakeStrip has to start the engine before it creates the
// objects.
constexpr int kStripTiles = 40;
constexpr float kStripSpacing = 400.0f;
constexpr float kStripView = 1000.0f;
// A page every half second at 60 frames a second.
constexpr float kStripStep = kStripSpacing / 30.0f;

// Must run only once: the vector is static and a second call would append another forty tiles. The
// static reference in BM_LevelStripPagedFrame ensures that when the library reruns the benchmark.
std::vector<Game::LevelTile*>& MakeStrip()
{
    static std::vector<Game::LevelTile*> tiles;
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
    Radir::GameObject* strip = CreateGameObject("strip", "RectTransform", nullptr);
    auto* content = GameTests::LevelBuilder::Wrapper<RadirEngine::Transform>(*strip->GetTransform());
    CoreString error;
    for (int i = 0; i < kStripTiles; ++i)
    {
        Radir::GameObject* holder = CreateGameObject("tile", "RectTransform", nullptr);
        holder->GetTransform()->SetParent(strip->GetTransform());
        auto* script = static_cast<MonoBehaviour*>(
            AddComponent(*holder, MonoBehaviour::kClassID, managed::ClassOf<Game::LevelTile>(), &error));
        Radir::Component* group = AddComponentByName(*holder, "CanvasGroup", &error);
        // A missing script stops the program, since its instance is needed just below; a missing
        // canvas group only leaves that field unset.
        if (script == nullptr)
            std::abort();
        auto* tile = static_cast<Game::LevelTile*>(script->GetInstance());
        if (group != nullptr)
            tile->canvasGroup = GameTests::LevelBuilder::Wrapper<RadirEngine::CanvasGroup>(*group);
        tile->savedParent = content;
        // The same spacing as in ViewportX, so the tiles' own positions agree with the viewport
        // positions they are given.
        tile->basePosition = {kStripSpacing * float(i), 0.0f, 0.0f};
        tiles.push_back(tile);
    }
    return tiles;
}

// 0.5 is the middle of the view. At offset 0, tile 0 is at 0.5, tile 1 at 0.9 and tile 2 at 1.3.
float ViewportX(int tile, float offset)
{
    return (kStripSpacing * float(tile) - offset) / kStripView + 0.5f;
}

void BM_LevelStripPagedFrame(benchmark::State& state)
{
    static std::vector<Game::LevelTile*>& tiles = MakeStrip();
    float offset = 0.0f;
    const float end = kStripSpacing * float(kStripTiles - 1);
    for (auto _ : state)
    {
        // Wraps to the first tile before the offset can pass the last one at 15,600, so a full
        // sweep takes about 1,170 frames.
        offset = offset + kStripStep > end ? 0.0f : offset + kStripStep;
        for (int i = 0; i < kStripTiles; ++i)
            tiles[size_t(i)]->Place(ViewportX(i, offset));
    }
}
BENCHMARK(BM_LevelStripPagedFrame);

// Peer: the same focus and detach arithmetic written into plain records.
struct PlainTile
{
    float scale = 1.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    // Outside the 0 to 1 range of a focus, so the first comparison always differs and the first
    // frame writes its values.
    float lastFocus = -1.0f;
    bool detached = false;
};

void BM_PlainStripPagedFrame(benchmark::State& state)
{
    std::vector<PlainTile> tiles(kStripTiles);
    float offset = 0.0f;
    const float end = kStripSpacing * float(kStripTiles - 1);
    for (auto _ : state)
    {
        offset = offset + kStripStep > end ? 0.0f : offset + kStripStep;
        for (int i = 0; i < kStripTiles; ++i)
        {
            PlainTile& tile = tiles[size_t(i)];
            const float x = ViewportX(i, offset);
            if (!tile.detached)
            {
                // Focus is 1 at the centre and 0 from the view's edges outwards. At x = 0.7 it is
                // 0.6, which gives t = 0.36, scale 0.872, y = 51.2 and alpha 0.2.
                const float f = 1.0f - std::clamp(std::fabs(x - 0.5f) * 2.0f, 0.0f, 1.0f);
                if (f != tile.lastFocus)
                {
                    tile.lastFocus = f;
                    const float t = f * f;
                    tile.scale = 0.8f + 0.2f * t;
                    tile.y = 80.0f * (1.0f - t);
                    tile.alpha = std::clamp(2.0f * f - 1.0f, 0.0f, 1.0f);
                }
            }
            // Set after the focus step, so a tile leaving the range still gets a last update, and
            // one coming back is updated from the following frame.
            tile.detached = x < -0.2f || x > 1.2f;
        }
        benchmark::DoNotOptimize(tiles.data());
    }
}
BENCHMARK(BM_PlainStripPagedFrame);
} // namespace
