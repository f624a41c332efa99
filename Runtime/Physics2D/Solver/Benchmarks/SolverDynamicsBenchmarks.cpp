// Named scenes stepped at 60 Hz, each built once through the engine's solver (8 velocity and 3
// position iterations) and once through Chipmunk2D 7 (10 solver iterations, its closest setting;
// collision slop set to the solver's linear slop). The scenes run without sleeping, so every step
// after settling solves the whole scene; the pyramid also runs with sleeping on in both (the
// solver's half second at rest; Chipmunk's sleep threshold set to the same half second), the
// "sleep" argument, and is then stepped until every body sleeps (at most kPyramidRestSteps): the
// solver puts an island to sleep only once its position constraints are solved, which the 40-row
// stack reaches after about 18 simulated seconds. "top" is the height of the highest body: a
// collapsing pyramid shows as a lower top; "awake" counts the bodies still awake when measured.
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Benchmarks/SolverBenchmarkScenes.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#if RADIR_BENCHMARK_WITH_CHIPMUNK
#include <chipmunk/chipmunk.h>
#endif

namespace
{
constexpr float kSceneTimeStep = 1.0f / 60.0f;
constexpr int kPyramidSettleSteps = 180;
constexpr int kPyramidRestSteps = 1800;
constexpr int kRainSettleSteps = 600;

using SolverBenchmarkScenes::PyramidBodies;
using SolverBenchmarkScenes::RainBodies;
using SolverBenchmarkScenes::SceneBody;

struct SolverScene
{
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;

    explicit SolverScene(const std::vector<SceneBody>& sceneBodies, bool sleep = false)
    {
        world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        world->m_allowSleep = sleep;

        b2BodyDef groundDef;
        b2Body* ground = world->CreateBody(&groundDef);
        b2PolygonShape groundShape;
        const b2Vec2 groundCorners[4] = {{-60.0f, -1.0f}, {60.0f, -1.0f}, {60.0f, 0.0f}, {-60.0f, 0.0f}};
        groundShape.Set(groundCorners, 4);
        b2FixtureDef groundFixture;
        groundFixture.shape = &groundShape;
        groundFixture.friction = 0.6f;
        ground->CreateFixture(&groundFixture);

        for (const SceneBody& sb : sceneBodies)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(sb.x, sb.y);
            b2Body* body = world->CreateBody(&def);
            b2FixtureDef fixture;
            fixture.density = 1.0f;
            fixture.friction = 0.6f;
            b2CircleShape circle;
            b2PolygonShape box;
            if (sb.circle)
            {
                circle.m_radius = sb.size;
                fixture.shape = &circle;
            }
            else
            {
                const b2Vec2 corners[4] = {{-sb.size, -sb.size}, {sb.size, -sb.size}, {sb.size, sb.size}, {-sb.size, sb.size}};
                box.Set(corners, 4);
                fixture.shape = &box;
            }
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }
    }

    void Step() { world->Step(kSceneTimeStep, 8, 3); }

    int Awake() const
    {
        int awake = 0;
        for (const b2Body* body : bodies)
            awake += body->IsAwake() ? 1 : 0;
        return awake;
    }

    float Top() const
    {
        float top = -1e9f;
        for (const b2Body* body : bodies)
            top = b2Max(top, body->GetPosition().y);
        return top;
    }
};

void RunSolverScene(
    benchmark::State& state, const std::vector<SceneBody>& sceneBodies, int settleSteps, bool sleep = false)
{
    SolverScene scene(sceneBodies, sleep);
    for (int i = 0; i < settleSteps; ++i)
        scene.Step();
    for (int i = settleSteps; sleep && i < kPyramidRestSteps && scene.Awake() > 0; ++i)
        scene.Step();
    for (auto _ : state)
        scene.Step();
    state.counters["top"] = scene.Top();
    state.counters["awake"] = scene.Awake();
    state.counters["contacts"] = scene.world->GetContactCount();
    state.SetLabel("solver: 8 velocity, 3 position iterations");
}

