// The 2D queries on the settled rain scene of the solver benchmarks (1,000 boxes and circles on a
// ground), built as game objects with Rigidbody2D and box or circle colliders and settled with
// 600 fixed steps of the 2D physics manager. Each iteration runs one batch of 256 queries;
// "queries/s" is the rate. Chipmunk2D 7 answers the same batches on the same scene (settled in
// its own 600 steps): its segment query stands for the ray and circle casts (a radius makes it a
// swept circle), its box query for the overlap circle (the circle's bounding box). Ours return
// every hit up to 16 sorted nearest first, Chipmunk's callbacks see every hit unsorted.
// "allocations" counts heap allocations per query. The solver world's own RayCast and QueryAABB
// with callbacks that only count show what the query layer (filter, records, order) adds. The
// contact report measures one report of
// the scene's touching pairs ("pairs"), each with its stay message to both game objects.
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Benchmarks/Physics2DBenchmarkSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Queries/Physics2DQueries.h"
#include "Runtime/Physics2D/Solver/Benchmarks/SolverBenchmarkScenes.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#if RADIR_BENCHMARK_WITH_CHIPMUNK
#include <chipmunk/chipmunk.h>
#endif

namespace
{
// An even number, so half the casts go down and half go across.
constexpr int kQueryBatch = 256;
constexpr int kQueryCapacity = 16;
constexpr int kRainSettle = 600;
// Shared by the circle cast and the swept Chipmunk segment, so both sweep the same circle.
constexpr float kCastRadius = 0.5f;
constexpr float kOverlapRadius = 1.0f;

// One probe serves both kinds of query: casts read the origin, direction and distance, overlaps
// only the centre.
struct QueryProbe
{
    Vector2f origin;
    Vector2f direction;
    float distance;
    Vector2f centre; // of the overlap circle
};

// Casts down through the pile from above and across it at random heights; overlap centres in it.
std::vector<QueryProbe> QueryProbes()
{
    // The constant seed gives every benchmark the same 256 probes, which makes the rates of the
    // two engines comparable.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-35.0f, 35.0f);
    std::uniform_real_distribution<float> y(0.0f, 6.0f);
    std::vector<QueryProbe> probes;
    for (int i = 0; i < kQueryBatch; ++i)
    {
        const Vector2f centre(x(random), y(random));
        // Odd probes start at height 30 and reach down to -10, through the pile and the ground
        // below it. Even ones run from x = -40 to 40, past both ends of the range the centres are
        // drawn from. The directions have unit length, so the distance is the true length of the
        // cast.
        if (i & 1)
            probes.push_back({Vector2f(x(random), 30.0f), Vector2f(0.0f, -1.0f), 40.0f, centre});
        else
            probes.push_back({Vector2f(-40.0f, y(random)), Vector2f(1.0f, 0.0f), 80.0f, centre});
    }
    return probes;
}

// The rain as game objects, built and settled once for every benchmark of the program.
void BuildRainScene()
{
    // The scene is never torn down. The benchmarks only query it or report its contacts and take
    // no further step, so they all see the same settled pile, in whatever order they run.
    static bool built = false;
    if (built)
        return;
    built = true;
    StartPhysics2DEngine();
    Radir::GameObject& ground = *CreateGameObject("Ground", "Transform", nullptr);
    // With a height of 1, this centre puts the top of the ground at 0, as in the Chipmunk scene.
    ground.GetTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
    AddBenchComponent<BoxCollider2D>(ground).m_Size = Vector2f(120.0f, 1.0f);
    static_cast<BoxCollider2D*>(ground.GetComponentByClass(BoxCollider2D::kClassID))->Recreate(false, nullptr);
    for (const SolverBenchmarkScenes::SceneBody& body : SolverBenchmarkScenes::RainBodies())
    {
        Radir::GameObject& drop = *CreateGameObject("Drop", "Transform", nullptr);
        drop.GetTransform()->SetPosition(Vector3f(body.x, body.y, 0.0f));
        AddBenchComponent<Rigidbody2D>(drop);
        // The size is a radius for a circle and half a side for a box, so 0.5 gives a circle or a
        // box that is 1 across.
        if (body.circle)
            AddBenchComponent<CircleCollider2D>(drop).m_Radius = body.size;
        else
            AddBenchComponent<BoxCollider2D>(drop).m_Size = Vector2f(2.0f * body.size, 2.0f * body.size);
        // Asking for the base class finds whichever collider was added. Recreate has to follow the
        // size assignment, or the shape would keep its default size.
        static_cast<Collider2D*>(drop.GetComponentByClass(Collider2D::kClassID))->Recreate(false, nullptr);
    }
    for (int i = 0; i < kRainSettle; ++i)
        GetIPhysics2D()->Physics2DFixedUpdate();
}

// Runs the batch once untimed and then repeats it in the timed loop. The first pass counts the
// hits and lets buffers that are kept between queries grow, so that growth stays out of the
// allocation count. Nothing moves between batches, so the hits of that one pass stand for all of
// them.
template<class Query> void RunQueryBatches(benchmark::State& state, Query query)
{
    BuildRainScene();
    const std::vector<QueryProbe> probes = QueryProbes();
    long found = 0;
    for (const QueryProbe& probe : probes)
        found += query(probe);
    const long before = GetPhysics2DBenchAllocations();
    for (auto _ : state)
    {
        // DoNotOptimize keeps the compiler from dropping a query whose result is not used.
        for (const QueryProbe& probe : probes)
            benchmark::DoNotOptimize(query(probe));
    }
    // One iteration is a whole batch, so 1,000 iterations are 256,000 queries. The counters below
    // are per query, while the time the library prints is per batch.
    const double queries = double(state.iterations()) * kQueryBatch;
    state.counters["allocations"] = double(GetPhysics2DBenchAllocations() - before) / queries;
    state.counters["hits/query"] = double(found) / kQueryBatch;
    state.counters["queries/s"] = benchmark::Counter(queries, benchmark::Counter::kIsRate);
}

void BM_Physics2D_RaycastNonAlloc(benchmark::State& state)
{
    // The buffer sits outside the lambda and is reused, so the cost of the queries does not
    // include setting one up.
    RaycastHit2D hits[kQueryCapacity];
    RunQueryBatches(state,
        [&hits](const QueryProbe& probe)
        {
            return Raycast2D(probe.origin, probe.direction, -1, false, hits, kQueryCapacity, probe.distance, -INFINITY,
                INFINITY);
        });
}
BENCHMARK(BM_Physics2D_RaycastNonAlloc)->Unit(benchmark::kMicrosecond);

void BM_Physics2D_CircleCastNonAlloc(benchmark::State& state)
{
    RaycastHit2D hits[kQueryCapacity];
    RunQueryBatches(state,
        [&hits](const QueryProbe& probe)
        {
            return CircleCast2D(probe.origin, probe.direction, -1, hits, kQueryCapacity, kCastRadius, probe.distance,
                -INFINITY, INFINITY);
        });
}
BENCHMARK(BM_Physics2D_CircleCastNonAlloc)->Unit(benchmark::kMicrosecond);

void BM_Physics2D_OverlapCircleNonAlloc(benchmark::State& state)
{
    // Declared once and captured by reference, so storage it gains in the untimed pass can serve
    // the timed queries.
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    RunQueryBatches(state,
        [&found](const QueryProbe& probe)
        {
            return OverlapCircle2D(probe.centre, -1, found, kOverlapRadius, -INFINITY, INFINITY);
        });
}
BENCHMARK(BM_Physics2D_OverlapCircleNonAlloc)->Unit(benchmark::kMicrosecond);

// Returning 1 tells the solver to go on with the ray at full length, so every fixture on it is
// counted. Returning the hit fraction would shorten the ray to the nearest hit, and 0 would end
// it.
struct CountingRayCallback : b2RayCastCallback
{
    int hits = 0;
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override
    {
        ++hits;
        return 1.0f;
    }
};

// Returning true keeps the query going; false would stop it at the first fixture.
struct CountingBoxCallback : b2QueryCallback
{
    int hits = 0;
    bool ReportFixture(b2Fixture*) override
    {
        ++hits;
        return true;
    }
};

void BM_Physics2D_WorldRayCast(benchmark::State& state)
{
    RunQueryBatches(state,
        [](const QueryProbe& probe)
        {
            // A new callback for each query starts the count at zero.
            CountingRayCallback callback;
            const b2Vec2 start(probe.origin.x, probe.origin.y);
            // The solver takes an end point, so the probe's direction and distance are combined
            // here.
            const b2Vec2 end = start + probe.distance * b2Vec2(probe.direction.x, probe.direction.y);
            // The world exists by now, because RunQueryBatches builds the scene before it calls
            // the query.
            GetWorld()->RayCast(&callback, start, end);
            return callback.hits;
        });
}
BENCHMARK(BM_Physics2D_WorldRayCast)->Unit(benchmark::kMicrosecond);

void BM_Physics2D_WorldQueryAABB(benchmark::State& state)
{
    RunQueryBatches(state,
        [](const QueryProbe& probe)
        {
            CountingBoxCallback callback;
            b2AABB box;
            // The box reaches one overlap radius from the centre on each side. The solver compares
            // it with the slightly enlarged boxes of its broad phase, so the count can exceed that
            // of the exact circle overlap.
            box.lowerBound = b2Vec2(probe.centre.x - kOverlapRadius, probe.centre.y - kOverlapRadius);
            box.upperBound = b2Vec2(probe.centre.x + kOverlapRadius, probe.centre.y + kOverlapRadius);
            GetWorld()->QueryAABB(&callback, box);
            return callback.hits;
        });
}
BENCHMARK(BM_Physics2D_WorldQueryAABB)->Unit(benchmark::kMicrosecond);

// Does not use the query batches, so it has to build the scene itself before it asks for the
// listener's records.
void BM_Physics2D_ContactReport(benchmark::State& state)
{
    BuildRainScene();
    CollisionListener2D& listener = *GetCollisionListener2D();
    // Taken once before timing: no step runs in the loop, so the touching pairs stay those of the
    // last settling step.
    const double pairs = double(listener.GetRecordCount());
    for (auto _ : state)
        listener.ReportCollisions();
    state.counters["pairs"] = pairs;
    // The inverted rate divides the time of one report by the number of pairs.
    state.counters["per pair"]
        = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Physics2D_ContactReport)->Unit(benchmark::kMicrosecond);

#if RADIR_BENCHMARK_WITH_CHIPMUNK
// The same rain in Chipmunk2D, settled in its own steps.
cpSpace* ChipmunkRain()
{
    // Kept for the whole program like the game object scene, so only the first Chipmunk benchmark
    // pays for building and settling it.
    static cpSpace* space = nullptr;
    if (space != nullptr)
        return space;
    space = cpSpaceNew();
    cpSpaceSetIterations(space, 10);
    cpSpaceSetGravity(space, cpv(0.0, -9.81));
    cpSpaceSetCollisionSlop(space, 0.005);
    // Spans the same area as the game object ground: 120 wide, with its top at 0. The last
    // argument rounds the corners slightly.
    cpShape* ground = cpBoxShapeNew2(cpSpaceGetStaticBody(space), cpBBNew(-60.0, -1.0, 60.0, 0.0), 0.01);
    cpSpaceAddShape(space, ground);
    for (const SolverBenchmarkScenes::SceneBody& sb : SolverBenchmarkScenes::RainBodies())
    {
        const double size = sb.size;
        // Chipmunk takes mass rather than density, so the area is used, which amounts to a density
        // of 1. A size of 0.5 gives about 0.785 for a circle and 1 for a box.
        const double mass = sb.circle ? 3.14159265 * size * size : 4.0 * size * size;
        const double moment
            = sb.circle ? cpMomentForCircle(mass, 0.0, size, cpvzero) : cpMomentForBox(mass, 2.0 * size, 2.0 * size);
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, moment));
        // The position is set before the shape is added, because adding a shape computes its
        // bounds from where the body is at that moment.
        cpBodySetPosition(body, cpv(sb.x, sb.y));
        cpSpaceAddShape(space,
            sb.circle ? cpCircleShapeNew(body, size, cpvzero) : cpBoxShapeNew(body, 2.0 * size, 2.0 * size, 0.01));
    }
    // The same 600 steps of 0.02 s as the game object scene, 12 seconds of simulated time. The two
    // solvers differ, so the piles are alike but not identical, and hits per query can differ a
    // little.
    for (int i = 0; i < kRainSettle; ++i)
        cpSpaceStep(space, 0.02);
    return space;
}

