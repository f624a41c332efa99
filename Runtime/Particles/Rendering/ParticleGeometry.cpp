/*
 * Turns live particles into vertices and indices for one camera and later draws them. Preparation
 * gives each system a job with its own copy of the render parameters and camera values; billboard
 * systems share one dynamic chunk, while a mesh renderer gets a chunk to itself. The job completes
 * its context, sorts the store, evaluates colours, sizes and frames, writes the vertices and frees
 * itself. The renderer keeps the chunk handle, offsets, count and matrix that
 * DrawParticleRenderers reads, so preparation has to come first and the chunk must still be valid
 * when drawing.
 */
#include "Runtime/Particles/Rendering/ParticleGeometry.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/RendererCullData.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/Particles/EvaluateRenderModules.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Rendering/ParticleMeshGeometry.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace
{
constexpr float kDegToRad = 0.017453292f;

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Column3(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

// B = S x A with S = diag(scale.x, scale.z, scale.y): y and z taken crosswise.
struct Basis
{
    Matrix4x4f a;
    Vector3f scale;
    Vector3f Apply(const Vector3f& v) const
    {
        const Vector3f r = a.MultiplyVector3(v);
        return Vector3f(r.x * scale.x, r.y * scale.z, r.z * scale.y);
    }
};

// Rx, Ry, Rz about the coordinate axes; Ry(-ry) x Rx(-rx) x Rz(-rz).
Matrix4x4f ParticleRotation(float rx, float ry, float rz)
{
    // With no tilt the product reduces to Rz, which saves the matrix multiplications. The negated
    // angles make a positive rz turn clockwise: at 90 degrees c is 0 and s is -1, so (1, 0, 0)
    // goes to (0, -1, 0).
    if (rx == 0.0f && ry == 0.0f)
    {
        const float c = std::cos(-rz), s = std::sin(-rz);
        Matrix4x4f z;
        z.SetIdentity();
        z.Get(0, 0) = c, z.Get(0, 1) = -s, z.Get(1, 0) = s, z.Get(1, 1) = c;
        return z;
    }
    const float cx = std::cos(-rx), sx = std::sin(-rx);
    const float cy = std::cos(-ry), sy = std::sin(-ry);
    const float cz = std::cos(-rz), sz = std::sin(-rz);
    Matrix4x4f x, y, z, xz, out;
    x.SetIdentity();
    x.Get(1, 1) = cx, x.Get(1, 2) = -sx, x.Get(2, 1) = sx, x.Get(2, 2) = cx;
    y.SetIdentity();
    y.Get(0, 0) = cy, y.Get(0, 2) = sy, y.Get(2, 0) = -sy, y.Get(2, 2) = cy;
    z.SetIdentity();
    z.Get(0, 0) = cz, z.Get(0, 1) = -sz, z.Get(1, 0) = sz, z.Get(1, 1) = cz;
    // The rightmost factor acts first on a vector, so the order is z, then x, then y; swapping
    // operands changes the result once several angles are nonzero.
    MultiplyMatrices4x4(x, z, xz);
    MultiplyMatrices4x4(y, xz, out);
    return out;
}

struct FrameCorners
{
    float uLeft, uRight, vBottom, vTop;
};

// Tiles count from the top left, row by row, while v grows upwards. On a sheet of 4 by 2, index 5
// is column 1, row 1: u runs from 0.25 to 0.5 and v from 0 to 0.5. The index is not clamped here.
FrameCorners FrameTile(const ParticleRenderContext& c, uint32_t index)
{
    const uint32_t column = c.tilesX == 0 ? index : index % c.tilesX;
    const uint32_t row = c.tilesX == 0 ? 0 : index / c.tilesX;
    FrameCorners f;
    f.uLeft = float(column) * c.invTilesX;
    f.uRight = f.uLeft + c.invTilesX;
    f.vBottom = 1.0f - c.invTilesY - float(row) * c.invTilesY;
    f.vTop = f.vBottom + c.invTilesY;
    return f;
}

void WriteCorner(ParticleVertex& v, const Vector3f& position, const Vector3f& normal, ColorRGBA32 color, float u,
    float vv, float nextU, float nextV, float blend)
{
    v.position = position;
    v.normal = normal;
    v.color = color;
    v.uv[0] = u;
    v.uv[1] = vv;
    v.frameBlend[0] = nextU;
    v.frameBlend[1] = nextV;
    v.frameBlend[2] = blend;
    v.frameBlend[3] = 0.0f;
}
} // namespace

// Derives the matrices that sorting and vertex writing read. It must run just once per context:
// the camera velocity is rotated into camera space in place, so a second call would rotate it
// again.
void CompleteContextMatrices(ParticleRenderContext& context)
{
    MultiplyAffine(context.worldToCamera, context.particleToWorld, context.particleToCamera);
    InvertMatrixAffine(context.worldToCamera, context.cameraToWorld);
    context.cameraVelocity = context.worldToCamera.MultiplyVector3(context.cameraVelocity);
}

void CompleteContextAxes(ParticleRenderContext& context, const ParticleRenderParameters& parameters)
{
    context.frameCount = float(uint32_t(context.tilesX) * uint32_t(context.TilesY()));
    context.invTilesX = 1.0f / float(context.tilesX);
    context.invTilesY = 1.0f / float(context.TilesY());
    const int mode = parameters.m_RenderMode;
    // The default pair spans the horizontal plane. Axis 1 points to the quad's left and axis 2 to
    // its top, which is why axis 1 is negative x.
    Vector3f a1(-1.0f, 0.0f, 0.0f), a2(0.0f, 0.0f, 1.0f);
    if (mode == ParticleRenderParameters::kVerticalBillboard)
    {
        a2 = Vector3f(0.0f, 1.0f, 0.0f);
        const Vector3f c = Column3(context.worldToCamera, 2);
        a1 = NormalizeOrZero(Vector3f(c.z, 0.0f, -c.x));
    }
    // Both axes are kept in camera space, because the modes that read them in WriteBillboards
    // apply a basis that starts with cameraToWorld.
    context.axis1 = context.worldToCamera.MultiplyVector3(a1);
    context.axis2 = context.worldToCamera.MultiplyVector3(a2);
    // m_NormalDirection blends between bent and flat normals: 0 leaves just the outward part and 1
    // just the flat part. At 0.5 the angle is 45 degrees, so a plain billboard has a bend of
    // 0.7071 x 0.7071 = 0.5 and a flat part of length 0.7071.
    const float angle = parameters.m_NormalDirection * 90.0f * kDegToRad;
    context.normalBend = (mode == ParticleRenderParameters::kBillboard ? 0.70710677f : 1.0f) * std::cos(angle);
    Vector3f n;
    if (mode == ParticleRenderParameters::kHorizontalBillboard || mode == ParticleRenderParameters::kVerticalBillboard)
        n = NormalizeOrZero(Cross(context.axis1, context.axis2));
    else
        n = Column3(context.cameraToWorld, 2);
    context.flatNormal = n * std::sin(angle);
}

// Writes four vertices per particle at out + 4 * i, in the order top left, top right, bottom
// right, bottom left that the texture corners and WriteQuadIndices rely on. Positions come out in
// world space. Both CompleteContext functions must have run, and colors, sizes and frames must
// follow the store's row order.
void WriteBillboards(const ParticleRenderContext& c, const ParticleRenderParameters& parameters,
    const ParticleStore& store, const uint32_t* colors, const float* sizes, const float* frames, size_t count,
    ParticleVertex* out)
{
    const int mode = parameters.m_RenderMode;
    Basis basis;
    basis.scale = c.particleScale;
    basis.a = c.cameraToWorld;
    // Just the plain billboard honours the alignment: 1 follows the world axes, 2 the system's
    // rotation, and other values face the camera. The remaining modes compute in camera space and
    // need cameraToWorld.
    if (mode == ParticleRenderParameters::kBillboard)
    {
        if (parameters.m_RenderAlignment == 1)
            basis.a = Matrix4x4f::identity;
        else if (parameters.m_RenderAlignment == 2)
            basis.a = c.systemRotation;
    }
    const Vector3f pivot = parameters.m_Pivot;
    const bool hasPivot = SqrMagnitude(pivot) > 1e-5f;
    const bool rotation3D = store.has3DRotation;
    Matrix4x4f uniform;
    // When the stored rotations agree, one matrix from row 0 serves the whole system and saves the
    // trigonometry per particle. The count test keeps row 0 from being read in an empty store.
    if (c.uniformRotation && count > 0)
        uniform = ParticleRotation(rotation3D ? store.rotationX[0] : 0.0f, rotation3D ? store.rotationY[0] : 0.0f,
            store.rotationZ[0]);
    const Vector3f depthRow(c.particleToCamera.Get(2, 0), c.particleToCamera.Get(2, 1), c.particleToCamera.Get(2, 2));

    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& stored = store.position[i];
        const Vector3f P = c.particleToWorld.MultiplyPoint3(stored);
        const float z = Dot(depthRow, stored) + c.particleToCamera.Get(2, 3);
        // The limits are full widths, while h is half a width. For a perspective camera 200 wide
        // at a far clip of 1000, a maximum size of 0.5 gives a scale of -0.1, so at z = -10 maxL
        // is 1 and h is at most 0.5.
        const float minL = c.minSizeScale * z + c.minSizeBias;
        const float maxL = c.maxSizeScale * z + c.maxSizeBias;
        const float s = sizes[i];
        // A negative lower limit, as behind a perspective camera with a minimum above 0, sets h to
        // 0 and leaves the quad without area. The upper limit is applied last, so it wins over a
        // larger minimum.
        float h = minL >= 0.0f ? 0.5f * std::max(s, minL) : 0.0f;
        if (std::isnan(s) && minL >= 0.0f)
            h = s;
        if (maxL >= 0.0f && 0.5f * maxL < h)
            h = 0.5f * maxL;

        FrameCorners now {0.0f, 1.0f, 0.0f, 1.0f}, next = now;
        float blend = 0.0f;
        if (c.HasFrames() && frames != nullptr)
        {
            // The frame value is a fraction of the sheet. On a 4 by 4 sheet 0.34375 gives f = 5.5:
            // tile 5 is current, tile 6 is next and the blend is 0.5.
            const float f = frames[i] * c.frameCount;
            const uint32_t n = uint32_t(f);
            if (float(n) >= c.frameCount && c.frameCount >= 1.0f)
            {
                // The end of the sheet shows its last tile, not the row below it.
                now = next = FrameTile(c, uint32_t(c.frameCount) - 1);
            }
            else
            {
                now = FrameTile(c, n);
                next = FrameTile(c, n + 1);
                blend = f - float(n);
            }
        }

        Vector3f corner[4];
        Vector3f bendDir[2];
        if (mode == ParticleRenderParameters::kBillboard)
        {
            const Matrix4x4f rotation = c.uniformRotation
                ? uniform
                : ParticleRotation(rotation3D ? store.rotationX[i] : 0.0f, rotation3D ? store.rotationY[i] : 0.0f,
                    store.rotationZ[i]);
            // The pivot is measured in particle sizes and uses the unclamped s, whereas the
            // corners use h. Its y is subtracted: with s = 2, h = 1 and a pivot y of 0.5, the
            // corners lie at y = 0 and y = -2.
            const float px = hasPivot ? pivot.x * s : 0.0f;
            const float py = hasPivot ? pivot.y * s : 0.0f;
            const float pz = hasPivot ? pivot.z * s : 0.0f;
            const Vector3f local[4] = {Vector3f(px - h, h - py, pz), Vector3f(px + h, h - py, pz),
                Vector3f(px + h, -h - py, pz), Vector3f(px - h, -h - py, pz)};
            for (int k = 0; k < 4; ++k)
                corner[k] = basis.Apply(rotation.MultiplyVector3(local[k]));
            // The directions are taken before the particle position is added, since normals bend
            // by the offset from the particle alone.
            bendDir[0] = corner[0];
            bendDir[1] = corner[1];
            for (int k = 0; k < 4; ++k)
                corner[k] = P + corner[k];
        }
        else if (mode == ParticleRenderParameters::kStretchedBillboard)
        {
            // The streak is laid out in camera space, from a head at the particle to a tail Q
            // behind it along the velocity. cameraVelocity can be subtracted directly because
            // CompleteContextMatrices has already rotated it into camera space.
            const Vector3f Pc = c.worldToCamera.MultiplyPoint3(P);
            Vector3f V = c.particleToCamera.MultiplyVector3(store.velocity[i] + store.animatedVelocity[i])
                - c.cameraVelocity * parameters.m_CameraVelocityScale;
            const float lengthSq = SqrMagnitude(V);
            const float inv = lengthSq > 1e-5f ? 1.0f / std::sqrt(lengthSq) : 0.0f;
            // Dividing by the speed makes the second term a length that does not depend on speed.
            // With speed 4, size 0.5, m_VelocityScale 0.1 and m_LengthScale 2, stretch is 0.1 +
            // 0.25 = 0.35 and the tail lies 1.4 away: 0.4 from speed and 1 from size. A particle
            // almost at rest loses the length term.
            const float stretch = parameters.m_VelocityScale + parameters.m_LengthScale * s * inv;
            const Vector3f Q = Pc - V * stretch;
            // These are the x and y of the cross product of Q and Pc, which is perpendicular to
            // the plane through eye, head and tail, so the width lies across the streak. When the
            // three are in line, dl is 0 and the quad collapses to a line instead of dividing by
            // zero.
            float dx = Pc.z * Q.y - Pc.y * Q.z, dy = Pc.x * Q.z - Pc.z * Q.x;
            const float dl = std::sqrt(dx * dx + dy * dy);
            dx = dl > 0.0f ? dx / dl : 0.0f;
            dy = dl > 0.0f ? dy / dl : 0.0f;
            const Vector3f side = basis.Apply(Vector3f(h * dx, h * dy, 0.0f));
            Vector3f H = P, T = c.cameraToWorld.MultiplyPoint3(Q);
            if (hasPivot)
            {
                const float vl = std::sqrt(V.x * V.x + V.y * V.y);
                const float ex = vl > 0.0f ? V.x / vl : 0.0f, ey = vl > 0.0f ? V.y / vl : 0.0f;
                const Vector3f offset = basis.Apply(Vector3f(dx * pivot.x * s + ex * pivot.y * s,
                    dy * pivot.x * s + ey * pivot.y * s, pivot.z * s));
                H = H + offset;
                T = T + offset;
            }
            // Here u runs from head to tail and v across the streak. Both bend directions are the
            // side vector, so the two corners on one side share a normal.
            corner[0] = H + side, corner[1] = T + side, corner[2] = T - side, corner[3] = H - side;
            bendDir[0] = side;
            bendDir[1] = side;
        }
        else
        {
            // Adding 45 degrees turns the axes into diagonals: without rotation c1 points halfway
            // between axis1 and axis2, to the top left, and c2 to the top right. The other two
            // corners are their opposites.
            const float phi = store.rotationZ[i] + 0.7853981f;
            const float cp = std::cos(phi), sp = std::sin(phi);
            const Vector3f c1 = basis.Apply((c.axis1 * cp + c.axis2 * sp) * h);
            const Vector3f c2 = basis.Apply((c.axis2 * cp - c.axis1 * sp) * h);
            // A pivot shifts the whole quad; a vanishing one gives the plain corners.
            const Vector3f offset = hasPivot
                ? basis.Apply(c.axis1 * (-pivot.x * s) + c.axis2 * (pivot.y * s) + Vector3f(0.0f, 0.0f, pivot.z * s))
                : Vector3f(0.0f, 0.0f, 0.0f);
            corner[0] = P + offset + c1, corner[1] = P + offset + c2, corner[2] = P + offset - c1,
            corner[3] = P + offset - c2;
            bendDir[0] = c1;
            bendDir[1] = c2;
        }

        const Vector3f n0 = NormalizeOrZero(bendDir[0]) * c.normalBend;
        const Vector3f n1 = NormalizeOrZero(bendDir[1]) * c.normalBend;
        const Vector3f normals[4] = {c.flatNormal + n0, c.flatNormal + n1, c.flatNormal - n0, c.flatNormal - n1};
        ColorRGBA32 color;
        std::memcpy(static_cast<void*>(&color), &colors[i], sizeof(color));
        ParticleVertex* v = out + i * 4;
        WriteCorner(v[0], corner[0], normals[0], color, now.uLeft, now.vTop, next.uLeft, next.vTop, blend);
        WriteCorner(v[1], corner[1], normals[1], color, now.uRight, now.vTop, next.uRight, next.vTop, blend);
        WriteCorner(v[2], corner[2], normals[2], color, now.uRight, now.vBottom, next.uRight, next.vBottom, blend);
        WriteCorner(v[3], corner[3], normals[3], color, now.uLeft, now.vBottom, next.uLeft, next.vBottom, blend);
    }
}

