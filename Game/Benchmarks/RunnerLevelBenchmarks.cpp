// One fixed step of the runner's level: the runner with its tracker, jump and run, controller and
// zone sensor, twenty runner-driven movers, beside the 2D physics step of the same scene alone;
// and the fixed step of a hundred debris pieces in that level beside the same physics step.
#include "Game/Flow/LevelReferences.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Play/Impacts/DebrisPiece.h"
#include "Game/Play/Level/ZoneFlags.h"
#include "Game/Play/Motion/RunnerSyncedMover.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Tests/LevelBuilder.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using GameTests::LevelBuilder;

constexpr int kMoverCount = 20;
constexpr float kFloorLength = 100000.0f;

// As every benchmark of this program starts it: 2D physics and the host's queries included.
void StartLevelEngine()
{
    LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName);
    StartEngineForBenchmarks();
}

// The runner on a long floor inside a flagless zone, twenty movers ahead of it; the frames that
// start every component are run before the measure.
struct RunnerLevel : LevelBuilder
{
    RunnerLevel()
    {
        StartLevel();
        Block("Floor", kMode2Tag, kFloorLength * 0.5f - 10.0f, 0.0f, kFloorLength, 1.0f);
        Radir::GameObject& zone = Object("Zone", 0.0f, 1.0f);
        zone.SetLayer(kZoneLayer);
        Box(zone, kFloorLength, 4.0f, true);
        Script<Game::ZoneFlags>(zone);
        runner = MakeRunner(0.0f, 0.76f, 10.0f);
        auto* references = Script<Game::LevelReferences>(Object("References", 0.0f, 0.0f));
        references->runnerBody = Wrapper<RadirEngine::Rigidbody2D>(*runner.body);
        for (int i = 0; i < kMoverCount; ++i)
        {
            Radir::GameObject& platform = Object("Platform", 5.0f + float(i) * 3.0f, 3.0f);
            movers.push_back(&Body(platform, 0.0f, true));
            Box(platform, 1.0f, 0.2f);
            Script<Game::RunnerSyncedMover>(platform)->offset = RadirEngine::Vector3 {0.0f, 1.0f, 0.0f};
        }
        for (int i = 0; i < 3; ++i)
            frames.Frame(0.02);
    }
    ~RunnerLevel() { EndLevel(); }

    // First, so that its start-up frames run before the level exists.
    PlayerFrameDriver frames;
    Runner runner;
    std::vector<Rigidbody2D*> movers;
};

void BM_RunnerLevelFixedStep(benchmark::State& state)
{
    StartLevelEngine();
    RunnerLevel level;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        level.frames.Frame(0.02);
    CountManagedBytes(state, before, 1.0, "managedBytesPerStep");
}
BENCHMARK(BM_RunnerLevelFixedStep)->Unit(benchmark::kMicrosecond);

constexpr int kDebrisCount = 100;

// The runner's level with a hundred pooled debris pieces thrown up and to the right; they live
// and rest far longer than the measure.
struct DebrisLevel : RunnerLevel
{
    DebrisLevel()
    {
        Radir::GameObject& prefabObject = Object("Debris prefab", 0.0f, 0.0f);
        auto* prefabPiece = Script<Game::DebrisPiece>(prefabObject);
        prefabPiece->lifeTime = prefabPiece->restTime = 1.0e6f;
        auto* prefab = Wrapper<RadirEngine::GameObject>(prefabObject);
        prefab->SetActive(false);
        Game::ObjectPoolManager::CreatePool(prefab, kDebrisCount);
        for (int i = 0; i < kDebrisCount; ++i)
        {
            RadirEngine::GameObject* spawned
                = Game::ObjectPoolManager::Spawn(prefab, RadirEngine::Vector3 {float(i % 10), 1.0f, 0.0f});
            pieces.push_back(spawned->GetComponent<Game::DebrisPiece>());
        }
        Throw();
        frames.Frame(0.02);
    }
    void Throw()
    {
        for (int i = 0; i < kDebrisCount; ++i)
            pieces[size_t(i)]->set_Velocity(RadirEngine::Vector3 {1.0f + float(i % 7) * 0.3f, 3.0f, 0.7f});
    }

    std::vector<Game::DebrisPiece*> pieces;
};

// The pieces' own ballistics, as the fixed step runs it on each; thrown again every second so that
// flight, bounces and rest stay mixed.
void BM_DebrisFixedStep(benchmark::State& state)
{
    StartLevelEngine();
    DebrisLevel level;
    int step = 0;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        for (Game::DebrisPiece* piece : level.pieces)
            piece->FixedUpdate();
        if (++step % 50 == 0)
            level.Throw();
    }
    CountManagedBytes(state, before, 1.0, "managedBytesPerStep");
}
BENCHMARK(BM_DebrisFixedStep)->Unit(benchmark::kMicrosecond);

// Peer of both: the 2D physics step of the same scene without the frame and its scripts; the
// runner's speed and the movers' targets are set natively, so the same bodies stay awake and move.
template<class Level> void BM_LevelPhysicsStepOnly(benchmark::State& state)
{
    StartLevelEngine();
    Level level;
    float phase = 0.0f;
    for (auto _ : state)
    {
        level.runner.body->SetVelocity(Vector2f(5.0f, level.runner.body->GetVelocity().y));
        phase += 0.1f;
        for (Rigidbody2D* mover : level.movers)
            mover->MovePosition(Vector2f(mover->GetPosition().x, 3.0f + std::cos(phase)));
        GetIPhysics2D()->Physics2DFixedUpdate();
    }
}
BENCHMARK_TEMPLATE(BM_LevelPhysicsStepOnly, RunnerLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LevelPhysicsStepOnly, DebrisLevel)->Unit(benchmark::kMicrosecond);
} // namespace
