/*
 * Converts skeleton poses between local and global form, as xforms or as matrices, and creates,
 * copies and remaps them. ParentOf decides the hierarchy for the conversions: whole-pose functions
 * run forward over the nodes, while chain functions touch only the path from a node up to a stop
 * node. GlobalChain and LocalChain hold the shared walk and take the element's compose or
 * decompose function as an argument. The rotation functions make the same walks but write only the
 * quaternion. Callers converting part of a rig to global form must first have a valid global for
 * the stop node's parent.
 */
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"

#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/XformMath.h"

#include <algorithm>
#include <cmath>

using namespace animrt::math;
using animrt::memory::AllocateElements;
using animrt::memory::AllocateRecord;
using animrt::memory::Allocator;

namespace
{
// The parent of node, or -1 for a root and for a parent that does not precede it.
int32_t ParentOf(const Skeleton& skeleton, int32_t node)
{
    // Since an accepted parent has a smaller index than its node, every upward walk ends, and a
    // forward pass has the parent's global ready. A node naming itself or a later node becomes a
    // root.
    const int32_t parent = skeleton.m_Node.Get()[node].m_ParentIndex;
    return parent >= 0 && parent < node ? parent : -1;
}

float4 Divide(const float4& a, const float4& b)
{
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}

xform Decompose(const xform& parent, const xform& global)
{
    // Undoes the parent's translation, then its rotation, then its scale. With an unrotated parent
    // at x 1 with scale 2, a global x of 5 becomes (5 - 1) / 2 = 2. The conjugate is the inverse
    // only for a unit quaternion, so parent.q must be normalized.
    const float4 inverse = quatConj(parent.q);
    return {Divide(quatRotate(inverse, global.t - parent.t), parent.s), quatNormalize(quatMul(inverse, global.q)), Divide(global.s, parent.s)};
}

// Applies just the 3 × 3 part and ignores b.w, which is why MatrixCompose adds the parent's
// translation itself.
float4 Combine3(const SkeletonMatrix& a, const float4& b)
{
    return b.x * a.m_Columns[0] + b.y * a.m_Columns[1] + b.z * a.m_Columns[2];
}

// The affine product parent · child.
SkeletonMatrix MatrixCompose(const SkeletonMatrix& a, const SkeletonMatrix& b)
{
    SkeletonMatrix result;
    for (int j = 0; j < 3; ++j)
        result.m_Columns[j] = Combine3(a, b.m_Columns[j]);
    result.m_Columns[3] = a.m_Columns[3] + Combine3(a, b.m_Columns[3]);
    return result;
}

// child = inverse(parent) · global; a parent whose 3 × 3 part is (nearly) singular counts as
// the identity there.
SkeletonMatrix MatrixDecompose(const SkeletonMatrix& parent, const SkeletonMatrix& global)
{
    const float4& a = parent.m_Columns[0];
    const float4& b = parent.m_Columns[1];
    const float4& c = parent.m_Columns[2];
    // Rows of the inverse: the cross products of the columns over the determinant.
    float4 r0(b.y * c.z - b.z * c.y, b.z * c.x - b.x * c.z, b.x * c.y - b.y * c.x, 0);
    float4 r1(c.y * a.z - c.z * a.y, c.z * a.x - c.x * a.z, c.x * a.y - c.y * a.x, 0);
    float4 r2(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0);
    // The determinant is a · (b × c), and r0 already holds b × c.
    const float determinant = a.x * r0.x + a.y * r0.y + a.z * r0.z;
    // The limit is absolute, so very small scales fall under it too: a uniform scale of 0.005
    // gives 1.25e-7. The parent's translation is still subtracted below in that case.
    if (std::fabs(determinant) < 1e-6f)
    {
        r0 = float4(1, 0, 0, 0);
        r1 = float4(0, 1, 0, 0);
        r2 = float4(0, 0, 1, 0);
    }
    else
    {
        const float inverse = 1.0f / determinant;
        r0 = inverse * r0;
        r1 = inverse * r1;
        r2 = inverse * r2;
    }
    // Each row dotted with v gives one component of inverse · v; w comes out 0.
    const auto apply = [&](const float4& v) { return float4(dot(r0, v), dot(r1, v), dot(r2, v), 0); };
    SkeletonMatrix result;
    for (int j = 0; j < 3; ++j)
        result.m_Columns[j] = apply(float4(global.m_Columns[j].x, global.m_Columns[j].y, global.m_Columns[j].z, 0));
    const float4 offset = global.m_Columns[3] - parent.m_Columns[3];
    result.m_Columns[3] = apply(float4(offset.x, offset.y, offset.z, 0));
    // The product cleared w, so the translation column takes back the one it had in the global
    // matrix.
    result.m_Columns[3].w = global.m_Columns[3].w;
    return result;
}

// Climbs by recursion to stop or a root and composes on the way back down, so each parent's global
// is written before its child reads it. At stop the parent's global is read as it stands. If stop
// is not on the path, the climb goes on to the root.
template<class Element, class Compose>
void GlobalChain(const Skeleton& skeleton, const Element* local, Element* global, int32_t node, int32_t stop, Compose compose)
{
    const int32_t parent = ParentOf(skeleton, node);
    if (parent < 0)
    {
        // A root's local is its global, and nothing above it is needed, even when stop was never
        // met.
        global[node] = local[node];
        return;
    }
    if (node != stop)
        GlobalChain(skeleton, local, global, parent, stop, compose);
    global[node] = compose(global[parent], local[node]);
}

// Goes from child to parent and converts stop itself before ending. Because the child goes first,
// each parent is still in global form when its child is solved, even if both pointers name the
// same array. A negative node does nothing.
template<class Element, class Decompose>
void LocalChain(const Skeleton& skeleton, const Element* global, Element* local, int32_t node, int32_t stop, Decompose decompose)
{
    for (int32_t current = node; current >= 0;)
    {
        const int32_t parent = ParentOf(skeleton, current);
        local[current] = parent < 0 ? global[current] : decompose(global[parent], global[current]);
        if (current == stop)
            break;
        current = parent;
    }
}

template<class Pose> Pose* CreatePose(uint32_t count, Allocator& allocator)
{
    using Element = typename decltype(Pose::m_X)::element_type;
    Pose* pose = AllocateRecord<Pose>(allocator);
    // The array is raw memory, so each element is constructed in place below. A count of 0 leaves
    // a valid record with a null array.
    Element* elements = count != 0 ? static_cast<Element*>(animrt::memory::AllocateAsserted(allocator, count * sizeof(Element), 16)) : nullptr;
    for (uint32_t i = 0; i < count; ++i)
        new (&elements[i]) Element(Element {});
    pose->m_Count = count;
    pose->m_X.Set(elements);
    return pose;
}

template<class Pose> void DestroyPose(Pose* pose, Allocator& allocator)
{
    if (pose == nullptr)
        return;
    // The array goes first because the pointer to it lives in the record. Element destructors are
    // not run. The allocator must be the one the pose was created with.
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

// The last column is a translation with w 0, as MatrixCompose adds translations separately.
const SkeletonMatrix kIdentityMatrix {{float4(1, 0, 0, 0), float4(0, 1, 0, 0), float4(0, 0, 1, 0), float4(0, 0, 0, 0)}};
} // namespace

int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
    {
        if (ids[i] == id)
            return int32_t(i);
    }
    return -1;
}