// Reorders the store's own rows, not an index list, so it must run before anything indexed by row
// is evaluated. Mode 1 puts the farthest particle first, mode 2 the youngest, and other nonzero
// modes the oldest; equal keys end up in no particular order. The context needs
// CompleteContextMatrices first.
void SortParticlesForRendering(ParticleStore& store, const ParticleRenderContext& context, int sortMode)
{
    const size_t count = store.Count();
    if (sortMode == 0 || count < 2)
        return;
    struct Item
    {
        uint32_t index;
        uint32_t key;
    };
    dynamic_array<Item> items(count, kMemTempAlloc);
    const Vector3f n = NormalizeOrZero(Vector3f(context.particleToCamera.Get(2, 0),
        context.particleToCamera.Get(2, 1), context.particleToCamera.Get(2, 2)));
    const float nc = Dot(n, context.cameraToWorld.GetPosition());
    for (size_t i = 0; i < count; ++i)
    {
        float key;
        // The bound keeps distance keys negative, also behind the camera, because the keys are
        // compared by their bits.
        if (sortMode == 1)
            key = std::min(Dot(n, store.position[i]) - nc, -1.1920929e-7f);
        else if (sortMode == 2)
            key = 100.0f - store.agePercent[i];
        else
            key = store.agePercent[i];
        items[i].index = uint32_t(i);
        // For negative floats a larger magnitude gives larger unsigned bits: -10 is 0xC1200000 and
        // -1 is 0xBF800000, so the descending sort puts -10, the farther one, first. Nonnegative
        // age keys keep their usual order. Mixed signs would put the negative keys ahead.
        std::memcpy(&items[i].key, &key, sizeof(key));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key > b.key; });
    // The keys are spent: each item at position r now carries row r's destination.
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t row = items[i].index;
        items[row].key = uint32_t(i);
    }
    for (size_t j = 0; j < count; ++j)
    {
        // Follows the permutation's cycles in place; each swap brings a row to its final position.
        // With destinations 2, 0, 1 for rows A, B, C, the first swap gives C, B, A with 1, 0, 2
        // and the second B, C, A with 0, 1, 2. Items and rows must be swapped together, or
        // destinations no longer match rows.
        while (items[j].key != j)
        {
            const size_t d = items[j].key;
            std::swap(items[j], items[d]);
            store.SwapRows(j, d);
        }
    }
}

