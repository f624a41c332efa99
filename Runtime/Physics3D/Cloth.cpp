/*
 * Simulates a skinned mesh as kit cloth. Initialize extracts particles and triangles from the
 * renderer's mesh, and CreateKitCloth builds the fabric and the actor from them. After that,
 * UpdateFromSkinnedMesh turns skinned vertices into constraints and remembers the output buffers,
 * and ReadBackSimulation later writes the solved particles into those same buffers.
 * m_VertexToParticle links the two sides, since several vertices may share one particle. The
 * setters store their value first and touch the kit only while a cloth exists, so ApplyParameters
 * can replay them once one has been created.
 */
#include "Runtime/Physics3D/Cloth.h"

#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/CapsuleCollider.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/Cooking/CollisionMeshData.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/SphereCollider.h"

#include <algorithm>
#include <cstring>
#include <limits>

RADIR_IMPLEMENT_OBJECT_CLASS(Cloth)

namespace
{
constexpr float kUnlimited = std::numeric_limits<float>::max();
constexpr int kSkinnedMeshRendererClassID = 137;
constexpr uint32_t kSweptContact = physx::PxCloth::kSweptContact;

// The checks of the unit-range parameters: below 0 and above 1 are clamped with an error.
float CheckUnitRange(float value)
{
    if (value < 0.0f)
    {
        RADIR_LOG_ERROR("value must be greater than or equal to 0");
        return 0.0f;
    }
    if (value > 1.0f)
    {
        RADIR_LOG_ERROR("value must be smaller than or equal to 1");
        return 1.0f;
    }
    return value;
}

float CheckNotNegative(float value)
{
    if (value < 0.0f)
    {
        RADIR_LOG_ERROR("value must be greater than or equal to 0");
        return 0.0f;
    }
    return value;
}

Vector3f ReadVector(const uint8_t* buffer, size_t index, int stride)
{
    Vector3f value;
    // Copying bytes rather than casting means the interleaved buffer needs no particular
    // alignment. Index 2 with stride 24 reads from byte 48.
    std::memcpy(&value, buffer + index * size_t(stride), sizeof(value));
    return value;
}

void WriteVector(uint8_t* buffer, size_t index, int stride, const Vector3f& value)
{
    std::memcpy(buffer + index * size_t(stride), &value, sizeof(value));
}

physx::PxTransform RootPose(const Transform& root)
{
    // The root's scale is left out because CreateKitCloth multiplies it into the particle
    // positions.
    return physx::PxTransform(ToPxVec3(root.GetPosition()), ToPxQuat(root.GetRotation()));
}

// The world sphere of a sphere collider; any other collider in a sphere pair gives none.
bool GetColliderSphere(const Collider& collider, Vector3f& centre, float& radius)
{
    const auto* sphere = dynamic_cast<const SphereCollider*>(&collider);
    if (sphere == nullptr)
        return false;
    centre = GetSphereWorldCenter(*sphere);
    radius = GetSphereWorldRadius(*sphere, Vector3f(1.0f, 1.0f, 1.0f));
    return true;
}
} // namespace

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

Cloth::~Cloth()
{
    // The game object may be gone by now: only the kit objects are left to free.
    ReleaseKitCloth();
}

void Cloth::CleanupBeforeDestroy()
{
    // Comes before the base class cleanup because it looks up the renderer through the game
    // object.
    Cleanup();
    Behaviour::CleanupBeforeDestroy();
}

SkinnedMeshRenderer* Cloth::GetRenderer() const
{
    if (GetGameObjectPtr() == nullptr)
        return nullptr;
    // The cast rests on the class ID: the lookup asks for skinned mesh renderers, so a non-null
    // result is one.
    return static_cast<SkinnedMeshRenderer*>(GetGameObject().GetComponentByClass(kSkinnedMeshRendererClassID));
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = CheckUnitRange(value);
    ApplyStiffness(int(physx::PxClothFabricPhaseType::eBENDING), m_BendingStiffness);
}

