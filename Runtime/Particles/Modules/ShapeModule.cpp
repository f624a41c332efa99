/*
 * Gives newly emitted particles a random start point on a shape and a direction to fly in. For
 * mesh shapes, ResolveMesh finds the mesh and BuildTriangles flattens it into a table sorted by
 * area; PrepareEmission then has to take hold of the vertex data and pose before Place runs, and
 * FinishEmission lets go of them. Place draws a point and direction in the shape's own space, and
 * ApplyPlacement carries them into the store. The draws come from one running generator, so
 * adding, dropping or reordering a draw changes each later particle for the same seed. GetBounds
 * separately estimates the box that the shape and its particles' travel can cover.
 */
#include "Runtime/Particles/Modules/ShapeModule.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"
#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Player/Geometry/TriangleStrip.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The angle of a draw: 2 pi (1 - r).
float Phi(float r)
{
    return kTwoPi * (1.0f - r);
}

// A vector no longer than 1e-5 becomes zero instead of being divided by a tiny length. A direction
// that ends up zero leaves its particle without velocity in ApplyPlacement.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f();
}

// A point on the unit sphere from two draws.
Vector3f UnitSphere(float r1, float r2)
{
    // Equal steps in z cut equal areas from a sphere, so an even draw of z spreads the points
    // evenly. With r1 = 0.25, z is 0.5 and the ring's radius s is about 0.866. The max below keeps
    // rounding from handing sqrt a negative number.
    const float z = 1.0f - 2.0f * r1;
    const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(s * std::cos(Phi(r2)), s * std::sin(Phi(r2)), z);
}

// The unit circle point of a draw, normalised (zero when too short).
Vector3f CircleUnit(float r)
{
    const Vector3f u(std::cos(Phi(r)), std::sin(Phi(r)), 0.0f);
    return NormalizedOrZero(u);
}

// Clamps, then rounds to the nearest byte: 0.5 becomes 128. Red lands in the lowest byte, the same
// order as MeshVertexReader::Color, so material and vertex colours can stand in for each other.
uint32_t ColorFromFloats(const ColorRGBAf& color)
{
    auto channel = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(color.r) | channel(color.g) << 8 | channel(color.b) << 16 | channel(color.a) << 24;
}

int32_t ColorPropertyID()
{
    // Looked up on the first call and kept for the later ones.
    static int32_t id = FastPropertyName::kInvalid;
    if (id == FastPropertyName::kInvalid)
        FastPropertyName::Init(id, "_Color");
    return id;
}

int32_t TintColorPropertyID()
{
    static int32_t id = FastPropertyName::kInvalid;
    if (id == FastPropertyName::kInvalid)
        FastPropertyName::Init(id, "_TintColor");
    return id;
}

// The vertex streams the mesh placement reads, posed by the skinning record when there is one.
struct MeshVertexReader
{
    VertexData::Iterator positions;
    VertexData::Iterator normals;
    VertexData::Iterator colors;
    uint32_t vertexCount = 0;
    // Borrowed: the reader neither keeps the record alive nor releases it.
    const SkinMeshInfo* skin = nullptr;

    explicit MeshVertexReader(const VertexData& data, bool useColors, const SkinMeshInfo* skinInfo = nullptr)
        : skin(skinInfo)
    {
        vertexCount = data.GetVertexCount();
        const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
        // The accessors cast straight to floats, so a stream in another format or with fewer than
        // three components is left out, and its null pointer is what HasPositions and Normal test.
        // The pointers lead into data, which has to outlive the reader.
        if (data.HasChannel(kShaderChannelVertex) && position.format == kVertexFormatFloat && position.dimension >= 3)
            positions = data.GetChannelIterator(kShaderChannelVertex, 0);
        const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
        if (data.HasChannel(kShaderChannelNormal) && normal.format == kVertexFormatFloat && normal.dimension >= 3)
            normals = data.GetChannelIterator(kShaderChannelNormal, 0);
        if (useColors && data.HasChannel(kShaderChannelColor)
            && data.GetChannel(kShaderChannelColor).format == kVertexFormatUNorm8)
            colors = data.GetChannelIterator(kShaderChannelColor, 0);
    }
    bool HasPositions() const { return positions.pointer != nullptr; }
    Vector3f Position(uint32_t v) const
    {
        // Nothing is checked here: the caller makes sure that HasPositions holds and that v is
        // below vertexCount. BuildTriangles tests the indices for this reason.
        const float* p = reinterpret_cast<const float*>(positions.pointer + size_t(v) * positions.stride);
        return Vector3f(p[0], p[1], p[2]);
    }
    Vector3f Normal(uint32_t v) const
    {
        if (normals.pointer == nullptr)
            return Vector3f();
        const float* n = reinterpret_cast<const float*>(normals.pointer + size_t(v) * normals.stride);
        return Vector3f(n[0], n[1], n[2]);
    }
    // The vertex's position and normal; a skinned vertex through its weighted bone matrices.
    void Read(uint32_t v, Vector3f& position, Vector3f& normal) const
    {
        position = Position(v);
        normal = Normal(v);
        Matrix4x4f bones;
        // When no bone matrix comes back, the vertex keeps its unposed position and normal.
        if (skin != nullptr && BlendVertexBones(*skin, int(v), bones))
        {
            position = bones.MultiplyPoint3(position);
            normal = bones.MultiplyVector3(normal);
        }
    }
    bool HasColors() const { return colors.pointer != nullptr; }
    uint32_t Color(uint32_t v) const
    {
        const uint8_t* c = colors.pointer + size_t(v) * colors.stride;
        return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
    }
};
} // namespace

void AppendStripTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint16_t>& out)
{
    // The old size has to be noted before the resize, as it is where the new triangles begin;
    // data() is read after it because growing can move the storage.
    const size_t first = out.size();
    out.resize_uninitialized(first + size_t(CountStripTriangles(strip, int32_t(count))) * 3);
    StripToTriangles(strip, int32_t(count), out.data() + first);
}

// An emission that was prepared but not finished still holds mesh data and perhaps a skinning
// record, which are given back here.
ShapeModule::~ShapeModule()
{
    FinishEmission();
}

// Copies the settings and the triangle table. The resolved mesh, its bounds, the user link, the
// generator and the data held for an emission stay the target's own; if the held pointers were
// copied, both modules would release them. cachedMesh therefore keeps its old value until
// ResolveMesh runs again.
ShapeModule& ShapeModule::operator=(const ShapeModule& other)
{
    if (this == &other)
        return *this;
    ParticleSystemModule::operator=(other);
    type = other.type;
    radius = other.radius;
    angle = other.angle;
    length = other.length;
    boxX = other.boxX;
    boxY = other.boxY;
    boxZ = other.boxZ;
    arc = other.arc;
    placementMode = other.placementMode;
    m_Mesh = other.m_Mesh;
    m_MeshRenderer = other.m_MeshRenderer;
    m_SkinnedMeshRenderer = other.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = other.m_MeshMaterialIndex;
    m_MeshNormalOffset = other.m_MeshNormalOffset;
    m_UseMeshMaterialIndex = other.m_UseMeshMaterialIndex;
    m_UseMeshColors = other.m_UseMeshColors;
    randomDirection = other.randomDirection;
    triangles.assign(other.triangles.begin(), other.triangles.end());
    totalTriangleArea = other.totalTriangleArea;
    return *this;
}

void ShapeModule::AfterLoad(Object& system, const ParticleSystemParameters& parameters)
{
    // The link is taken out of its list before its owner changes, and the owner is set before
    // ResolveMesh, because LinkMeshUser registers nothing for a link without one.
    meshUserLink.RemoveFromList();
    owner = &system;
    meshUserLink.SetOwner(&system);
    ResolveMesh();
    ResetSeed(parameters);
}

// Restarts the generator that placement draws from. The same seed repeats the same placements as
// long as the same draws follow in the same order.
void ShapeModule::ResetSeed(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp<int32_t>(type, kSphere, kLastShapeType);
    placementMode = std::clamp<int32_t>(placementMode, kVertex, kTriangle);
    angle = std::clamp(angle, 0.0f, 90.0f);
    // A NaN fails this comparison, and the one for the lengths below, so it too ends at the lower
    // bound.
    radius = radius > 0.01f ? radius : 0.01f;
    for (float* extent : {&length, &boxX, &boxY, &boxZ})
        *extent = *extent > 0.0f ? *extent : 0.0f;
    arc = std::clamp(arc, 0.0f, 360.0f);
    // The submesh index can be limited only against a resolved mesh: with 3 submeshes, 5 becomes
    // 2. A mesh without submeshes gives 0, since the outer max lifts the -1.
    if (cachedMesh != nullptr)
        m_MeshMaterialIndex
            = std::max(std::min<int32_t>(m_MeshMaterialIndex, int32_t(cachedMesh->GetSubMeshCount()) - 1), 0);
}

void ShapeModule::CleanUp()
{
    meshUserLink.RemoveFromList();
}