// Each quad becomes two triangles along the diagonal from corner 0 to corner 2: quad 1 gives 4, 5,
// 6 and 4, 6, 7. A remainder of fewer than six indices stays unwritten. With 16 bits, vertex
// numbers wrap after 16384 quads.
void WriteQuadIndices(uint16_t* indices, int indexCount)
{
    for (int q = 0; 6 * (q + 1) <= indexCount; ++q)
    {
        const uint16_t v = uint16_t(4 * q);
        uint16_t* out = indices + 6 * q;
        out[0] = v, out[1] = uint16_t(v + 1), out[2] = uint16_t(v + 2);
        out[3] = v, out[4] = uint16_t(v + 2), out[5] = uint16_t(v + 3);
    }
}

// Destroys its job at the end, so scheduling code must not touch the job afterwards. With a store
// and vertex memory it writes particles; otherwise, given index memory, it writes the shared quad
// indices. The cleanup also runs when no memory was granted, so the share is still released.
void ParticleGeometryJobFunc(void* data)
{
    ParticleGeometryJob& job = *static_cast<ParticleGeometryJob*>(data);
    if (job.output.vertexData != nullptr && job.share.store != nullptr)
    {
        ParticleStore& store = *job.share.store;
        CompleteContextMatrices(job.context);
        SortParticlesForRendering(store, job.context, job.parameters.m_SortMode);
        // The arrays were allocated for frameDataCount rows, so the smaller count keeps the
        // evaluation within them.
        const size_t count = std::min<size_t>(store.Count(), job.frameDataCount);
        EvaluateRenderModules(job.share, 0, count, job.colors, job.sizes, job.frames);
        // FillParticleRenderContext masks tilesY to 15 bits, which leaves the top bit free to mark
        // that frame values exist.
        if (job.frames != nullptr)
            job.context.tilesY |= 0x8000u;
        CompleteContextAxes(job.context, job.parameters);
        if (job.meshBatch.meshCount > 0 && job.output.indexData != nullptr)
            WriteMeshParticles(job.context, job.parameters, job.meshBatch, job.meshSources, store, job.colors,
                job.sizes, job.frames, static_cast<uint8_t*>(job.output.vertexData),
                static_cast<uint16_t*>(job.output.indexData));
        else if (job.meshBatch.meshCount == 0)
            WriteBillboards(job.context, job.parameters, store, job.colors, job.sizes, job.frames,
                std::min<size_t>(count, size_t(job.output.vertexAmount / 4)),
                static_cast<ParticleVertex*>(job.output.vertexData));
    }
    else if (job.output.indexData != nullptr)
    {
        WriteQuadIndices(static_cast<uint16_t*>(job.output.indexData), job.output.indexAmount);
    }
    if (job.share.store != nullptr)
        ReleaseParticleRenderShare(job.share);
    // Sizes and frames lie in the same block behind the colours, so this one call frees the three
    // arrays.
    FreeLabeled(job.colors, kMemTempJobAlloc);
    if (job.meshSources != nullptr)
    {
        for (int i = 0; i < 4; ++i)
            job.meshSources[i].~ParticleMeshSource();
        FreeLabeled(job.meshSources, kMemTempJobAlloc);
    }
    job.~ParticleGeometryJob();
    FreeLabeled(&job, kMemTempJobAlloc);
}

