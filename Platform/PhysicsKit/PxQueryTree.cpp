/*
 * Finds the shapes whose bounds a ray segment or a box may touch, as candidates for an exact test.
 * Callers add leaves, call build once they are in, and then query; a leaf added later is not found
 * until the next build. Building permutes m_Order and leaves m_Leaves alone, so leaf numbers stay
 * those of insertion. Both queries share walk, which takes the box test as a parameter, descends
 * from node 0 and sorts what it found.
 */
#include "Platform/PhysicsKit/PxQueryTree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace physx
{
namespace
{
float Axis(const PxVec3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

PxVec3 Min(const PxVec3& a, const PxVec3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

PxVec3 Max(const PxVec3& a, const PxVec3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// The slab test: whether origin + t direction meets the box for some t in [0, distance]. A ray
// with a NaN meets nothing.
bool SegmentTouchesBox(
    const PxVec3& origin, const PxVec3& direction, float distance, const PxVec3& lower, const PxVec3& upper)
{
    // The stretch from enter to exit is the part of the segment inside the slabs handled so far;
    // each axis can only shorten it.
    float enter = 0.0f;
    float exit = distance;
    if (std::isnan(origin.x + origin.y + origin.z + direction.x + direction.y + direction.z))
        return false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = Axis(origin, axis);
        const float d = Axis(direction, axis);
        const float lo = Axis(lower, axis);
        const float hi = Axis(upper, axis);
        // Parallel to this slab, the ray is inside it for every t or for none. Dividing by zero
        // here could also yield a NaN, from zero times infinity.
        if (d == 0.0f)
        {
            if (!(o >= lo && o <= hi))
                return false;
            continue;
        }
        const float inverse = 1.0f / d;
        float t0 = (lo - o) * inverse;
        float t1 = (hi - o) * inverse;
        // A negative direction meets the upper face first. From o = 5 with d = -1 and a slab from
        // 1 to 2, t0 = 4 and t1 = 3 are swapped to 3 and 4.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = t0 > enter ? t0 : enter;
        exit = t1 < exit ? t1 : exit;
        // Written as a negation so that a NaN in either bound counts as a miss.
        if (!(enter <= exit))
            return false;
    }
    return true;
}

bool BoxesOverlap(const PxVec3& aLower, const PxVec3& aUpper, const PxVec3& bLower, const PxVec3& bUpper)
{
    // Boxes that share no more than a face, edge or corner still overlap.
    return aLower.x <= bUpper.x && aUpper.x >= bLower.x && aLower.y <= bUpper.y && aUpper.y >= bLower.y
        && aLower.z <= bUpper.z && aUpper.z >= bLower.z;
}
} // namespace

void PxQueryTree::clear()
{
    m_Leaves.clear();
    m_Order.clear();
    m_Nodes.clear();
}

void PxQueryTree::addLeaf(PxRigidActor& actor, PxShape& shape, const PxVec3& lower, const PxVec3& upper)
{
    // Widened by a hair of their size so that rounding in the slab test never drops a grazing ray
    // the exact shape test would hit.
    const PxVec3 size = upper - lower;
    // The constant 1 keeps the margin above zero for flat or point-sized bounds.
    const float margin = 1e-5f * (1.0f + std::max(size.x, std::max(size.y, size.z)));
    const PxVec3 pad(margin, margin, margin);
    m_Leaves.push_back({&actor, &shape, lower - pad, upper + pad});
}

void PxQueryTree::build()
{
    m_Order.resize(m_Leaves.size());
    for (uint32_t i = 0; i < m_Order.size(); ++i)
        m_Order[i] = i;
    m_Nodes.clear();
    if (m_Leaves.empty())
        return;
    // The reserve is an estimate: 18 leaves reserve 10 nodes but make 11. The vector may therefore
    // move while the tree is built, which is why buildNode takes an index and not a reference.
    m_Nodes.reserve(2 * (m_Leaves.size() / kLeafSize + 1));
    m_Nodes.emplace_back();
    buildNode(0, uint32_t(m_Order.size()), 0);
}

// Fills node index from the entries begin to end of m_Order. The range must not be empty, as its
// first entry seeds the bounds; build returns early for no leaves, and a split range has at least
// 5 entries, so each half has 2 or more.
uint32_t PxQueryTree::buildNode(uint32_t begin, uint32_t end, uint32_t index)
{
    PxVec3 lower = m_Leaves[m_Order[begin]].lower;
    PxVec3 upper = m_Leaves[m_Order[begin]].upper;
    PxVec3 centreLower = (lower + upper) * 0.5f;
    PxVec3 centreUpper = centreLower;
    for (uint32_t i = begin + 1; i < end; ++i)
    {
        const Leaf& leaf = m_Leaves[m_Order[i]];
        lower = Min(lower, leaf.lower);
        upper = Max(upper, leaf.upper);
        const PxVec3 centre = (leaf.lower + leaf.upper) * 0.5f;
        centreLower = Min(centreLower, centre);
        centreUpper = Max(centreUpper, centre);
    }
    m_Nodes[index].lower = lower;
    m_Nodes[index].upper = upper;
    if (end - begin <= kLeafSize)
    {
        m_Nodes[index].first = begin;
        m_Nodes[index].count = end - begin;
        return index;
    }
    const PxVec3 spread = centreUpper - centreLower;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const uint32_t middle = begin + (end - begin) / 2;
    // Partitions around the median without a full sort. Splitting by count and not by position
    // ends the recursion even when all centres coincide. The comparison uses lower plus upper,
    // twice the centre, which orders the same.
    std::nth_element(m_Order.begin() + begin, m_Order.begin() + middle, m_Order.begin() + end,
        [&](uint32_t a, uint32_t b)
        {
            const Leaf& la = m_Leaves[a];
            const Leaf& lb = m_Leaves[b];
            return Axis(la.lower, axis) + Axis(la.upper, axis) < Axis(lb.lower, axis) + Axis(lb.upper, axis);
        });
    // Both children are added before either is filled, so that they sit side by side and the
    // parent can store the first index alone.
    const uint32_t left = uint32_t(m_Nodes.size());
    m_Nodes.emplace_back();
    m_Nodes.emplace_back();
    m_Nodes[index].first = left;
    m_Nodes[index].count = 0;
    buildNode(begin, middle, left);
    buildNode(middle, end, left + 1);
    return index;
}

template<class Test> void PxQueryTree::walk(const Test& touches, std::vector<uint32_t>& out) const
{
    if (m_Nodes.empty())
        return;
    // Results already in out are the caller's and stay as they are; the sort covers the part
    // appended here.
    const size_t start = out.size();
    // Median splits keep the depth at log2 of the leaf count, far below the stack's size.
    uint32_t stack[64];
    uint32_t top = 0;
    stack[top++] = 0;
    while (top != 0)
    {
        const Node& node = m_Nodes[stack[--top]];
        if (!touches(node.lower, node.upper))
            continue;
        if (node.count == 0)
        {
            stack[top++] = node.first;
            stack[top++] = node.first + 1;
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i)
        {
            const Leaf& leaf = m_Leaves[m_Order[i]];
            // The node's box covers up to kLeafSize leaves, so each one is tested again on its own
            // bounds.
            if (touches(leaf.lower, leaf.upper))
                out.push_back(m_Order[i]);
        }
    }
    std::sort(out.begin() + ptrdiff_t(start), out.end());
}

void PxQueryTree::raycast(
    const PxVec3& origin, const PxVec3& direction, float distance, std::vector<uint32_t>& out) const
{
    walk([&](const PxVec3& lower, const PxVec3& upper)
        { return SegmentTouchesBox(origin, direction, distance, lower, upper); },
        out);
}

void PxQueryTree::overlap(const PxVec3& lower, const PxVec3& upper, std::vector<uint32_t>& out) const
{
    walk([&](const PxVec3& nodeLower, const PxVec3& nodeUpper)
        { return BoxesOverlap(lower, upper, nodeLower, nodeUpper); },
        out);
}
} // namespace physx