// Leaves the triangle table as it is; within ResolveMesh, BuildTriangles empties it afterwards.
void ShapeModule::ClearMesh()
{
    cachedMesh = nullptr;
    meshBoundsCenter = Vector3f();
    meshBoundsExtent = Vector3f();
}

void ShapeModule::LinkMeshUser()
{
    // Leaving the old list first keeps the module registered with one mesh at most.
    meshUserLink.RemoveFromList();
    if (cachedMesh != nullptr && meshUserLink.GetOwner() != nullptr)
        cachedMesh->AddUser(meshUserLink);
}

// Null for shapes that do not come from a renderer, and callers also have to expect it when the
// reference leads to no object.
Renderer* ShapeModule::GetShapeRenderer() const
{
    if (type == kMeshRenderer)
        return static_cast<MeshRenderer*>(m_MeshRenderer);
    if (type == kSkinnedMeshRenderer)
        return static_cast<SkinnedMeshRenderer*>(m_SkinnedMeshRenderer);
    return nullptr;
}

// Finds the mesh again from the current type and references, then registers with it and rebuilds
// the triangles. Renderer shapes take mesh and bounds from the renderer. Every other type, plain
// shapes included, takes the other branch and resolves m_Mesh.
void ShapeModule::ResolveMesh()
{
    ClearMesh();
    if (type == kMeshRenderer || type == kSkinnedMeshRenderer)
    {
        if (Renderer* renderer = GetShapeRenderer())
        {
            if (type == kMeshRenderer)
                cachedMesh = PPtr<Mesh>(static_cast<MeshRenderer*>(renderer)->GetSharedMeshID());
            else
                cachedMesh = static_cast<SkinnedMeshRenderer*>(renderer)->GetMesh();
            const AABB& bounds = renderer->GetLocalAABB();
            meshBoundsCenter = bounds.m_Center;
            meshBoundsExtent = bounds.m_Extent;
        }
    }
    else
    {
        cachedMesh = m_Mesh;
        if (cachedMesh != nullptr && cachedMesh->GetSubMeshCount() > 0)
        {
            const AABB& bounds = cachedMesh->GetSubMesh(0).localAABB;
            meshBoundsCenter = bounds.m_Center;
            meshBoundsExtent = bounds.m_Extent;
        }
    }
    if (cachedMesh != nullptr)
    {
        LinkMeshUser();
        // This has to happen before BuildTriangles, which compares submesh numbers with the index:
        // one beyond the last submesh would match nothing and leave the table empty.
        m_MeshMaterialIndex
            = std::max(std::min<int32_t>(m_MeshMaterialIndex, int32_t(cachedMesh->GetSubMeshCount()) - 1), 0);
    }
    // May set cachedMesh back to null when the mesh cannot be used. PrepareEmission then tries to
    // resolve it again on its next call for a mesh shape.
    BuildTriangles();
}