namespace
{
ParticleGeometryJob* NewGeometryJob()
{
    void* memory = MallocLabeled(sizeof(ParticleGeometryJob), 16, kMemTempJobAlloc, 0, __FILE__, __LINE__);
    return new (memory) ParticleGeometryJob();
}

// Decides whether one rotation matrix can serve the whole system. The settings are cheap reasons
// to say no; the stored angles have the last word, since constant settings alone do not show that
// the living rows agree. An empty store counts as uniform.
bool UniformRotation(ParticleSystem& system, const ParticleStore& store)
{
    const InitialModule& initial = system.GetInitialModule();
    if (initial.enabled)
    {
        if (initial.startRotation.minMaxState != kMinMaxCurveConstant)
            return false;
        if (initial.rotation3D
            && (initial.startRotationX.minMaxState != kMinMaxCurveConstant
                || initial.startRotationY.minMaxState != kMinMaxCurveConstant))
            return false;
    }
    if (system.GetRotationModule().enabled || system.GetRotationBySpeedModule().enabled)
        return false;
    auto same = [&](const dynamic_array<float>& values)
    {
        for (size_t i = 1; i < values.size(); ++i)
            if (values[i] != values[0])
                return false;
        return true;
    };
    return same(store.rotationZ) && (!store.has3DRotation || (same(store.rotationX) && same(store.rotationY)));
}

void FillParticleRenderContext(ParticleRenderContext& context, const ParticleRenderParameters& parameters,
    ParticleSystem& system, const ParticleCameraView& camera)
{
    Matrix4x4f emitter = system.GetRunState().localToWorld;
    system.CaptureEmitterTransform(emitter);
    // Particles that do not move with the transform already have world positions, so their matrix
    // is the identity.
    context.particleToWorld = system.GetParameters().moveWithTransform ? emitter : Matrix4x4f::identity;
    context.particleScale = system.GetRunState().emitterScale;
    context.worldToCamera = camera.worldToCamera;
    context.systemRotation = Matrix4x4f::identity;
    if (const Radir::GameObject* gameObject = system.GetGameObjectPtr())
        if (const Transform* transform = gameObject->GetTransform())
            context.systemRotation.SetTR(Vector3f(0.0f, 0.0f, 0.0f), transform->GetRotation());
    const float W = camera.viewWidth;
    if (camera.orthographic)
    {
        context.minSizeBias = parameters.m_MinParticleSize * W;
        context.maxSizeBias = parameters.m_MaxParticleSize * W;
    }
    else
    {
        const float F = camera.farClip;
        // W is measured at the far clip, so the view is W * -z / F wide at depth z, and the size
        // parameter is a fraction of that. The minus sign is needed because z is negative in front
        // of the camera. An orthographic view is equally wide at each depth, hence the plain
        // biases above.
        context.minSizeScale = -parameters.m_MinParticleSize * W / F;
        context.maxSizeScale = -parameters.m_MaxParticleSize * W / F;
    }
    context.cameraVelocity = camera.velocity;
    int tilesX = 1, tilesY = 1;
    system.GetUVTileCounts(tilesX, tilesY);
    context.tilesX = uint16_t(tilesX & 0x7FFF);
    context.tilesY = uint16_t(tilesY & 0x7FFF);
    context.uniformRotation = UniformRotation(system, system.GetParticles());
}
} // namespace

