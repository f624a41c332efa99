#pragma once

#include "Runtime/CoreServices/Memory/Prefetch.h"
#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Common/b2GrowableStack.h"

constexpr int32_t b2NullNode = -1;

struct b2TreeNode
{
    bool IsLeaf() const { return child1 == b2NullNode; }

    // The fat box.
    b2AABB aabb;
    void* userData;
    // The parent while in the tree, the next free node while on the free list.
    union
    {
        int32_t parent;
        int32_t next;
    };
    int32_t child1;
    int32_t child2;
    // 0 for a leaf, -1 for a free node.
    int32_t height;
};

// A bounding-volume tree of fat boxes: each leaf is a proxy, whose id is its node index. The
// boxes are enlarged so that small moves leave the tree alone; insertion picks the sibling by
// the surface-area heuristic and rotations keep the tree balanced.
class b2DynamicTree
{
public:
    b2DynamicTree();
    ~b2DynamicTree();

    b2DynamicTree(const b2DynamicTree&) = delete;
    b2DynamicTree& operator=(const b2DynamicTree&) = delete;

    int32_t CreateProxy(const b2AABB& aabb, void* userData);
    void DestroyProxy(int32_t proxyId);
    // Returns true when the proxy was re-inserted: the box left its fat box.
    bool MoveProxy(int32_t proxyId, const b2AABB& aabb, const b2Vec2& displacement);

    void* GetUserData(int32_t proxyId) const { return m_nodes[proxyId].userData; }
    const b2AABB& GetFatAABB(int32_t proxyId) const { return m_nodes[proxyId].aabb; }

    // callback->QueryCallback(proxyId) for every leaf overlapping aabb; false stops the query.
    template<typename T>
    void Query(T* callback, const b2AABB& aabb) const;

    // callback->RayCastCallback(input, proxyId) for every leaf the ray may reach. The callback
    // returns 0 to stop, a positive fraction to clip the ray, a negative value to go on unchanged.
    template<typename T>
    void RayCast(T* callback, const b2RayCastInput& input) const;

    int32_t GetRoot() const { return m_root; }
    int32_t GetNodeCount() const { return m_nodeCount; }
    int32_t GetNodeCapacity() const { return m_nodeCapacity; }
    int32_t GetHeight() const { return m_root == b2NullNode ? 0 : m_nodes[m_root].height; }
    const b2TreeNode& GetNode(int32_t id) const { return m_nodes[id]; }

private:
    int32_t AllocateNode();
    void FreeNode(int32_t node);
    void InsertLeaf(int32_t leaf);
    void RemoveLeaf(int32_t leaf);
    int32_t Balance(int32_t index);
    // Recomputes boxes and heights (rebalancing) from index up to the root.
    void RefitFrom(int32_t index);

    void PrefetchChildren(const b2TreeNode* node) const
    {
        if (!node->IsLeaf())
        {
            __builtin_prefetch(m_nodes + node->child1);
            __builtin_prefetch(m_nodes + node->child2);
        }
        KeepPrefetches();
    }

    int32_t m_root;
    b2TreeNode* m_nodes;
    int32_t m_nodeCount;
    int32_t m_nodeCapacity;
    int32_t m_freeList;
};

// Both traversals test a node's children before pushing them, which visits the leaves in the
// same order as testing each node after popping it (child2 first) with fewer stack moves, and
// prefetch the grandchildren behind every child that passed: the tree's nodes lie in allocation
// order, so each level down is otherwise a cache miss. A ray's box only shrinks (callbacks clip
// it), so a child dropped at push time would have been dropped at pop time too.
template<typename T>
void b2DynamicTree::Query(T* callback, const b2AABB& aabb) const
{
    b2GrowableStack<int32_t, 256> stack;
    if (m_root != b2NullNode && b2TestOverlap(m_nodes[m_root].aabb, aabb))
        stack.Push(m_root);
    while (stack.GetCount() > 0)
    {
        const int32_t nodeId = stack.Pop();
        const b2TreeNode* node = m_nodes + nodeId;
        if (node->IsLeaf())
        {
            if (!callback->QueryCallback(nodeId))
                return;
            continue;
        }
        const b2TreeNode* child1 = m_nodes + node->child1;
        const b2TreeNode* child2 = m_nodes + node->child2;
        const bool overlap1 = b2TestOverlap(child1->aabb, aabb);
        const bool overlap2 = b2TestOverlap(child2->aabb, aabb);
        // Unlike the ray's walk, asking here for the children's children measured slower for
        // the world's box queries.
        if (overlap1)
            stack.Push(node->child1);
        if (overlap2)
            stack.Push(node->child2);
    }
}

template<typename T>
void b2DynamicTree::RayCast(T* callback, const b2RayCastInput& input) const
{
    const b2Vec2 p1 = input.p1;
    const b2Vec2 p2 = input.p2;
    b2Vec2 r = p2 - p1;
    r.Normalize();

    // The separating axis perpendicular to the segment.
    const b2Vec2 v = b2Cross(1.0f, r);
    const b2Vec2 absV = b2Abs(v);

    float maxFraction = input.maxFraction;
    b2AABB segmentAABB;
    {
        const b2Vec2 t = p1 + maxFraction * (p2 - p1);
        segmentAABB.lowerBound = b2Min(p1, t);
        segmentAABB.upperBound = b2Max(p1, t);
    }

    // The segment's box overlaps the node's, and the node's box reaches the segment's line.
    auto mayHit = [&](const b2TreeNode* node) {
        const b2Vec2 c = node->aabb.GetCenter();
        const b2Vec2 h = node->aabb.GetExtents();
        const float separation = std::fabs(b2Dot(v, p1 - c)) - b2Dot(absV, h);
        return b2TestOverlap(node->aabb, segmentAABB) & (separation <= 0.0f);
    };

    b2GrowableStack<int32_t, 256> stack;
    if (m_root != b2NullNode && mayHit(m_nodes + m_root))
        stack.Push(m_root);
    while (stack.GetCount() > 0)
    {
        const int32_t nodeId = stack.Pop();
        const b2TreeNode* node = m_nodes + nodeId;
        if (node->IsLeaf())
        {
            // A clip made after this node was pushed may have moved the segment off it.
            if (!mayHit(node))
                continue;

            b2RayCastInput subInput;
            subInput.p1 = input.p1;
            subInput.p2 = input.p2;
            subInput.maxFraction = maxFraction;

            const float value = callback->RayCastCallback(subInput, nodeId);
            if (value == 0.0f)
                return;
            if (value > 0.0f)
            {
                maxFraction = value;
                const b2Vec2 t = p1 + maxFraction * (p2 - p1);
                segmentAABB.lowerBound = b2Min(p1, t);
                segmentAABB.upperBound = b2Max(p1, t);
            }
            continue;
        }
        // Tested again at its children: a clip made meanwhile may exclude it.
        if (!b2TestOverlap(node->aabb, segmentAABB))
            continue;
        const b2TreeNode* child1 = m_nodes + node->child1;
        const b2TreeNode* child2 = m_nodes + node->child2;
        if (mayHit(child1))
        {
            PrefetchChildren(child1);
            stack.Push(node->child1);
        }
        if (mayHit(child2))
        {
            PrefetchChildren(child2);
            stack.Push(node->child2);
        }
    }
}
