// Box queries and ray casts on a tree of 10,000 boxes, and polygon-polygon manifolds, through the
// engine's solver and, side by side, through Chipmunk2D 7 (a solver of a different design, built
// with double precision) on the same shapes. Chipmunk's box query tests its shapes' exact boxes,
// ours the fat boxes (0.1 margin), so the hit counters differ a little.
#include "Runtime/Physics2D/Solver/Collision/b2DynamicTree.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#if RADIR_BENCHMARK_WITH_CHIPMUNK
#include <chipmunk/chipmunk.h>
#endif

namespace
{
constexpr int kTreeProxyCount = 10000;
constexpr float kWorldSize = 300.0f;
constexpr int kQueryPoolSize = 1024;

struct GeometryScene
{
    std::vector<b2AABB> boxes; // the shapes: axis-aligned boxes
    std::vector<b2AABB> queries; // 10 x 10 query boxes
    std::vector<b2Vec2> rayStarts, rayEnds; // rays 50 long
};

// Built on the first call and then shared, so both libraries are measured on the very same boxes,
// queries and rays. One seeded generator feeds all the draws in sequence: adding a draw or
// changing a count shifts every value after it, and hit counters are then no longer comparable
// with earlier runs.
const GeometryScene& GetGeometryScene()
{
    static const GeometryScene scene = [] {
        GeometryScene s;
        std::mt19937 random(42);
        std::uniform_real_distribution<float> position(0.0f, kWorldSize);
        // Full side lengths, not half extents. With 10,000 boxes on 300 x 300 there is one per 9
        // square units; a 10 x 10 query meets boxes averaging 1.25 wide whose lower corners lie in
        // about 11.25 x 11.25, so roughly 14 hits per query before edge effects.
        std::uniform_real_distribution<float> size(0.5f, 2.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        for (int i = 0; i < kTreeProxyCount; ++i)
        {
            b2AABB box;
            box.lowerBound.Set(position(random), position(random));
            box.upperBound = box.lowerBound + b2Vec2(size(random), size(random));
            s.boxes.push_back(box);
        }
        for (int i = 0; i < kQueryPoolSize; ++i)
        {
            b2AABB box;
            box.lowerBound.Set(position(random), position(random));
            box.upperBound = box.lowerBound + b2Vec2(10.0f, 10.0f);
            s.queries.push_back(box);
            const b2Vec2 start(position(random), position(random));
            const float a = angle(random);
            s.rayStarts.push_back(start);
            // The direction has unit length, so each ray is 50 long whatever its angle, and may
            // end outside the populated square.
            s.rayEnds.push_back(start + 50.0f * b2Vec2(std::cos(a), std::sin(a)));
        }
        return s;
    }();
    return scene;
}

// Gives each box a polygon and a tree proxy whose user data is the address of that polygon.
struct SolverTreeScene
{
    b2DynamicTree tree;
    std::vector<b2PolygonShape> shapes;

    SolverTreeScene()
    {
        const GeometryScene& scene = GetGeometryScene();
        // Sized in full before any proxy is made: the tree keeps pointers into this vector, and
        // growing it later would leave them dangling.
        shapes.resize(scene.boxes.size());
        for (size_t i = 0; i < scene.boxes.size(); ++i)
        {
            const b2AABB& box = scene.boxes[i];
            // Counter-clockwise from the lower left, already in world coordinates, which is why
            // the identity transform serves both here and in the ray test.
            const b2Vec2 corners[4] = {box.lowerBound, {box.upperBound.x, box.lowerBound.y}, box.upperBound,
                {box.lowerBound.x, box.upperBound.y}};
            shapes[i].Set(corners, 4);
            b2AABB aabb;
            b2Transform identity;
            identity.SetIdentity();
            shapes[i].ComputeAABB(&aabb, identity, 0);
            tree.CreateProxy(aabb, &shapes[i]);
        }
    }
};

// Counts the proxies the tree reports without testing their shapes; returning true keeps the query
// going to the end.
struct TreeHitCounter
{
    int64_t hits = 0;
    bool QueryCallback(int32_t)
    {
        ++hits;
        return true;
    }
};

// Every shape the ray crosses, as an all-hits query: the ray is never clipped.
struct TreeRayCounter
{
    const b2DynamicTree* tree;
    b2Transform identity;
    int64_t hits = 0;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxyId)
    {
        const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(tree->GetUserData(proxyId));
        b2RayCastOutput output;
        // The tree only proposes proxies by their boxes; a hit counts once the ray crosses the
        // polygon itself.
        if (shape->RayCast(&output, input, identity, 0))
            ++hits;
        // Handing back the incoming fraction keeps the ray at full length. Returning the hit's own
        // fraction would shorten it, and shapes farther along would go uncounted.
        return input.maxFraction;
    }
};

void BM_Solver_TreeBoxQuery(benchmark::State& state)
{
    // Static because the library may call this function several times while it looks for an
    // iteration count; the 10,000 proxies are inserted once, ahead of the timed loop.
    static SolverTreeScene solverScene;
    const GeometryScene& scene = GetGeometryScene();
    TreeHitCounter counter;
    size_t next = 0;
    for (auto _ : state)
    {
        solverScene.tree.Query(&counter, scene.queries[next]);
        // Steps through the pool in order and wraps from 1023 to 0, so successive iterations do
        // not repeat one query whose nodes are already in cache.
        next = (next + 1) % kQueryPoolSize;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(counter.hits) / state.iterations());
}
BENCHMARK(BM_Solver_TreeBoxQuery);

void BM_Solver_TreeRayCast(benchmark::State& state)
{
    static SolverTreeScene solverScene;
    const GeometryScene& scene = GetGeometryScene();
    TreeRayCounter counter;
    counter.tree = &solverScene.tree;
    counter.identity.SetIdentity();
    size_t next = 0;
    for (auto _ : state)
    {
        // The fraction 1 covers the whole segment from start to end.
        const b2RayCastInput input {scene.rayStarts[next], scene.rayEnds[next], 1.0f};
        solverScene.tree.RayCast(&counter, input);
        next = (next + 1) % kQueryPoolSize;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(counter.hits) / state.iterations());
}
BENCHMARK(BM_Solver_TreeRayCast);

// Transforms of the box pairs, matched by index, with the half extents common to all of them: A
// measures 1.2 x 0.8 and B 1.0 x 0.6.
struct ManifoldPairs
{
    std::vector<b2Transform> xfA, xfB;
    float hxA = 0.6f, hyA = 0.4f, hxB = 0.5f, hyB = 0.3f;
};

// Overlapping pairs of rotated boxes, most with two contact points.
const ManifoldPairs& GetManifoldPairs()
{
    static const ManifoldPairs pairs = [] {
        ManifoldPairs p;
        std::mt19937 random(9);
        std::uniform_real_distribution<float> offset(-0.7f, 0.7f);
        std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
        // The count must stay 256, a power of two: both manifold benchmarks wrap their index with
        // a mask of 255.
        for (int i = 0; i < 256; ++i)
        {
            b2Transform a, b;
            a.Set(b2Vec2(0.0f, 0.0f), angle(random));
            b.Set(b2Vec2(offset(random), offset(random)), angle(random));
            p.xfA.push_back(a);
            p.xfB.push_back(b);
        }
        return p;
    }();
    return pairs;
}

void BM_Solver_PolygonManifold(benchmark::State& state)
{
    const ManifoldPairs& pairs = GetManifoldPairs();
    b2PolygonShape a, b;
    const b2Vec2 cornersA[4] = {{-pairs.hxA, -pairs.hyA}, {pairs.hxA, -pairs.hyA}, {pairs.hxA, pairs.hyA}, {-pairs.hxA, pairs.hyA}};
    const b2Vec2 cornersB[4] = {{-pairs.hxB, -pairs.hyB}, {pairs.hxB, -pairs.hyB}, {pairs.hxB, pairs.hyB}, {-pairs.hxB, pairs.hyB}};
    a.Set(cornersA, 4);
    b.Set(cornersB, 4);
    int64_t points = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        b2Manifold manifold;
        b2CollidePolygons(&manifold, &a, pairs.xfA[next], &b, pairs.xfB[next]);
        // Summing the points gives the counter below and also keeps the manifold's result in use
        // inside the loop.
        points += manifold.pointCount;
        next = (next + 1) & 255;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points/pair"] = benchmark::Counter(static_cast<double>(points) / state.iterations());
}
BENCHMARK(BM_Solver_PolygonManifold);

#if RADIR_BENCHMARK_WITH_CHIPMUNK
// The Chipmunk counterpart of the solver's tree scene: the same boxes, all attached to the space's
// static body, so they need no mass and no stepping.
struct ChipmunkTreeScene
{
    cpSpace* space;
    std::vector<cpShape*> shapes;