// Chipmunk passes back the pointer given to the query, here the address of the caller's hit count.
void CountChipmunkSegmentHit(cpShape*, cpVect, cpVect, cpFloat, void* data)
{
    ++*static_cast<int*>(data);
}

void CountChipmunkBoxHit(cpShape*, void* data)
{
    ++*static_cast<int*>(data);
}

// Follows RunQueryBatches with the same probes and an untimed first pass, but hands the space to
// the query and reports no allocations.
template<class Query> void RunChipmunkBatches(benchmark::State& state, Query query)
{
    cpSpace* space = ChipmunkRain();
    const std::vector<QueryProbe> probes = QueryProbes();
    long found = 0;
    for (const QueryProbe& probe : probes)
        found += query(space, probe);
    for (auto _ : state)
    {
        for (const QueryProbe& probe : probes)
            benchmark::DoNotOptimize(query(space, probe));
    }
    state.counters["hits/query"] = double(found) / kQueryBatch;
    state.counters["queries/s"] = benchmark::Counter(double(state.iterations()) * kQueryBatch, benchmark::Counter::kIsRate);
}

// A radius of 0 makes this a ray, a larger one a swept circle. The callback runs before the query
// returns, so a local count can be passed by address.
int ChipmunkSegment(cpSpace* space, const QueryProbe& probe, double radius)
{
    int hits = 0;
    const cpVect start = cpv(probe.origin.x, probe.origin.y);
    const cpVect end = cpv(probe.origin.x + probe.distance * probe.direction.x, probe.origin.y + probe.distance * probe.direction.y);
    cpSpaceSegmentQuery(space, start, end, radius, CP_SHAPE_FILTER_ALL, &CountChipmunkSegmentHit, &hits);
    return hits;
}