namespace
{
// Allocates one block for the arrays: colours, then sizes, then frames if the UV module is on. For
// 100 particles with frames that is 1200 bytes, with sizes at byte 400 and frames at 800. The
// share acquired here is released by ParticleGeometryJobFunc, so a created job has to be
// scheduled.
ParticleGeometryJob* NewJobForSystem(ParticleSystem& system, const ParticleRenderParameters& parameters,
    const ParticleCameraView& camera)
{
    ParticleGeometryJob* job = NewGeometryJob();
    const uint32_t n = uint32_t(system.GetParticles().Count());
    const bool frames = system.GetUVModule().enabled;
    const size_t floats = frames ? 3 : 2;
    job->colors = static_cast<uint32_t*>(
        MallocLabeled(size_t(n) * floats * 4, 16, kMemTempJobAlloc, 0, __FILE__, __LINE__));
    job->sizes = reinterpret_cast<float*>(job->colors + n);
    job->frames = frames ? job->sizes + n : nullptr;
    job->frameDataCount = n;
    job->share = system.AcquireRenderShare();
    FillParticleRenderContext(job->context, parameters, system, camera);
    job->parameters = parameters;
    return job;
}

// Mesh renderers get a chunk each: the chunk's draws step through it by its own vertex stride.
void PrepareMeshParticles(
    ParticleSystemRenderer& renderer, ParticleSystem& system, const ParticleCameraView& camera, GfxDevice& device)
{
    ParticleStore& store = system.GetParticles();
    for (ParticleStore* each : {&store, &system.GetPendingParticles()})
        if (!each->hasAxisOfRotation)
            each->EnableAxisOfRotation();
    ParticleGeometryJob* job = NewJobForSystem(system, renderer.GetParameters(), camera);
    // Sorted here, before the batches are counted, so that the batches drawn are those written.
    if (job->parameters.m_SortMode != 0)
    {
        // The sort uses a copy of the context, because the job completes its own later and would
        // otherwise rotate the camera velocity twice. Clearing the job's sort mode afterwards
        // keeps it from reordering rows under the batches counted below.
        ParticleRenderContext sortContext = job->context;
        CompleteContextMatrices(sortContext);
        SortParticlesForRendering(store, sortContext, job->parameters.m_SortMode);
        job->parameters.m_SortMode = 0;
    }
    job->meshSources = static_cast<ParticleMeshSource*>(
        MallocLabeled(sizeof(ParticleMeshSource) * 4, 16, kMemTempJobAlloc, 0, __FILE__, __LINE__));
    for (int i = 0; i < 4; ++i)
        new (&job->meshSources[i]) ParticleMeshSource();
    renderer.BuildMeshBatch(store, device, job->meshBatch, job->meshSources);
    const ParticleMeshBatch& batch = job->meshBatch;
    // The batch ends are running totals, so the last entry holds the counts for the whole chunk.
    const int last = std::max(batch.batchCount - 1, 0);
    GeometryJobDesc record;
    record.handle = device.GetGeometryJobHandles().Allocate();
    record.output = &job->output;
    record.vertexStride = std::max<int32_t>(batch.vertexStride, 1);
    record.vertexCount = batch.batchEndVertex[last];
    record.indexCount = batch.batchEndIndex[last];
    renderer.firstVertexByte = 0;
    renderer.firstIndexByte = 0;
    // Matrix and batch are copied to the renderer before scheduling, since the job that owns them
    // frees itself once it has run.
    renderer.drawMatrix = job->context.particleToWorld;
    renderer.meshBatch = batch;
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(&ParticleGeometryJobFunc, &record, 1, kPrimitiveTriangles, &chunk);
    renderer.geometryChunk = chunk;
    device.WaitGeometryJob(record.handle);
}
} // namespace