void Cloth::SetStretchingStiffness(float value)
{
    if (value <= 0.0f)
    {
        RADIR_LOG_ERROR("value must be greater than 0");
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        RADIR_LOG_ERROR("value must be smaller than or equal to 1");
        value = 1.0f;
    }
    m_StretchingStiffness = value;
    // One stretching value drives both the vertical and the horizontal fabric phase; bending has a
    // value of its own.
    ApplyStiffness(int(physx::PxClothFabricPhaseType::eVERTICAL), value);
    ApplyStiffness(int(physx::PxClothFabricPhaseType::eHORIZONTAL), value);
}

void Cloth::ApplyStiffness(int phase, float value)
{
    if (m_KitCloth == nullptr)
        return;
    const auto type = physx::PxClothFabricPhaseType(phase);
    // The current config is read first so that its other fields survive when only the stiffness is
    // replaced.
    physx::PxClothStretchConfig config = m_KitCloth->getStretchConfig(type);
    config.stiffness = value;
    m_KitCloth->setStretchConfig(type, config);
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    ApplyTethers();
}

void Cloth::ApplyTethers()
{
    // Tethers hold free particles to fixed ones, so with no fixed particle the stiffness stays 0
    // even when the setting is on. CreateKitCloth works out m_HasFixedParticles before
    // ApplyParameters gets here.
    if (m_KitCloth != nullptr)
        m_KitCloth->setTetherConfig({m_UseTethers && m_HasFixedParticles ? 1.0f : 0.0f, 1.0f});
}

