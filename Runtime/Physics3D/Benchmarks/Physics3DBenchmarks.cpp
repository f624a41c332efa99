/*
 * Times parts of the 3D physics step, its task dispatch and its ray casts, with baselines beside
 * them. Benchmarks that use the engine start it through StartPhysics3DEngine, which does its work
 * once per process; the physics manager, its scene and gBenchClock are then shared between runs.
 * Each benchmark builds its bodies, tasks or shapes before the timed loop, and those that add to
 * the shared scene take their objects out again afterwards. The Bullet counterparts use the same
 * grid or the same QueryWorld and are built only when RADIR_BENCHMARK_WITH_BULLET is set.
 */
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/CompletionTask.h"
#include "Runtime/Physics3D/Physics3DRegistration.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/PhysxJobDispatcher.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/Tests/TimeManagerTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

#if RADIR_BENCHMARK_WITH_BULLET
#include <btBulletDynamicsCommon.h>
#endif

// The fixed step's parts for scenes of contact-free bodies: the engine's write-back and
// interpolation beside a plain pose copy, the whole fixed step beside Bullet's step of the same
// bodies, the kit's task dispatch beside plain jobs on the queue, and closest-hit ray casts
// against spheres, boxes and capsules beside Bullet's ray test of the same shapes.
namespace
{
// Moves only where code here adds to it, so benchmark results do not depend on how much real time
// the time manager sees.
double gBenchClock = 100.0;

double BenchClock()
{
    return gBenchClock;
}

void StartPhysics3DEngine()
{
    // The benchmark library calls a benchmark function several times, for different arguments and
    // while it looks for an iteration count, so the start has to be repeatable. Nothing here shuts
    // the engine down again.
    static bool started = false;
    if (started)
        return;
    started = true;
    RunStartupCallbacks();
    CreateFileSystem();
    CreateJobSystem();
    RegisterPhysics3D();
    StartObjectModelForTests({.modules = ObjectModelTestStart::Modules::kPlayerModuleStart, .componentRules = false});
    TimeManager& time = InstallTimeManagerForTests(&BenchClock);
    Object* manager = Object::CreateByClassID(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    manager->Reset();
    // The manager is put in its slot before it is woken, so code that runs during the wake-up can
    // find it there.
    SetGameManager(kPhysicsManagerSlot, static_cast<GameManager*>(manager));
    manager->OnAfterLoad(kAwakeDefault);
    // Runs three 0.02 s frames and takes their fixed steps without simulating, so no backlog of
    // steps is left for the benchmarks.
    for (int i = 0; i < 3; ++i)
    {
        gBenchClock += 0.02;
        time.Update();
        while (time.NextFixedStep())
        {
        }
    }
}

// Bodies in a grid, far enough apart never to touch, without gravity so they keep moving and
// never sleep.
class BodyScene
{
public:
    BodyScene(int count, int interpolate)
    {
        StartPhysics3DEngine();
        // The field is changed first and OnAfterLoad then run again on the manager, so that the
        // new gravity is applied. It stays at zero for later benchmarks in the process.
        GetPhysicsManager()->m_Gravity = Vector3f(0.0f, 0.0f, 0.0f);
        GetPhysicsManager()->OnAfterLoad(kAwakeDefault);
        for (int i = 0; i < count; ++i)
        {
            Radir::GameObject& object = *CreateGameObject("body", "Transform", nullptr);
            // 100 bodies to a row, 4 units apart: body 250 sits at (200, 8, 0). They share one
            // velocity, so the distances between them do not change.
            object.GetTransform()->SetPosition(Vector3f(float(i % 100) * 4.0f, float(i / 100) * 4.0f, 0.0f));
            auto& body = *static_cast<Rigidbody*>(
                Object::CreateByClassID(Rigidbody::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            body.Reset();
            // Set before attaching, so the body wakes with its interpolation mode already chosen.
            body.m_Interpolate = uint8_t(interpolate);
            object.AttachComponent(body);
            body.SetVelocity(Vector3f(0.5f, 0.25f, 0.0f));
            m_Objects.push_back(&object);
            m_Bodies.push_back(&body);
        }
    }
    // Destroying the game objects takes their bodies along; m_Bodies only borrows them. Without
    // this, bodies of a smaller count would still be in the shared scene when the next one is
    // timed.
    ~BodyScene()
    {
        for (Radir::GameObject* object : m_Objects)
            DestroyObjectWithChecks(object, true);
    }
    const std::vector<Rigidbody*>& Bodies() const { return m_Bodies; }

private:
    std::vector<Radir::GameObject*> m_Objects;
    std::vector<Rigidbody*> m_Bodies;
};

void BodyCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

void BM_Physics3D_FixedStep(benchmark::State& state)
{
    BodyScene scene(int(state.range(0)), 0);
    PhysicsManager& manager = *GetPhysicsManager();
    for (auto _ : state)
        manager.FixedUpdate();
    // Counts one item per body and step, so the reported rates can be compared across body counts
    // and with Bullet.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics3D_FixedStep)->Apply(BodyCounts);

void BM_Physics3D_Interpolate(benchmark::State& state)
{
    BodyScene scene(int(state.range(0)), 1);
    PhysicsManager& manager = *GetPhysicsManager();
    // One step gives the bodies a motion to interpolate. The clock then moves 0.01 s, half the
    // 0.02 s frame, and is updated once before the loop, so each timed call works at the same
    // moment.
    manager.FixedUpdate();
    gBenchClock += 0.01;
    GetTimeManager().Update();
    for (auto _ : state)
        manager.Interpolate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics3D_Interpolate)->Apply(BodyCounts);

// What the write-back costs at least: each actor's pose copied into its Transform.
void BM_Physics3D_PlainPoseCopy(benchmark::State& state)
{
    BodyScene scene(int(state.range(0)), 0);
    // No step runs in this loop, so the poses stay the same and the time is that of reading each
    // actor and writing its Transform.
    for (auto _ : state)
    {
        for (Rigidbody* body : scene.Bodies())
        {
            const physx::PxTransform pose = body->GetActor()->getGlobalPose();
            body->GetGameObject().GetTransform()->SetPositionAndRotation(ToVector3f(pose.p), ToQuaternionf(pose.q));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics3D_PlainPoseCopy)->Apply(BodyCounts);

#if RADIR_BENCHMARK_WITH_BULLET
void BM_Bullet_StepSimulation(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the objects it points to and so destroyed before them. The bodies are
    // declared later still and go first, which is why they are removed from the world below.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));
    btSphereShape shape(0.5f);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        btTransform start;
        start.setIdentity();
        start.setOrigin(btVector3(float(i % 100) * 4.0f, float(i / 100) * 4.0f, 0.0f));
        motions.push_back(std::make_unique<btDefaultMotionState>(start));
        btVector3 inertia(0, 0, 0);
        // A dynamic body needs its inertia worked out from shape and mass; left at zero, Bullet
        // would not let it rotate.
        shape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, motions.back().get(), &shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setLinearVelocity(btVector3(0.5f, 0.25f, 0.0f));
        // Keeps Bullet from putting bodies to sleep, which would make later steps cheaper than the
        // early ones.
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    // With 0 as the substep limit, Bullet takes one step of the full 0.02 s. Otherwise it would
    // save up time and run its own fixed substeps, and an iteration would not be one step.
    for (auto _ : state)
        world.stepSimulation(0.02f, 0);
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Bullet_StepSimulation)->Apply(BodyCounts);
#endif

// Runs on worker threads, so the counter is atomic. Relaxed order is enough, because nothing else
// is published through it. `runs` has to be set before the task's reference is dropped, since it
// may start at once.
struct CountingTask final : physx::PxLightCpuTask
{
    void run() override { runs->fetch_add(1, std::memory_order_relaxed); }
    const char* getName() const override { return "count"; }
    std::atomic<int>* runs = nullptr;
};

void TaskCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);
}

// Tasks through the kit's dispatcher, finished by a completion task the main thread helps along.
void BM_Physics3D_TaskDispatch(benchmark::State& state)
{
    StartPhysics3DEngine();
    PhysxJobDispatcher dispatcher;
    physx::PxTaskManager manager(&dispatcher);
    std::vector<CountingTask> tasks(size_t(state.range(0)));
    std::atomic<int> runs {0};
    // Static like the engine's: a worker may still be returning from it when the loop ends.
    static CompletionTask completion;
    for (auto _ : state)
    {
        // Prepare leaves the loop holding a reference to the completion task. Linking the tasks
        // adds one each, so with 16 tasks it waits for 17 references to go.
        completion.Prepare(manager);
        for (CountingTask& task : tasks)
        {
            task.runs = &runs;
            task.setContinuation(manager, &completion);
        }
        // Tasks are released only after the whole batch is linked. The loop's own reference goes
        // last, so the completion cannot fire while tasks are still being handed out.
        for (CountingTask& task : tasks)
            task.removeReference();
        completion.removeReference();
        // Returns once the batch is done, which is what lets the next iteration use the same tasks
        // and completion again.
        completion.WaitHelping();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics3D_TaskDispatch)->Apply(TaskCounts);

void CountJob(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1, std::memory_order_relaxed);
}

// The same work as plain jobs on the queue, each waited for.
void BM_RawJobQueue(benchmark::State& state)
{
    StartPhysics3DEngine();
    std::atomic<int> runs {0};
    // One handle per job, where the kit's version has a single completion for the batch. The
    // handles are used again in the next iteration, after their jobs have been waited for.
    std::vector<JobWaitHandle> fences(size_t(state.range(0)));
    for (auto _ : state)
    {
        for (JobWaitHandle& fence : fences)
            ScheduleJob(fence, &CountJob, &runs, kJobScheduleImmediate);
        // These waits also keep `runs`, a local that the jobs write to, alive for as long as a job
        // needs it.
        for (JobWaitHandle& fence : fences)
            WaitForJobHandle(fence);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawJobQueue)->Apply(TaskCounts);
} // namespace

namespace
{
// 1,000 shapes scattered in a 100-unit cube, a third each spheres, boxes and capsules, and 10,000
// rays of 200 units from one face of the cube towards random points in it: the same for both.
struct QueryShape
{
    // 0 is a sphere, 1 a box and 2 a capsule. A sphere uses size[0] as its radius and a box uses
    // the three sizes as half extents. A capsule has radius size[0] * 0.5 and half height size[1].
    int type;
    float size[3];
    float position[3];
};

struct QueryWorld
{
    std::vector<QueryShape> shapes;
    std::vector<Ray> rays;
    QueryWorld()
    {
        // The fixed seed makes repeated runs of one build draw the same shapes and rays, so their
        // hit counts can be compared.
        std::mt19937 random(129);
        std::uniform_real_distribution<float> inCube(0.0f, 100.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.5f);
        // i % 3 over 1,000 shapes gives 334 spheres, 333 boxes and 333 capsules.
        for (int i = 0; i < 1000; ++i)
            shapes.push_back(
                {i % 3, {size(random), size(random), size(random)}, {inCube(random), inCube(random), inCube(random)}});
        for (int i = 0; i < 10000; ++i)
        {
            // Rays start at z = -10, ten units outside the cube. No shape reaches that far, so
            // none starts inside one. Targets have z of at least 0, so the vector being normalized
            // cannot have zero length.
            const Vector3f origin(inCube(random), inCube(random), -10.0f);
            const Vector3f target(inCube(random), inCube(random), inCube(random));
            rays.emplace_back(origin, Normalize(target - origin));
        }
    }
};

// Built on the first call and shared from then on. Both benchmarks call it before their timed
// loop, so its cost is not measured.
const QueryWorld& GetQueryWorld()
{
    static const QueryWorld world;
    return world;
}

// Longer than the greatest distance from an origin to a target, sqrt(100² + 100² + 110²) or about
// 179, so each ray gets past the point it aims at.
constexpr float kRayLength = 200.0f;

void BM_Physics3D_RaycastClosest(benchmark::State& state)
{
    StartPhysics3DEngine();
    const QueryWorld& world = GetQueryWorld();
    physx::PxPhysics& sdk = *GetPhysicsSDK();
    physx::PxScene& scene = *GetPhysicsScene();
    std::vector<physx::PxRigidStatic*> actors;
    for (const QueryShape& shape : world.shapes)
    {
        // The actors go straight into the engine's scene without game objects, while the rays
        // below go through PhysicsManager::Raycast, so the engine's own share of a query is timed
        // as well.
        physx::PxRigidStatic* actor = sdk.createRigidStatic(physx::PxTransform(
            physx::PxVec3(shape.position[0], shape.position[1], shape.position[2]), physx::PxQuat()));
        physx::PxShape* kitShape = sdk.createShape();
        kitShape->setGeometry(shape.type == 0 ? physx::PxGeometryHolder::sphere(shape.size[0])
                : shape.type == 1 ? physx::PxGeometryHolder::box({shape.size[0], shape.size[1], shape.size[2]})
                                  : physx::PxGeometryHolder::capsule(shape.size[0] * 0.5f, shape.size[1]));
        actor->attachShape(*kitShape);
        scene.addActor(*actor);
        actors.push_back(actor);
    }
    PhysicsManager& manager = *GetPhysicsManager();
    int64_t hits = 0;
    for (auto _ : state)
    {
        for (const Ray& ray : world.rays)
        {
            RaycastHit hit;
            // The mask -1 has all bits set, so no layer is filtered out.
            hits += manager.Raycast(ray, hit, -1, QueryTriggerInteraction::kIgnore, kRayLength) ? 1 : 0;
        }
    }
    // The scene outlives this function, so the actors are taken out before they are released. Left
    // in, they would add to the shapes of the next run.
    for (physx::PxRigidStatic* actor : actors)
    {
        scene.removeActor(*actor);
        actor->release();
    }
    // The same rays meet the same shapes in each pass, so this should come out close to Bullet's
    // figure; a large gap would mean that the two are not doing the same work.
    state.counters["hits per pass"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(world.rays.size()));
}
BENCHMARK(BM_Physics3D_RaycastClosest)->Unit(benchmark::kMillisecond);

#if RADIR_BENCHMARK_WITH_BULLET
void BM_Bullet_RayTest(benchmark::State& state)
{
    const QueryWorld& world = GetQueryWorld();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Shapes are owned by their own vector, declared before the objects that point to them, so
    // they are destroyed after those objects. The X capsule lies along the kit capsule's axis, and
    // Bullet takes the full cylinder height, hence size[1] * 2.
    for (const QueryShape& shape : world.shapes)
    {
        if (shape.type == 0)
            shapes.push_back(std::make_unique<btSphereShape>(shape.size[0]));
        else if (shape.type == 1)
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(shape.size[0], shape.size[1], shape.size[2])));
        else
            shapes.push_back(std::make_unique<btCapsuleShapeX>(shape.size[0] * 0.5f, shape.size[1] * 2.0f));
        auto object = std::make_unique<btCollisionObject>();
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(shape.position[0], shape.position[1], shape.position[2]));
        object->setWorldTransform(pose);
        object->setCollisionShape(shapes.back().get());
        collisionWorld.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    // Brings the bounding boxes up to date once after the objects are added. They do not move, so
    // the timed loop has no need to repeat it.
    collisionWorld.updateAabbs();
    int64_t hits = 0;
    for (auto _ : state)
    {
        for (const Ray& ray : world.rays)
        {
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            // Bullet takes two end points where the engine takes a direction and a length, so the
            // end is worked out here, inside the timed loop.
            const Vector3f end = ray.origin + ray.direction * kRayLength;
            const btVector3 to(end.x, end.y, end.z);
            // Made anew for each ray, because it keeps the closest hit so far and an old one would
            // cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            collisionWorld.rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    }
    // The objects are destroyed before the world, being declared after it, so the world has to let
    // go of them first.
    for (auto& object : objects)
        collisionWorld.removeCollisionObject(object.get());
    state.counters["hits per pass"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(world.rays.size()));
}
BENCHMARK(BM_Bullet_RayTest)->Unit(benchmark::kMillisecond);
#endif
} // namespace
