// The 820-box pyramid (40 rows) stepped once through the bare solver and once as game objects
// with Rigidbody2D and BoxCollider2D through the 2D physics manager's fixed step, at the fixed
// step the time manager gives (0.02 s) with 8 velocity and 3 position iterations and no sleeping.
// The difference per step is the component layer (world step, pose write-back and the contact
// report with its stay messages to every touching pair's game objects); "per body"
// divides it by the body count. "allocations" counts heap allocations per step after settling.
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Benchmarks/Physics2DBenchmarkSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Rows of 40, 39 and so on down to 1 make 820 boxes, the number in the benchmark names; changing
// this makes those names wrong.
constexpr int kBenchPyramidRows = 40;
// At 0.02 s a step this is 3 seconds of simulated time, in which the pile lands and its contacts
// form before timing starts.
constexpr int kBenchSettleSteps = 150;
// The gap separates neighbours in a row; rows are stacked exactly one box height apart.
constexpr float kBenchGap = 0.02f;

struct PyramidBox
{
    float x, y;
};

std::vector<PyramidBox> PyramidBoxes()
{
    std::vector<PyramidBox> boxes;
    for (int row = 0; row < kBenchPyramidRows; ++row)
    {
        const int count = kBenchPyramidRows - row;
        // The left edge of the row. Row 0 starts at -20.4, so its first centre is -19.9 and the
        // next -18.88; row 1 has one box fewer and starts its centres at -19.39, midway between
        // those two.
        const float x0 = -0.5f * float(count) * (1.0f + kBenchGap);
        for (int i = 0; i < count; ++i)
            boxes.push_back({x0 + 0.5f + float(i) * (1.0f + kBenchGap), 0.5f + float(row)});
    }
    return boxes;
}

void BM_Physics2D_SolverPyramid820(benchmark::State& state)
{
    StartPhysics2DEngine();
    b2World world(b2Vec2(0.0f, -9.81f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    // The ground is 60 wide and its top is at 0.5, the same box the component version gets from
    // its collider size.
    const b2Vec2 groundCorners[4] = {{-30.0f, -0.5f}, {30.0f, -0.5f}, {30.0f, 0.5f}, {-30.0f, 0.5f}};
    groundShape.Set(groundCorners, 4);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);
    for (const PyramidBox& box : PyramidBoxes())
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Sleeping bodies are skipped by the solver, which would make steps cheaper as the pile
        // comes to rest and spoil the comparison with the component version.
        def.allowSleep = false;
        def.angularDamping = 0.05f;
        // The lift of 1 puts the underside of the bottom row at 1.0, half a unit above the ground,
        // so the pile drops a little during the settling steps.
        def.position.Set(box.x, box.y + 1.0f);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        const b2Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // The shape may be a local, because CreateFixture makes its own copy of it.
        shape.Set(corners, 4);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
    }
    for (int i = 0; i < kBenchSettleSteps; ++i)
        world.Step(0.02f, 8, 3);
    // Read after settling, so the allocations that build the world and its first contacts are left
    // out.
    const long before = GetPhysics2DBenchAllocations();
    for (auto _ : state)
        world.Step(0.02f, 8, 3);
    state.counters["allocations"] = double(GetPhysics2DBenchAllocations() - before) / double(state.iterations());
    // The ground is a body too, hence the minus one.
    state.counters["bodies"] = double(world.GetBodyCount() - 1);
    // The inverted rate comes out as time per body per step: a step of 820 microseconds shows as 1
    // microsecond.
    state.counters["per body"] = benchmark::Counter(double(world.GetBodyCount() - 1),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Physics2D_SolverPyramid820)->Unit(benchmark::kMicrosecond);

void BM_Physics2D_ComponentPyramid820(benchmark::State& state)
{
    StartPhysics2DEngine();
    std::vector<Radir::GameObject*> objects;
    Radir::GameObject& ground = *CreateGameObject("Ground", "Transform", nullptr);
    AddBenchComponent<BoxCollider2D>(ground).m_Size = Vector2f(60.0f, 1.0f);
    // The size was changed after the collider had been attached, so its shape is built again with
    // the new size.
    static_cast<BoxCollider2D*>(ground.GetComponentByClass(BoxCollider2D::kClassID))->Recreate(false, nullptr);
    objects.push_back(&ground);
    for (const PyramidBox& box : PyramidBoxes())
    {
        Radir::GameObject& crate = *CreateGameObject("Crate", "Transform", nullptr);
        crate.GetTransform()->SetPosition(Vector3f(box.x, box.y + 1.0f, 0.0f));
        // The crates keep the sizes and materials that Reset gives their components, where the
        // bare solver version spells out its own values.
        AddBenchComponent<Rigidbody2D>(crate);
        AddBenchComponent<BoxCollider2D>(crate);
        objects.push_back(&crate);
    }
    IPhysics2D& physics = *GetIPhysics2D();
    for (int i = 0; i < kBenchSettleSteps; ++i)
        physics.Physics2DFixedUpdate();
    const long before = GetPhysics2DBenchAllocations();
    for (auto _ : state)
        physics.Physics2DFixedUpdate();
    state.counters["allocations"] = double(GetPhysics2DBenchAllocations() - before) / double(state.iterations());
    state.counters["bodies"] = double(objects.size() - 1);
    state.counters["per body"] = benchmark::Counter(double(objects.size() - 1),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The engine stays up between runs of this function, so objects left behind would be simulated
    // again in the next one. Going backwards removes the crates before the ground.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
}
BENCHMARK(BM_Physics2D_ComponentPyramid820)->Unit(benchmark::kMicrosecond);
} // namespace