    ChipmunkTreeScene()
    {
        space = cpSpaceNew();
        cpBody* ground = cpSpaceGetStaticBody(space);
        for (const b2AABB& box : GetGeometryScene().boxes)
        {
            const cpBB bb = cpBBNew(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y);
            // The same skin as the solver's polygons.
            shapes.push_back(cpSpaceAddShape(space, cpBoxShapeNew2(ground, bb, 0.01)));
        }
        // Recomputes the static shapes' boxes and their index once during setup, outside the timed
        // loops.
        cpSpaceReindexStatic(space);
    }
};

// The data pointer is the benchmark's own 64-bit hit counter; its type must match the cast here.
void CountChipmunkBox(cpShape*, void* data)
{
    ++*static_cast<int64_t*>(data);
}

// Called for each shape the segment hits, without shortening it, which matches the solver's ray
// that is never clipped.
void CountChipmunkSegment(cpShape*, cpVect, cpVect, cpFloat, void* data)
{
    ++*static_cast<int64_t*>(data);
}

void BM_Chipmunk_TreeBoxQuery(benchmark::State& state)
{
    static ChipmunkTreeScene chipmunkScene;
    const GeometryScene& scene = GetGeometryScene();
    int64_t hits = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        const b2AABB& q = scene.queries[next];
        // The filter rejects no shape, so the result depends on the boxes alone.
        cpSpaceBBQuery(chipmunkScene.space, cpBBNew(q.lowerBound.x, q.lowerBound.y, q.upperBound.x, q.upperBound.y),
            CP_SHAPE_FILTER_ALL, CountChipmunkBox, &hits);
        next = (next + 1) % kQueryPoolSize;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_Chipmunk_TreeBoxQuery);

void BM_Chipmunk_TreeRayCast(benchmark::State& state)
{
    static ChipmunkTreeScene chipmunkScene;
    const GeometryScene& scene = GetGeometryScene();
    int64_t hits = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        const b2Vec2 s = scene.rayStarts[next];
        const b2Vec2 e = scene.rayEnds[next];
        // A radius of 0 makes the segment a thin ray like the solver's.
        cpSpaceSegmentQuery(chipmunkScene.space, cpv(s.x, s.y), cpv(e.x, e.y), 0.0, CP_SHAPE_FILTER_ALL,
            CountChipmunkSegment, &hits);
        next = (next + 1) % kQueryPoolSize;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_Chipmunk_TreeRayCast);

// Builds all 256 pairs up front as loose bodies and shapes, never added to a space, so the loop
// times only the collision call. Mass and moment are placeholders that the collision does not
// read.
void BM_Chipmunk_PolygonManifold(benchmark::State& state)
{
    const ManifoldPairs& pairs = GetManifoldPairs();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapesA, shapesB;
    for (size_t i = 0; i < pairs.xfA.size(); ++i)
    {
        cpBody* bodyA = cpBodyNew(1.0, 1.0);
        cpBody* bodyB = cpBodyNew(1.0, 1.0);
        cpBodySetPosition(bodyA, cpv(pairs.xfA[i].p.x, pairs.xfA[i].p.y));
        cpBodySetAngle(bodyA, pairs.xfA[i].q.GetAngle());
        cpBodySetPosition(bodyB, cpv(pairs.xfB[i].p.x, pairs.xfB[i].p.y));
        cpBodySetAngle(bodyB, pairs.xfB[i].q.GetAngle());
        // Chipmunk takes full widths, hence the doubling: a half extent of 0.6 becomes 1.2.
        cpShape* a = cpBoxShapeNew(bodyA, 2.0 * pairs.hxA, 2.0 * pairs.hyA, 0.01);
        cpShape* b = cpBoxShapeNew(bodyB, 2.0 * pairs.hxB, 2.0 * pairs.hyB, 0.01);
        // Caching the box also moves the shape's vertices to the body's position and angle. It has
        // to follow the setters above, since the collision call reads those cached vertices and
        // does not refresh them.
        cpShapeCacheBB(a);
        cpShapeCacheBB(b);
        bodies.push_back(bodyA);
        bodies.push_back(bodyB);
        shapesA.push_back(a);
        shapesB.push_back(b);
    }
    int64_t points = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        const cpContactPointSet set = cpShapesCollide(shapesA[next], shapesB[next]);
        points += set.count;
        next = (next + 1) & 255;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points/pair"] = benchmark::Counter(static_cast<double>(points) / state.iterations());
    for (size_t i = 0; i < shapesA.size(); ++i)
    {
        // Shapes point to their bodies, so they are freed first.
        cpShapeFree(shapesA[i]);
        cpShapeFree(shapesB[i]);
    }
    for (cpBody* body : bodies)
        cpBodyFree(body);
}
BENCHMARK(BM_Chipmunk_PolygonManifold);
#endif
} // namespace