// Works in two passes. The first gathers and checks the indices of the submeshes that take part,
// so that a bad one rejects the mesh before any triangle is stored; the second measures and
// colours the triangles. The result is the table and the total area that PlaceOnMesh draws from.
void ShapeModule::BuildTriangles()
{
    triangles.clear();
    totalTriangleArea = 0.0f;
    if (cachedMesh == nullptr)
        return;
    const SharedMeshData& shared = cachedMesh->GetSharedMeshData();
    const MeshVertexReader reader(shared.m_VertexData, false);
    const uint32_t subMeshCount = cachedMesh->GetSubMeshCount();
    auto takesPart = [&](uint32_t i) { return !m_UseMeshMaterialIndex || int32_t(i) == m_MeshMaterialIndex; };

    // Every taking part submesh as a triangle list; another topology, missing index data or
    // positions that cannot be read leave no mesh at all.
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    dynamic_array<uint32_t> subMeshEnds(kMemTempAlloc);
    bool usable = reader.HasPositions();
    for (uint32_t i = 0; usable && i < subMeshCount; ++i)
    {
        if (!takesPart(i))
        {
            // A skipped submesh still records an end, equal to the one before it, so that the ends
            // stay numbered by submesh. If the first has 12 indices, the second is skipped and the
            // third has 6, the ends are 12, 12 and 18.
            subMeshEnds.push_back(uint32_t(indices.size()));
            continue;
        }
        const SubMesh& subMesh = cachedMesh->GetSubMesh(i);
        const uint16_t* data = cachedMesh->GetSubMeshIndexData(i);
        if ((subMesh.topology != kMeshTopologyTriangles && subMesh.topology != kMeshTopologyTriangleStrip)
            || (data == nullptr && subMesh.indexCount > 0))
        {
            usable = false;
            break;
        }
        // One or two indices left over at the end of a list are dropped: 8 indices give 6.
        if (subMesh.topology == kMeshTopologyTriangles)
            indices.insert(indices.end(), data, data + (subMesh.indexCount / 3) * 3);
        else
            AppendStripTriangles(data, subMesh.indexCount, indices);
        subMeshEnds.push_back(uint32_t(indices.size()));
    }
    // A single index past the last vertex rejects the mesh, because the reader would follow it out
    // of the vertex data.
    for (uint16_t index : indices)
        usable = usable && index < reader.vertexCount;
    if (!usable)
    {
        cachedMesh = nullptr;
        return;
    }

    const Renderer* renderer = GetShapeRenderer();
    uint32_t start = 0;
    triangles.reserve(indices.size() / 3);
    for (uint32_t i = 0; i < subMeshCount; ++i)
    {
        const uint32_t end = subMeshEnds[i];
        uint32_t color = kWhite;
        // The colour of material i goes to submesh i, with _Color preferred over _TintColor and
        // white when neither is found. It is stored in the triangles, so a later change to the
        // material shows only after they are rebuilt.
        if (m_UseMeshColors && renderer != nullptr && int(i) < renderer->GetMaterialCount())
        {
            if (Radir::Material* material = renderer->GetMaterial(int(i)))
            {
                if (material->HasProperty(ColorPropertyID()))
                    color = ColorFromFloats(material->GetColor(ColorPropertyID()));
                else if (material->HasProperty(TintColorPropertyID()))
                    color = ColorFromFloats(material->GetColor(TintColorPropertyID()));
            }
        }
        for (uint32_t k = start; k + 3 <= end; k += 3)
        {
            const Vector3f a = reader.Position(indices[k]);
            const Vector3f b = reader.Position(indices[k + 1]);
            const Vector3f c = reader.Position(indices[k + 2]);
            // Half the length of the cross product: sides of 3 and 4 at a right angle give 12 / 2
            // = 6. A triangle without area is kept and can still be picked in vertex mode.
            const float area = 0.5f * Magnitude(Cross(b - a, c - a));
            triangles.push_back(ShapeMeshTriangle {color, area, indices[k], indices[k + 1], indices[k + 2]});
            totalTriangleArea += area;
        }
        start = end;
    }
    // With the largest first, the running sum in PlaceOnMesh usually reaches its target early:
    // with areas 6, 3 and 1, about six draws in ten stop at the first entry. The order also
    // decides which triangle a given draw selects.
    std::sort(triangles.begin(), triangles.end(),
        [](const ShapeMeshTriangle& a, const ShapeMeshTriangle& b) { return a.area > b.area; });
}

// Has to run before Place for mesh shapes, or PlaceOnMesh returns without touching the rows. While
// data is already held, another call does nothing, so a new pose is picked up only after
// FinishEmission.
void ShapeModule::PrepareEmission(const Matrix4x4f& worldToLocal)
{
    if (!IsMeshType() || sharedMeshData != nullptr)
        return;
    // Once the renderer is gone its old mesh must not be used any longer. Clearing it sends the
    // code through ResolveMesh, which finds no mesh for this type, and nothing is acquired.
    if (type != kMesh && GetShapeRenderer() == nullptr)
        ClearMesh();
    if (cachedMesh == nullptr)
        ResolveMesh();
    if (cachedMesh == nullptr)
        return;
    // This reference keeps the vertex data in place while placement reads it; FinishEmission gives
    // it back.
    sharedMeshData = cachedMesh->AcquireSharedMeshData();
    // Posed vertices in the emitter's space; a renderer that cannot skin by bones, or that has
    // since changed its mesh, is read unskinned.
    SkinnedMeshRenderer* skinned = type == kSkinnedMeshRenderer ? m_SkinnedMeshRenderer : PPtr<SkinnedMeshRenderer>();
    if (skinned != nullptr && skinned->GetMesh() == cachedMesh)
    {
        skinInfo = skinned->PrepareSkin(SkinnedMeshRenderer::kPrepareNoOutputBuffer, &worldToLocal);
        // Without bones there is nothing to blend, and a null skinInfo is what tells the reader to
        // use the vertices as stored.
        if (skinInfo != nullptr && skinInfo->boneCount == 0)
        {
            SkinMeshInfo::Release(skinInfo);
            skinInfo = nullptr;
        }
    }
}