ParticleCameraView MakeParticleCameraView(const Camera& camera)
{
    ParticleCameraView view;
    view.worldToCamera = camera.GetWorldToCameraMatrix();
    view.farClip = camera.GetFar();
    view.orthographic = camera.GetOrthographic();
    view.velocity = camera.GetVelocity();
    const Rectf rect = camera.GetPixelRect();
    Vector3f left, right;
    camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, view.farClip), left);
    camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, view.farClip), right);
    view.viewWidth = Magnitude(right - left);
    return view;
}

void PrepareParticleGeometry(ParticleSystemRenderer* const* renderers, int count, Camera& camera)
{
    PrepareParticleGeometry(renderers, count, MakeParticleCameraView(camera));
}

// Skips renderers already prepared for this camera, handles mesh renderers at once and collects
// the others into one schedule under a shared handle. The chunk is known only after scheduling, so
// destinations remembers which renderers receive it.
void PrepareParticleGeometry(ParticleSystemRenderer* const* renderers, int count, const ParticleCameraView& camera)
{
    GfxDevice& device = *GetGfxDevice();
    dynamic_array<GeometryJobDesc> records(kMemTempAlloc);
    dynamic_array<ParticleSystemRenderer*> destinations(kMemTempAlloc);
    records.reserve(size_t(count) + 1);
    const Matrix4x4f& cameraMatrix = camera.worldToCamera;
    DynamicVBO& vbo = device.GetDynamicVBO();
    uint32_t handle = 0;
    int32_t runningBytes = 0;
    uint32_t largest = 0;
    bool preparedMeshes = false;

    for (int r = 0; r < count; ++r)
    {
        ParticleSystemRenderer& renderer = *renderers[r];
        ParticleSystem* system = nullptr;
        if (Radir::GameObject* gameObject = renderer.GetGameObjectPtr())
            system = static_cast<ParticleSystem*>(gameObject->GetComponentExactClass(ParticleSystem::kClassID));
        // A dynamic VBO of the device's own thread keeps chunks valid across frames; the frame
        // is compared as well so that such a chunk is not reused in the next frame.
        if (vbo.IsValidChunk(renderer.geometryChunk) && renderer.hasPreparedMatrix
            && renderer.preparedGeneration == DynamicVBO::GetChunkGeneration()
            && std::memcmp(&renderer.preparedCameraMatrix, &cameraMatrix, sizeof(Matrix4x4f)) == 0)
            continue;
        renderer.preparedGeneration = DynamicVBO::GetChunkGeneration();
        // A missing system counts as zero particles, so code past the particleCount test can
        // dereference system.
        renderer.particleCount = system != nullptr ? uint32_t(system->GetParticles().Count()) : 0;
        renderer.preparedCameraMatrix = cameraMatrix;
        renderer.hasPreparedMatrix = true;
        const ParticleRenderParameters& parameters = renderer.GetParameters();
        const bool meshMode = parameters.m_RenderMode == ParticleRenderParameters::kMesh;
        if (meshMode
            && (parameters.meshes[0] == nullptr || parameters.meshes[0]->GetVertexCount() == 0))
        {
            renderer.meshBatch.meshCount = 0;
            continue;
        }
        if (renderer.particleCount == 0)
            continue;
        if (meshMode)
        {
            PrepareMeshParticles(renderer, *system, camera, device);
            preparedMeshes = true;
            continue;
        }

        ParticleGeometryJob* job = NewJobForSystem(*system, parameters, camera);
        const uint32_t n = renderer.particleCount;

        if (handle == 0)
            handle = device.GetGeometryJobHandles().Allocate();
        GeometryJobDesc record;
        record.handle = handle;
        record.output = &job->output;
        record.vertexStride = int32_t(sizeof(ParticleVertex));
        record.vertexCount = int32_t(4 * n);
        records.push_back(record);
        // The offsets expect the vertices to follow one another in the chunk in the order of
        // records: after a renderer with 10 particles the next starts at vertex 40. A skipped
        // renderer must add neither a record nor bytes.
        renderer.firstVertexByte = runningBytes;
        renderer.firstIndexByte = 0;
        renderer.drawMatrix = job->context.particleToWorld;
        destinations.push_back(&renderer);
        runningBytes += int32_t(sizeof(ParticleVertex) * 4 * n);
        largest = std::max(largest, n);
    }
    if (records.empty())
    {
        if (preparedMeshes)
            SetPendingDeviceFence(device.GetNextCPUFence());
        return;
    }

    const bool nativeQuads = GetGraphicsCaps().hasNativeQuads;
    // Without native quads one extra job writes the index data. Draws share the same indices and
    // differ in base vertex, so the largest renderer, capped at one draw, sets the size: 10
    // particles need 60 indices. This job is given no store, which sends ParticleGeometryJobFunc
    // to its index branch.
    if (!nativeQuads)
    {
        ParticleGeometryJob* job = NewGeometryJob();
        GeometryJobDesc record;
        record.handle = handle;
        record.output = &job->output;
        record.vertexStride = 1;
        record.indexCount = int32_t(6 * std::min<uint32_t>(largest, kParticleQuadsPerDraw));
        records.push_back(record);
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(&ParticleGeometryJobFunc, records.data(), int(records.size()),
        nativeQuads ? kPrimitiveQuads : kPrimitiveTriangles, &chunk);
    for (ParticleSystemRenderer* renderer : destinations)
        renderer->geometryChunk = chunk;
    device.WaitGeometryJob(handle);
    SetPendingDeviceFence(device.GetNextCPUFence());
}

void PrepareCulledParticleRenderers(const RendererCullData* nodes, int nodeCount, Camera& camera)
{
    // Goes first because preparation reads the particle counts and may reorder the stores.
    SyncParticleJobs();
    dynamic_array<ParticleSystemRenderer*> renderers(kMemTempAlloc);
    renderers.reserve(size_t(nodeCount));
    for (int i = 0; i < nodeCount; ++i)
        if (nodes[i].renderer != nullptr && nodes[i].renderer->GetRendererType() == kRendererTypeParticleSystem)
            renderers.push_back(static_cast<ParticleSystemRenderer*>(nodes[i].renderer));
    PrepareParticleGeometry(renderers.data(), int(renderers.size()), camera);
}

void PrepareParticleRenderersForCurrentCamera(ParticleSystemRenderer& renderer)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    RendererCullData node;
    node.renderer = &renderer;
    GetGlobalCallbacks().rendererNodesCulled[kRendererTypeParticleSystem].Invoke(&node, 1, *camera);
}