void BM_Chipmunk_SegmentQuery(benchmark::State& state)
{
    RunChipmunkBatches(state, [](cpSpace* space, const QueryProbe& probe) { return ChipmunkSegment(space, probe, 0.0); });
}
BENCHMARK(BM_Chipmunk_SegmentQuery)->Unit(benchmark::kMicrosecond);

void BM_Chipmunk_SweptCircleQuery(benchmark::State& state)
{
    RunChipmunkBatches(
        state, [](cpSpace* space, const QueryProbe& probe) { return ChipmunkSegment(space, probe, kCastRadius); });
}
BENCHMARK(BM_Chipmunk_SweptCircleQuery)->Unit(benchmark::kMicrosecond);

void BM_Chipmunk_BoxQuery(benchmark::State& state)
{
    RunChipmunkBatches(state,
        [](cpSpace* space, const QueryProbe& probe)
        {
            int hits = 0;
            // The box is the same one the solver's own box query uses, 2 on a side around the
            // probe's centre. Chipmunk compares it with the shapes' bounding boxes, not with their
            // exact outlines.
            cpSpaceBBQuery(space, cpBBNewForCircle(cpv(probe.centre.x, probe.centre.y), kOverlapRadius),
                CP_SHAPE_FILTER_ALL, &CountChipmunkBoxHit, &hits);
            return hits;
        });
}
BENCHMARK(BM_Chipmunk_BoxQuery)->Unit(benchmark::kMicrosecond);
#endif
} // namespace