// Nulling both pointers makes a second call harmless, such as the one from the destructor, and a
// null sharedMeshData lets PrepareEmission start afresh.
void ShapeModule::FinishEmission()
{
    if (sharedMeshData != nullptr)
        sharedMeshData->Release(kMemVertexData);
    sharedMeshData = nullptr;
    SkinMeshInfo::Release(skinInfo);
    skinInfo = nullptr;
}

// Takes a point p and a direction d in the shape's space and writes them to row i. The row has to
// hold its start position and start velocity already, as the first is added to and the second
// supplies the speed. Shape scale stretches the point but does not bend the direction.
void ShapeModule::ApplyPlacement(const Matrix4x4f& emitterMatrix, const Vector3f& shapeScale, ParticleStore& store,
    size_t i, Vector3f p, Vector3f d, bool scatter, bool computeAxis)
{
    if (scatter)
    {
        // Two statements fix which draw comes first; C++ leaves the order open when both calls are
        // arguments of one function.
        const float r1 = random.NextFloat();
        const float r2 = random.NextFloat();
        d = UnitSphere(r1, r2);
    }
    d = NormalizedOrZero(d);
    p = Vector3f(p.x * shapeScale.x, p.y * shapeScale.y, p.z * shapeScale.z);
    // Taking the emitter's position off again leaves just the rotated and scaled offset: with an
    // unrotated emitter at (10, 0, 0), the point (1, 0, 0) adds (1, 0, 0) to the row.
    const Vector3f o = emitterMatrix.MultiplyPoint3(p) - emitterMatrix.GetPosition();
    store.position[i] = store.position[i] + o;
    // The start speed survives; only its direction is the shape's.
    store.velocity[i] = emitterMatrix.MultiplyVector3(d) * Magnitude(store.velocity[i]);
    if (store.hasAxisOfRotation && computeAxis)
    {
        Vector3f axis(0.0f, 1.0f, 0.0f);
        // Both candidates lie in the xy plane, at right angles to the flight direction or to the
        // offset. Shorter than 0.1 they are too weak to define an axis. A box particle flying
        // along z gives zero for the first; with an offset of (2, 0, 0) the second is (0, 2, 0),
        // so the axis becomes y.
        for (const Vector3f& candidate : {Vector3f(-d.y, d.x, 0.0f), Vector3f(-o.y, o.x, 0.0f)})
        {
            if (SqrMagnitude(candidate) > 0.01f)
            {
                axis = candidate;
                break;
            }
        }
        store.axisOfRotation[i] = Normalize(axis);
    }
}