void BM_Solver_Pyramid40(benchmark::State& state)
{
    RunSolverScene(state, PyramidBodies(), kPyramidSettleSteps, state.range(0) != 0);
}
BENCHMARK(BM_Solver_Pyramid40)->ArgName("sleep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Solver_Rain1000(benchmark::State& state)
{
    RunSolverScene(state, RainBodies(), kRainSettleSteps);
}
BENCHMARK(BM_Solver_Rain1000)->Unit(benchmark::kMicrosecond);

#if RADIR_BENCHMARK_WITH_CHIPMUNK
struct ChipmunkScene
{
    cpSpace* space;
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;

    explicit ChipmunkScene(const std::vector<SceneBody>& sceneBodies, bool sleep = false)
    {
        space = cpSpaceNew();
        if (sleep)
            cpSpaceSetSleepTimeThreshold(space, 0.5);
        cpSpaceSetIterations(space, 10);
        cpSpaceSetGravity(space, cpv(0.0, -10.0));
        cpSpaceSetCollisionSlop(space, 0.005);

        cpShape* ground = cpBoxShapeNew2(cpSpaceGetStaticBody(space), cpBBNew(-60.0, -1.0, 60.0, 0.0), 0.01);
        cpShapeSetFriction(ground, 0.6);
        shapes.push_back(cpSpaceAddShape(space, ground));

        for (const SceneBody& sb : sceneBodies)
        {
            const double size = sb.size;
            const double mass = sb.circle ? 3.14159265 * size * size : 4.0 * size * size;
            const double moment = sb.circle ? cpMomentForCircle(mass, 0.0, size, cpvzero)
                                            : cpMomentForBox(mass, 2.0 * size, 2.0 * size);
            cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, moment));
            cpBodySetPosition(body, cpv(sb.x, sb.y));
            cpShape* shape = sb.circle ? cpCircleShapeNew(body, size, cpvzero) : cpBoxShapeNew(body, 2.0 * size, 2.0 * size, 0.01);
            cpShapeSetFriction(shape, 0.6);
            shapes.push_back(cpSpaceAddShape(space, shape));
            bodies.push_back(body);
        }
    }

    ~ChipmunkScene()
    {
        for (cpShape* shape : shapes)
        {
            cpSpaceRemoveShape(space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : bodies)
        {
            cpSpaceRemoveBody(space, body);
            cpBodyFree(body);
        }
        cpSpaceFree(space);
    }

    void Step() { cpSpaceStep(space, kSceneTimeStep); }

    int Awake() const
    {
        int awake = 0;
        for (cpBody* body : bodies)
            awake += cpBodyIsSleeping(body) ? 0 : 1;
        return awake;
    }

    double Top() const
    {
        double top = -1e9;
        for (cpBody* body : bodies)
            top = cpBodyGetPosition(body).y > top ? cpBodyGetPosition(body).y : top;
        return top;
    }
};

void RunChipmunkScene(
    benchmark::State& state, const std::vector<SceneBody>& sceneBodies, int settleSteps, bool sleep = false)
{
    ChipmunkScene scene(sceneBodies, sleep);
    for (int i = 0; i < settleSteps; ++i)
        scene.Step();
    for (int i = settleSteps; sleep && i < kPyramidRestSteps && scene.Awake() > 0; ++i)
        scene.Step();
    for (auto _ : state)
        scene.Step();
    state.counters["top"] = scene.Top();
    state.counters["awake"] = scene.Awake();
    state.SetLabel("Chipmunk2D: 10 solver iterations");
}

void BM_Chipmunk_Pyramid40(benchmark::State& state)
{
    RunChipmunkScene(state, PyramidBodies(), kPyramidSettleSteps, state.range(0) != 0);
}
BENCHMARK(BM_Chipmunk_Pyramid40)->ArgName("sleep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Chipmunk_Rain1000(benchmark::State& state)
{
    RunChipmunkScene(state, RainBodies(), kRainSettleSteps);
}
BENCHMARK(BM_Chipmunk_Rain1000)->Unit(benchmark::kMicrosecond);

double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The pyramid in both solvers in one program, stepped in turn and timed on the thread's CPU clock
// (the machine may be shared), so one run gives both step times and their ratio. Each setting's
// two scenes are settled once and kept across the runs; a sleeping step is short, so an iteration
// takes a batch of them, and the iteration's time is the engine's whole batch (steps_per_iteration
// says how many), so the run ends once the batches add up rather than the single steps; the
// counters are per step.
void BM_Pyramid40AgainstChipmunk(benchmark::State& state)
{
    const bool sleep = state.range(0) != 0;
    const int batch = sleep ? 64 : 1;
    static std::unique_ptr<SolverScene> solvers[2];
    static std::unique_ptr<ChipmunkScene> peers[2];
    if (!solvers[sleep])
    {
        solvers[sleep] = std::make_unique<SolverScene>(PyramidBodies(), sleep);
        peers[sleep] = std::make_unique<ChipmunkScene>(PyramidBodies(), sleep);
        for (int i = 0; i < kPyramidRestSteps; ++i)
        {
            if (i < kPyramidSettleSteps || (sleep && solvers[sleep]->Awake() > 0))
                solvers[sleep]->Step();
            if (i < kPyramidSettleSteps || (sleep && peers[sleep]->Awake() > 0))
                peers[sleep]->Step();
        }
    }
    SolverScene& solver = *solvers[sleep];
    ChipmunkScene& peer = *peers[sleep];
    double engine = 0.0;
    double chipmunk = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < batch; ++i)
            solver.Step();
        const double middle = ThreadCpuSeconds();
        for (int i = 0; i < batch; ++i)
            peer.Step();
        const double end = ThreadCpuSeconds();
        engine += middle - start;
        chipmunk += end - middle;
        state.SetIterationTime(middle - start);
    }
    const double steps = double(state.iterations()) * batch;
    state.counters["engine_us"] = engine / steps * 1e6;
    state.counters["chipmunk_us"] = chipmunk / steps * 1e6;
    state.counters["ratio"] = chipmunk > 0.0 ? engine / chipmunk : 0.0;
    state.counters["goal_ratio"] = 0.9;
    state.counters["steps_per_iteration"] = batch;
    state.counters["awake"] = solver.Awake();
    state.counters["chipmunk_awake"] = peer.Awake();
}
BENCHMARK(BM_Pyramid40AgainstChipmunk)
    ->ArgName("sleep")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
#endif
} // namespace