// Draws in two passes: mesh renderers one by one, each with its own matrix and vertex declaration,
// then billboards grouped by chunk. It depends on the state that preparation left in the renderers
// and passes over those without particles.
void DrawParticleRenderers(const BatchInstance* instances, int count, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    dynamic_array<DynamicVBODrawRange> ranges(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(instances[i].renderer);
        if (renderer == nullptr || renderer->GetParameters().m_RenderMode != ParticleRenderParameters::kMesh
            || renderer->particleCount == 0 || renderer->meshBatch.meshCount == 0
            || !vbo.IsValidChunk(renderer->geometryChunk))
            continue;
        device.SetWorldMatrix(renderer->drawMatrix);
        if (ShaderPropertySheet* properties = renderer->GetCustomProperties())
            device.SetShaderPropertiesCopied(*properties);
        const ParticleMeshBatch& batch = renderer->meshBatch;
        ranges.clear();
        for (int b = 0; b < batch.batchCount; ++b)
        {
            DynamicVBODrawRange range;
            // A batch starts where the previous one ended: ends of 100 and 180 give the second
            // batch base vertex 100 and 80 vertices.
            range.baseVertex = b == 0 ? 0 : batch.batchEndVertex[b - 1];
            range.firstIndex = b == 0 ? 0 : batch.batchEndIndex[b - 1];
            range.vertexCount = batch.batchEndVertex[b] - range.baseVertex;
            range.indexCount = batch.batchEndIndex[b] - range.firstIndex;
            if (range.indexCount > 0)
                ranges.push_back(range);
        }
        if (!ranges.empty())
            vbo.DrawChunk(renderer->geometryChunk, channels, batch.channelMask, batch.vertexDeclaration, ranges.data(),
                int(ranges.size()));
    }
    // WriteBillboards has already put the positions in world space, so a matrix left over from a
    // mesh renderer would move them a second time.
    device.SetWorldMatrix(Matrix4x4f::identity);
    VertexChannelsLayout layout {};
    layout.channels[0] = {0, 0, kVertexFormatFloat, 3};
    layout.channels[1] = {0, 12, kVertexFormatFloat, 3};
    layout.channels[2] = {0, 24, kVertexFormatUNorm8, 4};
    layout.channels[3] = {0, 28, kVertexFormatFloat, 2};
    layout.channels[7] = {0, 36, kVertexFormatFloat, 4};
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);

    // Renderers prepared at different times lie in different chunks: one draw per chunk.
    dynamic_array<bool> drawn(size_t(count), false, kMemTempAlloc);
    for (int first = 0; first < count; ++first)
    {
        auto* lead = static_cast<ParticleSystemRenderer*>(instances[first].renderer);
        if (drawn[size_t(first)] || lead == nullptr
            || lead->GetParameters().m_RenderMode == ParticleRenderParameters::kMesh || lead->particleCount == 0)
            continue;
        const DynamicVBOChunkHandle chunk = lead->geometryChunk;
        ranges.clear();
        for (int i = first; i < count; ++i)
        {
            auto* renderer = static_cast<ParticleSystemRenderer*>(instances[i].renderer);
            if (drawn[size_t(i)] || renderer == nullptr
                || renderer->GetParameters().m_RenderMode == ParticleRenderParameters::kMesh
                || renderer->particleCount == 0 || renderer->geometryChunk.id != chunk.id
                || renderer->geometryChunk.frame != chunk.frame)
                continue;
            drawn[size_t(i)] = true;
            if (ShaderPropertySheet* properties = renderer->GetCustomProperties())
                device.SetShaderPropertiesCopied(*properties);
            int32_t vertexByte = renderer->firstVertexByte;
            for (uint32_t left = renderer->particleCount; left > 0;)
            {
                // A system with more quads than one draw allows is split: each piece restarts at
                // index 0 and moves its base vertex on by 4 * n, which keeps it within the shared
                // indices.
                const uint32_t n = std::min<uint32_t>(left, kParticleQuadsPerDraw);
                DynamicVBODrawRange range;
                range.firstIndex = 0;
                range.indexCount = int32_t(6 * n);
                range.vertexCount = int32_t(4 * n);
                range.baseVertex = vertexByte / int32_t(sizeof(ParticleVertex));
                range.firstVertex = 0;
                ranges.push_back(range);
                vertexByte += int32_t(sizeof(ParticleVertex) * 4 * n);
                left -= n;
            }
        }
        // Renderers of a chunk that is no longer valid stay marked as drawn, so they are not tried
        // again as leads.
        if (!ranges.empty() && vbo.IsValidChunk(chunk))
            vbo.DrawChunk(chunk, channels, kParticleVertexChannels, declaration, ranges.data(), int(ranges.size()));
    }
}