// out needs one entry per source node. Source nodes sharing an id get the same destination node,
// the first with that id. Each lookup scans the destination, so the cost grows with the product of
// both node counts.
void BuildSkeletonIndexMap(int32_t* out, const Skeleton& source, const Skeleton& destination)
{
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
        out[i] = FindSkeletonNode(destination, source.m_ID.Get()[i]);
}

// With the map {1, -1, 0} and three destination nodes, out becomes {2, 0, -1}: source 0 went to
// node 1, source 2 to node 0, and nothing reached node 2.
void InvertSkeletonIndexMap(int32_t* out, const int32_t* map, const Skeleton& source, const Skeleton& destination)
{
    std::fill(out, out + destination.m_NodeCount, -1);
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
    {
        if (map[i] >= 0 && uint32_t(map[i]) < destination.m_NodeCount)
            out[map[i]] = int32_t(i);
    }
}

SkeletonPose* CreateSkeletonPose(uint32_t count, Allocator& allocator)
{
    return CreatePose<SkeletonPose>(count, allocator);
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, Allocator& allocator)
{
    return CreateSkeletonPose(skeleton.m_NodeCount, allocator);
}

SkeletonMatrixPose* CreateSkeletonMatrixPose(uint32_t count, Allocator& allocator)
{
    SkeletonMatrixPose* pose = CreatePose<SkeletonMatrixPose>(count, allocator);
    // Replaces the default elements with the identity. With a count of 0 both ends coincide and
    // nothing is written.
    std::fill(pose->m_X.Get(), pose->m_X.Get() + count, kIdentityMatrix);
    return pose;
}

SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, Allocator& allocator)
{
    return CreateSkeletonMatrixPose(skeleton.m_NodeCount, allocator);
}

void DestroySkeletonPose(SkeletonPose* pose, Allocator& allocator)
{
    DestroyPose(pose, allocator);
}

void DestroySkeletonPose(SkeletonMatrixPose* pose, Allocator& allocator)
{
    DestroyPose(pose, allocator);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    // Only the nodes both poses have are copied; further destination nodes keep their values.
    std::copy_n(source.m_X.Get(), std::min(source.m_Count, destination.m_Count), destination.m_X.Get());
}