void Cloth::SetDamping(float value)
{
    m_Damping = CheckUnitRange(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setDampingCoefficient(physx::PxVec3(m_Damping, m_Damping, m_Damping));
}

void Cloth::SetFriction(float value)
{
    m_Friction = CheckUnitRange(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = CheckNotNegative(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    ApplyVirtualParticles();
}

void Cloth::ApplyVirtualParticles()
{
    if (m_KitCloth == nullptr)
        return;
    // Equal weights put one virtual particle at the centre of a triangle, which gives collisions
    // an extra sample between the corners.
    const physx::PxVec3 weights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    if (!m_UseVirtualParticles)
    {
        // A count of zero removes the virtual particles set earlier.
        m_KitCloth->setVirtualParticles(0, nullptr, 1, &weights);
        return;
    }
    const uint32_t count = uint32_t(m_Triangles.size() / 3);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    indices.reserve(size_t(count) * 4);
    for (uint32_t t = 0; t < count; ++t)
    {
        for (uint32_t c = 0; c < 3; ++c)
            indices.push_back(m_Triangles[t * 3 + c]);
        // The fourth number selects an entry of the weight table, which has just one. Triangle (4,
        // 7, 9) becomes 4, 7, 9, 0.
        indices.push_back(0);
    }
    m_KitCloth->setVirtualParticles(count, indices.data(), 1, &weights);
}

void Cloth::SetSolverFrequency(uint32_t value)
{
    if (value == 0)
    {
        RADIR_LOG_ERROR("value must be greater than or equal to 1");
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setSolverFrequency(float(value));
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = CheckNotNegative(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setSleepLinearVelocity(m_SleepThreshold);
}

// Sends the stored values back through their setters, so a loaded value outside its range is
// clamped and logged here too. Gravity, inertia scale and continuous collision are written to the
// kit directly.
void Cloth::ApplyParameters()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    // The kit flag switches gravity off, hence the negation.
    if (m_KitCloth != nullptr)
        m_KitCloth->setActorFlag(physx::PxCloth::kActorDisableGravity, !m_UseGravity);
    SetDamping(m_Damping);
    if (m_KitCloth != nullptr)
    {
        const physx::PxVec3 inertia(m_InertiaScale, m_InertiaScale, m_InertiaScale);
        m_KitCloth->setLinearInertiaScale(inertia);
        m_KitCloth->setAngularInertiaScale(inertia);
    }
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    if (m_KitCloth != nullptr)
        m_KitCloth->setClothFlag(kSweptContact, m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

void Cloth::ReleaseKitCloth()
{
    if (m_KitCloth == nullptr)
        return;
    // The fabric pointer has to be fetched while the cloth still exists. The cloth goes first
    // because it uses the fabric.
    physx::PxClothFabric* fabric = m_KitCloth->getFabric();
    m_KitCloth->release();
    fabric->release();
    m_KitCloth = nullptr;
}

void Cloth::Cleanup()
{
    ReleaseKitCloth();
    // The link is cleared only if it still points here, so a renderer that has been handed to
    // another cloth keeps it.
    if (SkinnedMeshRenderer* renderer = GetRenderer(); renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    m_ParticleCount = 0;
    m_VertexCount = 0;
}

void Cloth::Initialize()
{
    // The coefficients belong to the mesh they were made for: kept while it stays the same.
    const uint32_t previousVertexCount = m_VertexCount;
    // Resets m_VertexCount to 0, which is why the old count was saved first.
    Cleanup();
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
    {
        RADIR_LOG_ERROR_OBJECT("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", GetInstanceID());
        return;
    }
    renderer->SetCloth(this);
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    Transform& root = *renderer->GetRootBoneTransform();
    m_RootPosition = root.GetPosition();
    const Mesh* remembered = m_Mesh;
    // The count is read only when both pointers are equal, and mesh is known to be non-null, so a
    // remembered null is never dereferenced. Comparing counts also catches a mesh that was edited
    // in place.
    if (remembered != mesh || remembered->GetVertexCount() != previousVertexCount)
        m_Coefficients.clear();
    m_Mesh = mesh;

    dynamic_array<Vector3f> sourcePositions(kMemTempAlloc);
    dynamic_array<CollisionMeshSource::SubMeshIndices> subMeshes(kMemTempAlloc);
    const CollisionMeshSource source = MakeCollisionMeshSource(*mesh, sourcePositions, subMeshes);
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    if (!ExtractCollisionMeshData(source, positions, triangles, remap))
    {
        RADIR_LOG_ERROR_OBJECT("Cannot initialize Cloth: Unable to extract collision mesh", GetInstanceID());
        return;
    }
    m_ParticlePositions.assign(positions.begin(), positions.end());
    m_Triangles.assign(triangles.begin(), triangles.end());
    // Holds one particle index per mesh vertex. A remap of 0, 1, 1, 2 means four vertices and
    // three particles, with vertices 1 and 2 moving together.
    m_VertexToParticle.assign(remap.begin(), remap.end());
    m_ParticleCount = uint32_t(m_ParticlePositions.size());
    m_VertexCount = uint32_t(m_VertexToParticle.size());
    // A triangle with two equal corners is replaced by the last one, which is checked in turn.
    for (size_t i = 0; i + 2 < m_Triangles.size();)
    {
        const uint16_t a = m_Triangles[i], b = m_Triangles[i + 1], c = m_Triangles[i + 2];
        if (a != b && b != c && a != c)
        {
            i += 3;
            continue;
        }
        // If the bad triangle is itself the last one, it is copied onto itself and then cut off,
        // so the loop still ends.
        const size_t last = m_Triangles.size() - 3;
        for (size_t k = 0; k < 3; ++k)
            m_Triangles[i + k] = m_Triangles[last + k];
        m_Triangles.resize_uninitialized(last);
    }
    ComputeNormals();
    physx::PxScene* scene = GetOrCreateClothScene();
    if (scene == nullptr)
        return;
    CreateKitCloth(root, *scene);
}

// Builds the fabric and the actor from the data Initialize has just extracted. On false no kit
// cloth exists, and the other methods then treat the component as having none.
bool Cloth::CreateKitCloth(Transform& root, physx::PxScene& scene)
{
    m_ClothScene = &scene;
    const Vector3f gravity = ToVector3f(scene.getGravity());
    // Only missing entries are filled with defaults; coefficients kept from the same mesh stay as
    // they are.
    while (m_Coefficients.size() < m_ParticleCount)
        m_Coefficients.push_back(Coefficient());
    m_HasFixedParticles = false;
    const Matrix3x3f scale = root.GetWorldScale();
    dynamic_array<physx::PxClothParticle> particles(kMemTempAlloc);
    particles.resize_initialized(m_ParticleCount);
    bool anyFree = false;
    for (uint32_t i = 0; i < m_ParticleCount; ++i)
    {
        // Scales the stored positions in place, so they must be freshly extracted before each
        // call, or the scale would be applied twice.
        m_ParticlePositions[i] = scale.MultiplyVector3(m_ParticlePositions[i]);
        particles[i].pos = ToPxVec3(m_ParticlePositions[i]);
        // A particle that may not leave its skinned position gets inverse weight 0, which the
        // solver treats as infinite mass.
        particles[i].invWeight = m_Coefficients[i].maxDistance > 0.0f ? 1.0f : 0.0f;
        m_HasFixedParticles = m_HasFixedParticles || particles[i].invWeight == 0.0f;
        anyFree = anyFree || particles[i].invWeight != 0.0f;
    }
    // Also covers a mesh with no particles, so taking the address of particles[0] below is valid.
    if (!anyFree)
    {
        RADIR_LOG("All cloth particles are fixed so the Cloth component is not initialized");
        return false;
    }
    physx::PxClothMeshDesc desc;
    // Positions and inverse weights are read from the same interleaved array, so both strides are
    // the size of a whole particle.
    desc.points = &particles[0].pos;
    desc.pointStride = sizeof(physx::PxClothParticle);
    desc.pointCount = m_ParticleCount;
    desc.invMasses = &particles[0].invWeight;
    desc.invMassStride = sizeof(physx::PxClothParticle);
    desc.triangles = m_Triangles.data();
    desc.triangleStride = 3 * sizeof(uint16_t);
    desc.triangleCount = uint32_t(m_Triangles.size() / 3);
    desc.sixteenBitIndices = true;
    // The particles are in the root's frame, so gravity is turned into it as well. With the root
    // rotated 90 degrees about x, (0, -10, 0) becomes (0, 0, 10).
    const Vector3f localGravity = RotateVectorByQuat(Conjugate(root.GetRotation()), gravity);
    physx::PxPhysics& sdk = *GetPhysicsSDK();
    physx::PxClothFabric* fabric = physx::PxClothFabricCreate(sdk, desc, ToPxVec3(localGravity), true);
    if (fabric == nullptr)
    {
        RADIR_LOG_ERROR_OBJECT("Cannot initialize Cloth: Could not create PhysX PxClothFabric", GetInstanceID());
        return false;
    }
    // The actor starts at the identity pose; UpdateFromSkinnedMesh supplies the root's pose.
    m_KitCloth = sdk.createCloth(physx::PxTransform(), *fabric, particles.data(), 0);
    SetupCollisionShapes();
    m_KitCloth->userData = this;
    scene.addActor(*m_KitCloth);
    // Forgets the previous buffers, so ReadBackSimulation does nothing until the next
    // UpdateFromSkinnedMesh names new ones.
    m_OutputVertices = nullptr;
    m_OutputNormals = nullptr;
    m_OutputStride = 0;
    RefreshBounds();
    ApplyParameters();
    return true;
}

void Cloth::ComputeNormals()
{
    m_ParticleNormals.clear();
    m_ParticleNormals.resize_initialized(m_ParticlePositions.size(), Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint16_t a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        const Vector3f pa = m_ParticlePositions[a];
        // The cross product is left unnormalised so that larger faces weigh more: its length is
        // twice the area, 2 for a right triangle with legs 2 and 1, and 1 for legs 1 and 1.
        const Vector3f face = Cross(m_ParticlePositions[b] - pa, m_ParticlePositions[c] - pa);
        m_ParticleNormals[a] += face;
        m_ParticleNormals[b] += face;
        m_ParticleNormals[c] += face;
    }
    for (Vector3f& normal : m_ParticleNormals)
    {
        const float length = Magnitude(normal);
        // Particles in no triangle, or whose faces cancel out, get a zero normal instead of a
        // division by almost nothing.
        normal = length > 1e-5f ? normal / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
}

void Cloth::RefreshBounds()
{
    if (m_KitCloth == nullptr)
        return;
    const physx::PxBounds3 bounds = m_KitCloth->getWorldBounds(1.0f);
    // The box is stored as centre and half size: a range from -1 to 3 gives centre 1 and extent 2.
    m_LocalBounds = AABB(
        ToVector3f((bounds.minimum + bounds.maximum) * 0.5f), ToVector3f((bounds.maximum - bounds.minimum) * 0.5f));
}

// Lays out the sphere indices that the capsules refer to: first each distinct collider of the
// pairs, then two end spheres per capsule collider. Pairs (A, B) and (B, C) plus one capsule
// collider give A, B, C the indices 0 to 2 and the capsules 0-1, 1-2 and 3-4.
// ComputeCollisionSpheres must emit its spheres in this same order.
void Cloth::SetupCollisionShapes()
{
    m_UsedSpheres.clear();
    m_CapsuleIndices.clear();
    auto place = [this](Collider* sphere) -> uint32_t
    {
        // A collider used by several pairs keeps its first index, so its sphere is sent once.
        auto it = std::find(m_UsedSpheres.begin(), m_UsedSpheres.end(), sphere);
        if (it != m_UsedSpheres.end())
            return uint32_t(it - m_UsedSpheres.begin());
        m_UsedSpheres.push_back(sphere);
        return uint32_t(m_UsedSpheres.size() - 1);
    };
    for (const SpherePair& pair : m_SphereColliders)
    {
        Collider* first = pair.first;
        Collider* second = pair.second;
        // The 0 for a missing collider is never used, since a capsule needs both ends. A pair with
        // just one collider still adds a lone sphere.
        const uint32_t a = first != nullptr ? place(first) : 0;
        const uint32_t b = second != nullptr ? place(second) : 0;
        if (first != nullptr && second != nullptr && first != second)
        {
            m_CapsuleIndices.push_back(a);
            m_CapsuleIndices.push_back(b);
        }
    }
    uint32_t next = uint32_t(m_UsedSpheres.size());
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        if (static_cast<CapsuleCollider*>(reference) == nullptr)
            continue;
        m_CapsuleIndices.push_back(next);
        m_CapsuleIndices.push_back(next + 1);
        next += 2;
    }
    // The spheres go to the kit before the capsules, which name them by index.
    HandCollisionSpheres();
    for (size_t i = 0; i + 1 < m_CapsuleIndices.size(); i += 2)
        m_KitCloth->addCollisionCapsule(m_CapsuleIndices[i], m_CapsuleIndices[i + 1]);
}

void Cloth::ComputeCollisionSpheres(dynamic_array<physx::PxClothSphere>& spheres) const
{
    spheres.clear();
    const SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    // The matrix leaves out scale because the radii are already world lengths, and centres and
    // radii must be in the same units.
    const Matrix4x4f toRoot = renderer->GetRootBoneTransform()->GetWorldToLocalMatrixNoScale();
    auto add = [&](const Vector3f& centre, float radius)
    {
        physx::PxClothSphere sphere;
        sphere.pos = ToPxVec3(toRoot.MultiplyPoint3(centre));
        sphere.radius = radius;
        spheres.push_back(sphere);
    };
    for (Collider* collider : m_UsedSpheres)
    {
        Vector3f centre(0.0f, 0.0f, 0.0f);
        float radius = 0.0f;
        // A collider that is not a sphere keeps the zero radius set above. It still takes its
        // slot, so the indices of later spheres do not shift.
        GetColliderSphere(*collider, centre, radius);
        add(centre, radius);
    }
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        const CapsuleCollider* capsule = reference;
        if (capsule == nullptr)
            continue;
        const Vector2f size = capsule->GetScaledSize(Vector3f(1.0f, 1.0f, 1.0f));
        const Matrix4x4f pose = capsule->GetGlobalPose();
        // The capsule's centre line is the local x of its pose, so the end spheres sit half the
        // straight length to either side: a straight part of 4 puts them at 2 and -2.
        add(pose.MultiplyPoint3(Vector3f(0.5f * size.y, 0.0f, 0.0f)), size.x);
        add(pose.MultiplyPoint3(Vector3f(-0.5f * size.y, 0.0f, 0.0f)), size.x);
    }
}

void Cloth::HandCollisionSpheres()
{
    ComputeCollisionSpheres(m_CollisionSpheres);
    if (!m_CollisionSpheres.empty())
        m_KitCloth->setCollisionSpheres(m_CollisionSpheres.data(), uint32_t(m_CollisionSpheres.size()));
}

void Cloth::UpdateFromSkinnedMesh(uint8_t* vertices, uint8_t* normals, int stride)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr || vertices == nullptr)
        return;
    const Mesh* mesh = renderer->GetMesh();
    const Mesh* remembered = m_Mesh;
    // A swapped or resized mesh must be rebuilt before the loops below index vertices and
    // particles by the old counts.
    if (mesh != remembered || (mesh != nullptr && mesh->GetVertexCount() != m_VertexCount))
        Initialize();
    if (m_KitCloth == nullptr)
        return;
    Transform& root = *renderer->GetRootBoneTransform();
    const physx::PxTransform pose = RootPose(root);
    m_KitCloth->setTargetPose(pose);
    if (m_TeleportPending || !IsPlayModeActive())
    {
        m_TeleportPending = false;
        physx::PxClothParticleData* data = m_KitCloth->lockParticleData();
        dynamic_array<physx::PxClothParticle> particles(kMemTempAlloc);
        // Copies the current particles to keep their inverse weights, since only the positions are
        // replaced below.
        particles.assign(data->particles, data->particles + m_ParticleCount);
        data->unlock();
        for (uint32_t v = 0; v < m_VertexCount; ++v)
            particles[m_VertexToParticle[v]].pos = ToPxVec3(ReadVector(vertices, v, stride));
        // Passing the same array as current and previous positions leaves the particles with no
        // velocity after the jump.
        m_KitCloth->setParticles(particles.data(), particles.data());
        // The pose is set outright and the interpolation cleared, so the solver does not take the
        // jump for motion of the root.
        m_KitCloth->setGlobalPose(pose);
        m_KitCloth->clearInterpolation();
    }
    const Vector3f lossy = root.GetLossyScale();
    // Distances have a single scale, the mean of the three axes: (2, 2, 5) gives 3.
    UpdateConstraints(vertices, normals, stride, (lossy.x + lossy.y + lossy.z) / 3.0f);
    m_OutputVertices = vertices;
    m_OutputNormals = normals;
    m_OutputStride = stride;
    // Colliders may have moved since the last update, so the spheres are sent again; the capsule
    // indices from SetupCollisionShapes stay valid.
    HandCollisionSpheres();
}

// Gives each particle a sphere it must stay inside and, if there are normals, one it must stay out
// of. Where vertices share a particle, the last one written decides.
void Cloth::UpdateConstraints(const uint8_t* vertices, const uint8_t* normals, int stride, float scale)
{
    dynamic_array<physx::PxClothSphere> motion(kMemTempAlloc);
    motion.resize_initialized(m_ParticleCount);
    bool anyFinite = false;
    for (uint32_t v = 0; v < m_VertexCount; ++v)
    {
        const uint16_t p = m_VertexToParticle[v];
        float radius = m_Coefficients[p].maxDistance;
        // An unlimited distance is left unscaled, because multiplying the largest float by a scale
        // above 1 would overflow to infinity.
        if (radius < kUnlimited)
        {
            radius *= scale;
            anyFinite = true;
        }
        motion[p].pos = ToPxVec3(ReadVector(vertices, v, stride));
        motion[p].radius = radius;
    }
    // With no finite limit the constraints can be dropped, except when blending:
    // ReadBackSimulation takes the skinned positions from the centres of these spheres.
    m_KitCloth->setMotionConstraints(anyFinite || m_SimulationBlend != 1.0f ? motion.data() : nullptr);
    if (normals == nullptr)
        return;
    const Mesh* mesh = m_Mesh;
    // Half the diagonal of the mesh's box caps the separation radius, so an unlimited maxDistance
    // still gives a finite sphere.
    const float reach = mesh != nullptr ? Magnitude(mesh->GetLocalAABB().m_Extent) : 0.0f;
    anyFinite = false;
    for (uint32_t v = 0; v < m_VertexCount; ++v)
    {
        const uint16_t p = m_VertexToParticle[v];
        const Coefficient& coefficient = m_Coefficients[p];
        float radius = std::min(reach, 2.0f * coefficient.maxDistance);
        const float depth = coefficient.collisionSphereDistance + radius;
        // The sphere lies behind the surface, against the normal. At scale 1, maxDistance 0.1 and
        // collisionSphereDistance 0.05 give radius 0.2 and depth 0.25 if the cap is larger, so the
        // sphere's near side is 0.05 behind the vertex.
        motion[p].pos = ToPxVec3(ReadVector(vertices, v, stride) - ReadVector(normals, v, stride) * depth);
        // An unlimited collisionSphereDistance makes the depth unlimited too. If that holds for
        // every vertex, null is passed below and separation is off.
        if (depth < kUnlimited)
        {
            radius *= scale;
            anyFinite = true;
        }
        motion[p].radius = radius;
    }
    m_KitCloth->setSeparationConstraints(anyFinite ? motion.data() : nullptr);
}

void Cloth::ReadBackSimulation()
{
    if (m_OutputVertices == nullptr || m_KitCloth == nullptr || !GetEnabled())
        return;
    // The buffers are the renderer's skinning output: they go with the renderer.
    const SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr || renderer->GetCloth() != this)
    {
        m_OutputVertices = nullptr;
        m_OutputNormals = nullptr;
        return;
    }
    physx::PxClothParticleData* data = m_KitCloth->lockParticleData();
    const physx::PxClothSphere* motion = m_KitCloth->getMotionConstraints();
    const bool blend = m_SimulationBlend != 1.0f && motion != nullptr;
    for (uint32_t v = 0; v < m_VertexCount; ++v)
    {
        const uint16_t p = m_VertexToParticle[v];
        Vector3f position = ToVector3f(data->particles[p].pos);
        // A blend of 0.25 with the solved position at 4 and the skinned one at 0 gives 1.
        if (blend)
            position = position * m_SimulationBlend + ToVector3f(motion[p].pos) * (1.0f - m_SimulationBlend);
        // Stored as well as written out, because ComputeNormals below works from these positions
        // and so matches the blended surface.
        m_ParticlePositions[p] = position;
        WriteVector(m_OutputVertices, v, m_OutputStride, position);
    }
    if (m_OutputNormals != nullptr)
    {
        ComputeNormals();
        for (uint32_t v = 0; v < m_VertexCount; ++v)
            WriteVector(m_OutputNormals, v, m_OutputStride, m_ParticleNormals[m_VertexToParticle[v]]);
    }
    // The lock is held until here because the loop above reads the particles straight from the
    // kit's buffer.
    data->unlock();
    RefreshBounds();
}