// Places the rows from first to the end of the store. A type outside the known range leaves them
// as they are.
void ShapeModule::Place(
    const Matrix4x4f& emitterMatrix, const Vector3f& shapeScale, ParticleStore& store, size_t first, bool computeAxis)
{
    if (type < kSphere || type > kLastShapeType)
        return;
    if (IsMeshType())
    {
        PlaceOnMesh(emitterMatrix, shapeScale, store, first, computeAxis);
        return;
    }
    const float R = radius;
    const float L = length;
    const float a = angle / 360.0f * kTwoPi;
    const float sa = std::sin(a);
    const float ca = std::cos(a);
    const float arcRadians = arc / 360.0f * kTwoPi;
    const Vector3f half(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
    // rho sets how far the direction leans: 0 points straight along z and 1 leans by the full
    // angle. At 30 degrees, a rho of 0.5 gives 0.25 sideways against 0.866 forward, a lean of
    // about 16 degrees. The result is shorter than 1 for smaller rho and gets normalised later.
    auto coneDirection
        = [&](float rho, float phi) { return Vector3f(sa * rho * std::cos(phi), sa * rho * std::sin(phi), ca); };

    const size_t count = store.Count();
    for (size_t i = first; i < count; ++i)
    {
        Vector3f p;
        Vector3f d;
        // Cases that apply randomDirection in their own way switch this off, or ApplyPlacement
        // would replace their direction.
        bool scatter = randomDirection;
        switch (type)
        {
        case kSphere:
        case kHemisphere:
        {
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            const float r3 = random.NextFloat();
            // The cube root spreads the points evenly by volume: an eighth of the draws fall below
            // 0.125 and land within half the radius, which holds an eighth of the ball.
            p = UnitSphere(r1, r2) * (R * std::pow(r3, 0.33333334f));
            // Folding the lower half upward costs no further draws, so a hemisphere uses as many
            // as a sphere.
            if (type == kHemisphere)
                p.z = std::fabs(p.z);
            d = p;
            break;
        }
        case kSphereShell:
        case kHemisphereShell:
        {
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            p = UnitSphere(r1, r2) * R;
            if (type == kHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        }
        case kCone:
        {
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            // The square root spreads points evenly over the disc's area: r2 = 0.75 gives half the
            // radius. The same rho then sets the lean, so particles at the centre fly straight and
            // those at the rim lean by the full angle.
            const float rho = std::sqrt(1.0f - r2);
            p = Vector3f(std::cos(Phi(r1)), std::sin(Phi(r1)), 0.0f) * (R * rho);
            if (randomDirection)
            {
                // A second point on the disc supplies the direction, so even a random direction
                // stays inside the cone.
                const float r3 = random.NextFloat();
                const float r4 = random.NextFloat();
                d = coneDirection(std::sqrt(1.0f - r4), Phi(r3));
            }
            else
                d = coneDirection(rho, Phi(r1));
            scatter = false;
            break;
        }
        case kBox:
        {
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            const float r3 = random.NextFloat();
            // Each term runs from +half to -half as its draw goes from 0 to 1: with boxX = 4 and
            // r1 = 0.25, x is 1.5 - 0.5 = 1.
            p = Vector3f(half.x * (1.0f - r1) - half.x * r1, half.y * (1.0f - r2) - half.y * r2,
                half.z * (1.0f - r3) - half.z * r3);
            d = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kConeShell:
        {
            // Starts on the rim and leans outward by the full angle; with randomDirection the lean
            // is drawn from the whole disc while the start stays on the rim.
            const Vector3f u = CircleUnit(random.NextFloat());
            p = u * R;
            Vector3f direction = u;
            if (randomDirection)
            {
                const float r2 = random.NextFloat();
                const float r3 = random.NextFloat();
                direction = Vector3f(std::cos(Phi(r2)), std::sin(Phi(r2)), 0.0f) * std::sqrt(1.0f - r3);
            }
            d = Vector3f(sa * direction.x, sa * direction.y, ca);
            scatter = false;
            break;
        }
        case kConeVolume:
        {
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            const float r3 = random.NextFloat();
            const float rho = std::sqrt(1.0f - r2);
            d = coneDirection(rho, Phi(r1));
            // Starts on the base disc as for kCone and then slides along its own direction by up
            // to L. The length is thus measured along the slanted path, not along z. Scatter stays
            // in force here, so randomDirection changes the flight but not the start point.
            p = Vector3f(std::cos(Phi(r1)), std::sin(Phi(r1)), 0.0f) * (R * rho) + NormalizedOrZero(d) * (L * r3);
            break;
        }
        case kConeVolumeShell:
        {
            const Vector3f u = CircleUnit(random.NextFloat());
            const float r2 = random.NextFloat();
            d = Vector3f(sa * u.x, sa * u.y, ca);
            // The same slide, but from the rim and at the full lean, which keeps the point on the
            // cone's side.
            p = u * R + NormalizedOrZero(d) * (L * r2);
            break;
        }
        case kCircle:
        {
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            // Angles run from the x axis towards y: an arc of 90 with r1 = 0.5 gives 45 degrees.
            const float theta = arcRadians * (1.0f - r1);
            // Spread evenly in radius between R and almost 0, not by area.
            const float rho = 1e-5f * r2 + R * (1.0f - r2);
            p = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * rho;
            d = p;
            break;
        }
        case kCircleEdge:
        {
            const float theta = arcRadians * (1.0f - random.NextFloat());
            p = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * R;
            d = p;
            break;
        }
        case kLine:
        {
            const float r1 = random.NextFloat();
            // The radius is half the line's length, so x runs from R down to -R.
            p = Vector3f(R * (1.0f - r1) - R * r1, 0.0f, 0.0f);
            d = Vector3f(0.0f, 1.0f, 0.0f);
            break;
        }
        default:
            return;
        }
        ApplyPlacement(emitterMatrix, shapeScale, store, i, p, d, scatter, computeAxis);
    }
}

void ShapeModule::PlaceOnMesh(
    const Matrix4x4f& emitterMatrix, const Vector3f& shapeScale, ParticleStore& store, size_t first, bool computeAxis)
{
    // Without a prepared emission or a triangle to draw from, the rows keep the position, velocity
    // and colour they had.
    if (cachedMesh == nullptr || sharedMeshData == nullptr || triangles.empty())
        return;
    const MeshVertexReader reader(sharedMeshData->m_VertexData, m_UseMeshColors, skinInfo);
    if (!reader.HasPositions())
        return;
    const size_t count = store.Count();
    for (size_t i = first; i < count; ++i)
    {
        Vector3f position;
        Vector3f normal;
        uint32_t color = kWhite;
        if (placementMode == kVertex)
        {
            // Picks among triangle corners, not vertices, so a vertex shared by more triangles
            // comes up more often and area has no influence. With 4 triangles there are 12
            // corners, and k = 7 is corner 1 of triangle 2.
            const uint64_t corners = uint64_t(triangles.size()) * 3;
            const uint64_t k = corners != 0 ? uint64_t(random.Next()) % corners : 0;
            const ShapeMeshTriangle& triangle = triangles[size_t(k / 3)];
            // Indexing onwards from index0 relies on the three indices standing next to each
            // other, in order, in ShapeMeshTriangle.
            const uint16_t vertex = (&triangle.index0)[k % 3];
            reader.Read(vertex, position, normal);
            // Vertex colours take the place of the material colour and are not combined with it.
            color = reader.HasColors() ? reader.Color(vertex) : triangle.color;
        }
        else
        {
            // Picks a triangle in proportion to its area. With areas 6, 3 and 1 and a draw of 0.3
            // the target is 7: the sum passes 6, reaches 9 and stops at the second triangle.
            const float target = (1.0f - random.NextFloat()) * totalTriangleArea;
            // Stays the choice if the sum never reaches the target. That can happen by rounding,
            // because the total was added up before sorting and so in another order.
            const ShapeMeshTriangle* chosen = &triangles[0];
            float sum = 0.0f;
            for (const ShapeMeshTriangle& triangle : triangles)
            {
                sum += triangle.area;
                if (sum >= target)
                {
                    chosen = &triangle;
                    break;
                }
            }
            float r1 = random.NextFloat();
            float r2 = random.NextFloat();
            // Two even draws cover a square, twice the triangle. Folding the far half back keeps
            // the spread even: 0.75 and 0.5 become 0.25 and 0.5, which leaves 0.25 for the third
            // corner.
            if (r1 + r2 > 1.0f)
            {
                r1 = 1.0f - r1;
                r2 = 1.0f - r2;
            }
            float w[3] = {r1, r2, 1.0f - r1 - r2};
            if (placementMode == kEdge)
            {
                // The chosen corner gives its weight to the other two: a point on the opposite edge.
                const uint32_t corner = random.Next() % 3u;
                // The weights still add up to 1: from 0.25, 0.5 and 0.25, taking away corner 1
                // gives 0.5, 0 and 0.5.
                const float moved = w[corner] * 0.5f;
                w[corner] = 0.0f;
                w[(corner + 1) % 3] += moved;
                w[(corner + 2) % 3] += moved;
            }
            const uint16_t v[3] = {chosen->index0, chosen->index1, chosen->index2};
            float channels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int c = 0; c < 3; ++c)
            {
                Vector3f cornerPosition;
                Vector3f cornerNormal;
                reader.Read(v[c], cornerPosition, cornerNormal);
                position = position + cornerPosition * w[c];
                normal = normal + cornerNormal * w[c];
                if (reader.HasColors())
                {
                    const uint32_t vertexColor = reader.Color(v[c]);
                    // Bytes are brought to the range 0 to 1 before weighting, as ColorFromFloats
                    // expects when it packs the blend.
                    for (int channel = 0; channel < 4; ++channel)
                        channels[channel] += float((vertexColor >> (8 * channel)) & 0xFFu) / 255.0f * w[c];
                }
            }
            color = reader.HasColors() ? ColorFromFloats(ColorRGBAf(channels[0], channels[1], channels[2], channels[3]))
                                       : chosen->color;
        }
        // The offset uses the normal at its blended length; normalising happens in ApplyPlacement,
        // for the direction alone.
        ApplyPlacement(emitterMatrix, shapeScale, store, i, position + normal * m_MeshNormalOffset, normal,
            randomDirection, computeAxis);
        // Tints the colour already in the row, so the start colour has to be written before
        // placement.
        store.color[i] = UnpackColor32(ModulateColor32(PackColor32(store.color[i]), color));
    }
}

// Builds the box of start points, works out the range of directions per axis, and then widens the
// box by the distances d0 and d1. The cases have to be kept in step with Place: a shape that
// starts or flies differently there needs its ranges changed here as well.
void ShapeModule::GetBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& scale, float d0, float d1) const
{
    const float R = radius;
    const float L = length;
    const float a = angle / 360.0f * kTwoPi;
    const float sa = std::sin(a);
    const float ca = std::cos(a);
    Vector3f low = boxMin;
    Vector3f high = boxMax;
    switch (type)
    {
    case kSphere:
    case kSphereShell:
        low = Vector3f(-R, -R, -R), high = Vector3f(R, R, R);
        break;
    case kHemisphere:
    case kHemisphereShell:
        low = Vector3f(-R, -R, 0.0f), high = Vector3f(R, R, R);
        break;
    case kCone:
    case kConeShell:
        low = Vector3f(-R, -R, -0.0f), high = Vector3f(R, R, 0.0f);
        break;
    case kBox:
        high = Vector3f(boxX, boxY, boxZ) * 0.5f, low = -high;
        break;
    case kConeVolume:
    case kConeVolumeShell:
    {
        // The farthest sideways reach belongs to a particle from the rim at the full lean: with R
        // = 1, L = 4 and 30 degrees it is 1 + 4 * 0.5 = 3.
        const float q = R + L * sa;
        low = Vector3f(-q, -q, -0.0f), high = Vector3f(q, q, L * ca);
        break;
    }
    case kCircle:
    case kCircleEdge:
        low = Vector3f(-R, -R, -0.1f), high = Vector3f(R, R, 0.1f);
        break;
    case kLine:
        low = Vector3f(-R, -0.1f, -0.1f), high = Vector3f(R, 0.1f, 0.1f);
        break;
    case kMesh:
    case kMeshRenderer:
    case kSkinnedMeshRenderer:
        low = meshBoundsCenter - meshBoundsExtent, high = meshBoundsCenter + meshBoundsExtent;
        break;
    default:
        break;
    }
    // Scaled before the travel is added, since ApplyPlacement scales the start point and not the
    // direction.
    low = Vector3f(low.x * scale.x, low.y * scale.y, low.z * scale.z);
    high = Vector3f(high.x * scale.x, high.y * scale.y, high.z * scale.z);

    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3f dmin(inf, inf, inf);
    Vector3f dmax(-inf, -inf, -inf);
    if (randomDirection)
    {
        // These two types keep a random direction inside the cone, so the narrower range still
        // holds. Other shapes may send particles anywhere.
        if (type == kCone || type == kConeShell)
            dmin = Vector3f(-sa, -sa, 0.0f), dmax = Vector3f(sa, sa, 1.0f);
        else
        {
            dmin = Vector3f(-1.0f, -1.0f, -1.0f), dmax = Vector3f(1.0f, 1.0f, 1.0f);
            // With every direction possible, the sign of a distance makes no difference.
            d0 = std::fabs(d0);
            d1 = std::fabs(d1);
        }
    }
    else
    {
        switch (type)
        {
        case kSphere:
        case kSphereShell:
        case kMesh:
        case kCircle:
        case kCircleEdge:
        case kMeshRenderer:
        case kSkinnedMeshRenderer:
            dmin = Vector3f(-1.0f, -1.0f, -1.0f), dmax = Vector3f(1.0f, 1.0f, 1.0f);
            break;
        case kHemisphere:
        case kHemisphereShell:
            dmin = Vector3f(-1.0f, -1.0f, 0.0f), dmax = Vector3f(1.0f, 1.0f, 1.0f);
            break;
        case kCone:
        case kConeShell:
        case kConeVolume:
        case kConeVolumeShell:
            dmin = Vector3f(-sa, -sa, 0.0f), dmax = Vector3f(sa, sa, 1.0f);
            break;
        // Box and line fly along one fixed axis, z and y as in Place, so the other two axes get no
        // travel.
        case kBox:
            dmin = Vector3f(0.0f, 0.0f, 0.0f), dmax = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        case kLine:
            dmin = Vector3f(0.0f, 0.0f, 0.0f), dmax = Vector3f(0.0f, 1.0f, 0.0f);
            break;
        default:
            break;
        }
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        float& mn = (&low.x)[axis];
        float& mx = (&high.x)[axis];
        const float lowDir = (&dmin.x)[axis];
        const float highDir = (&dmax.x)[axis];
        // d1 pushes the box's own faces outward: a sphere of radius 1 with d1 = 5 reaches from -6
        // to 6.
        mn = std::min(mn, mn + lowDir * d1);
        mx = std::max(mx, mx + highDir * d1);
        // d0 is measured from the origin, not from the faces. A negative distance swaps the two
        // ends, so both products are tested: a hemisphere's z range of 0 to 1 with d0 = -3 pulls
        // the lower face down to -3.
        mn = std::min(mn, std::min(lowDir * d0, highDir * d0));
        mx = std::max(mx, std::max(lowDir * d0, highDir * d0));
    }
    boxMin = low;
    boxMax = high;
}