// Builds rotation times scale, so scale acts along the node's own axes before the rotation. It
// expects a unit quaternion. A quarter turn about z, q (0, 0, 0.7071, 0.7071), with s.x 2 makes
// the first column (0, 2, 0).
SkeletonMatrix XformToMatrix(const xform& x)
{
    const float4& q = x.q;
    SkeletonMatrix m;
    m.m_Columns[0] = x.s.x * float4(1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y), 0);
    m.m_Columns[1] = x.s.y * float4(2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x), 0);
    m.m_Columns[2] = x.s.z * float4(2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y), 0);
    m.m_Columns[3] = x.t;
    return m;
}

void SkeletonPoseToMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination)
{
    const uint32_t count = std::min(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X.Get()[i] = XformToMatrix(source.m_X.Get()[i]);
}

// source and indices must both hold count entries; only the destination index is range-checked.
// Destination nodes that no index names keep their values, and of two equal indices the later one
// wins.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* indices)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // The sign test comes first because -1 cast to unsigned would be a huge index.
        if (indices[i] >= 0 && uint32_t(indices[i]) < destination.m_Count)
            destination.m_X.Get()[indices[i]] = source.m_X.Get()[i];
    }
}

void ScatterSkeletonMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination, uint32_t count, const int32_t* indices)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indices[i] >= 0 && uint32_t(indices[i]) < destination.m_Count)
            destination.m_X.Get()[indices[i]] = XformToMatrix(source.m_X.Get()[i]);
    }
}

// Both poses need an element for every skeleton node. With unrotated, unscaled nodes in a line at
// local x 1, 2 and 3, the globals are 1, 3 and 6.
void ComputeGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    if (skeleton.m_NodeCount == 0)
        return;
    // Node 0 has no earlier node to be its parent, so it is copied without a lookup.
    out[0] = in[0];
    for (int32_t i = 1; i < int32_t(skeleton.m_NodeCount); ++i)
    {
        const int32_t parent = ParentOf(skeleton, i);
        out[i] = parent < 0 ? in[i] : xformMul(out[parent], in[i]);
    }
}

// The same pass on matrices, which can also hold the shear that arises when a non-uniformly scaled
// parent has a rotated child; an xform has no place for it.
void ComputeGlobalMatrixPose(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global)
{
    const SkeletonMatrix* in = local.m_X.Get();
    SkeletonMatrix* out = global.m_X.Get();
    if (skeleton.m_NodeCount == 0)
        return;
    out[0] = in[0];
    for (int32_t i = 1; i < int32_t(skeleton.m_NodeCount); ++i)
    {
        const int32_t parent = ParentOf(skeleton, i);
        out[i] = parent < 0 ? in[i] : MatrixCompose(out[parent], in[i]);
    }
}

void ComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop)
{
    GlobalChain(skeleton, local.m_X.Get(), global.m_X.Get(), node, stop, xformMul);
}

void ComputeGlobalMatrixChain(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global, int32_t node,
    int32_t stop)
{
    GlobalChain(skeleton, local.m_X.Get(), global.m_X.Get(), node, stop, MatrixCompose);
}

void ComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop)
{
    LocalChain(skeleton, global.m_X.Get(), local.m_X.Get(), node, stop, Decompose);
}

void ComputeLocalMatrixChain(const Skeleton& skeleton, const SkeletonMatrixPose& global, SkeletonMatrixPose& local, int32_t node,
    int32_t stop)
{
    LocalChain(skeleton, global.m_X.Get(), local.m_X.Get(), node, stop, MatrixDecompose);
}

// Writes only q, so translations and scales in the global pose stay as they were and may not match
// the new rotations. At stop the parent's rotation is taken as found, which lets the limb code set
// it to the identity and work relative to it.
void ComputeGlobalRotations(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop)
{
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    const int32_t parent = ParentOf(skeleton, node);
    if (parent < 0)
    {
        out[node].q = in[node].q;
        return;
    }
    if (node != stop)
        ComputeGlobalRotations(skeleton, local, global, parent, stop);
    // Normalizing at every node keeps rounding errors from growing along the chain.
    out[node].q = quatNormalize(quatMul(out[parent].q, in[node].q));
}

// Passing the same node for node and stop solves just that bone, which is how a limb's end keeps a
// saved global rotation. Its parent's global rotation must be current and of unit length.
void ComputeLocalRotations(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop)
{
    const xform* in = global.m_X.Get();
    xform* out = local.m_X.Get();
    for (int32_t current = node; current >= 0;)
    {
        const int32_t parent = ParentOf(skeleton, current);
        out[current].q = parent < 0 ? in[current].q : quatNormalize(quatMul(quatConj(in[parent].q), in[current].q));
        if (current == stop)
            break;
        current = parent;
    }
}
