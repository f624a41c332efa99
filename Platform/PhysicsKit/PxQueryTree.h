#pragma once

#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxRigidActor;
class PxShape;

// A bounding-volume tree over a scene's shapes, built top-down with median splits on the widest
// axis of the centroids. Leaves are numbered in the order the shapes were handed in, so a query
// can hand its candidates back in that order whatever the tree's shape.
//
//            [all]
//           /     \    .
//      [x < m]   [x >= m]      one split per level, up to kLeafSize shapes a leaf
//
// Not thread-safe by itself: the scene rebuilds it under its own lock.
class PxQueryTree
{
public:
    struct Leaf
    {
        PxRigidActor* actor = nullptr;
        PxShape* shape = nullptr;
        PxVec3 lower;
        PxVec3 upper;
    };

    // Drops the tree; leaves are added again before the next build.
    void clear();
    void addLeaf(PxRigidActor& actor, PxShape& shape, const PxVec3& lower, const PxVec3& upper);
    void build();
    const Leaf& getLeaf(uint32_t index) const { return m_Leaves[index]; }
    uint32_t getNbLeaves() const { return uint32_t(m_Leaves.size()); }
    // Appends the numbers of the leaves whose bounds the segment origin + t direction, t in
    // [0, distance], touches, in ascending order. NaN parts touch nothing.
    void raycast(const PxVec3& origin, const PxVec3& direction, float distance, std::vector<uint32_t>& out) const;
    // Appends the numbers of the leaves whose bounds overlap the box, in ascending order.
    void overlap(const PxVec3& lower, const PxVec3& upper, std::vector<uint32_t>& out) const;

    static constexpr uint32_t kLeafSize = 4;

private:
    struct Node
    {
        PxVec3 lower;
        PxVec3 upper;
        // Inner node: its children are nodes `first` and `first + 1`; leaf node: `count` entries
        // of m_Order from `first`.
        uint32_t first = 0;
        uint32_t count = 0;
    };
    uint32_t buildNode(uint32_t begin, uint32_t end, uint32_t index);
    template<class Test> void walk(const Test& touches, std::vector<uint32_t>& out) const;

    std::vector<Leaf> m_Leaves;
    std::vector<uint32_t> m_Order;
    std::vector<Node> m_Nodes;
};
} // namespace physx
