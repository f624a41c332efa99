/*
 * Keeps a binary tree of enlarged boxes in one growable node array, where nodes refer to each
 * other by index and unused ones form a free list. Creating a proxy allocates a leaf and inserts
 * it beside a chosen sibling under a new parent; destroying one removes that parent again, so an
 * inner node has exactly two children and n proxies use 2n - 1 nodes. Both paths end by walking up
 * through RefitFrom, which rotates and recomputes each ancestor. Moving a proxy is a removal and
 * an insertion under the same id.
 */
#include "Runtime/Physics2D/Solver/Collision/b2DynamicTree.h"

#include <cstring>

namespace
{
constexpr int32_t kTreeInitialCapacity = 16;

// Chains the nodes from first to the end of the array: first 16 and capacity 32 give 16, 17 and so
// on to 31, which ends the list. first must be below capacity, since the last node is written in
// any case.
void LinkTreeFreeNodes(b2TreeNode* nodes, int32_t first, int32_t capacity)
{
    for (int32_t i = first; i < capacity - 1; ++i)
    {
        nodes[i].next = i + 1;
        nodes[i].height = -1;
    }
    nodes[capacity - 1].next = b2NullNode;
    nodes[capacity - 1].height = -1;
}
} // namespace

b2DynamicTree::b2DynamicTree()
{
    m_root = b2NullNode;
    m_nodeCapacity = kTreeInitialCapacity;
    m_nodeCount = 0;
    m_nodes = static_cast<b2TreeNode*>(b2Alloc(m_nodeCapacity * static_cast<int32_t>(sizeof(b2TreeNode))));
    std::memset(m_nodes, 0, m_nodeCapacity * sizeof(b2TreeNode));
    LinkTreeFreeNodes(m_nodes, 0, m_nodeCapacity);
    m_freeList = 0;
}

b2DynamicTree::~b2DynamicTree()
{
    // Frees only the nodes; the userData pointers stay the caller's concern.
    b2Free(m_nodes);
}

int32_t b2DynamicTree::AllocateNode()
{
    if (m_freeList == b2NullNode)
    {
        // The ids are indices, so growing copies the array in place order: every id stays valid.
        b2TreeNode* oldNodes = m_nodes;
        // An empty free list means that all nodes are in use, so m_nodeCount equals the old
        // capacity and the copy below covers the whole array. Pointers and references into m_nodes
        // do not survive this step.
        m_nodeCapacity *= 2;
        m_nodes = static_cast<b2TreeNode*>(b2Alloc(m_nodeCapacity * static_cast<int32_t>(sizeof(b2TreeNode))));
        std::memcpy(m_nodes, oldNodes, m_nodeCount * sizeof(b2TreeNode));
        b2Free(oldNodes);
        LinkTreeFreeNodes(m_nodes, m_nodeCount, m_nodeCapacity);
        m_freeList = m_nodeCount;
    }

    const int32_t nodeId = m_freeList;
    b2TreeNode* node = m_nodes + nodeId;
    // next shares its storage with parent, so it must be read before parent is reset.
    m_freeList = node->next;
    node->parent = b2NullNode;
    node->child1 = b2NullNode;
    node->child2 = b2NullNode;
    node->height = 0;
    node->userData = nullptr;
    ++m_nodeCount;
    return nodeId;
}

void b2DynamicTree::FreeNode(int32_t nodeId)
{
    // Overwrites parent, which shares this storage; whoever needs the parent must read it first.
    m_nodes[nodeId].next = m_freeList;
    m_nodes[nodeId].height = -1;
    m_freeList = nodeId;
    --m_nodeCount;
}

int32_t b2DynamicTree::CreateProxy(const b2AABB& aabb, void* userData)
{
    const int32_t proxyId = AllocateNode();
    const b2Vec2 r(b2AABBMargin, b2AABBMargin);
    m_nodes[proxyId].aabb.lowerBound = aabb.lowerBound - r;
    m_nodes[proxyId].aabb.upperBound = aabb.upperBound + r;
    m_nodes[proxyId].userData = userData;
    m_nodes[proxyId].height = 0;
    // This may allocate a parent and so move the array. The ninth proxy, for example, needs 17
    // nodes and outgrows the initial 16, but proxyId remains valid.
    InsertLeaf(proxyId);
    return proxyId;
}

void b2DynamicTree::DestroyProxy(int32_t proxyId)
{
    // Must come before FreeNode, because unlinking needs the leaf's parent.
    RemoveLeaf(proxyId);
    FreeNode(proxyId);
}

bool b2DynamicTree::MoveProxy(int32_t proxyId, const b2AABB& aabb, const b2Vec2& displacement)
{
    if (m_nodes[proxyId].aabb.Contains(aabb))
        return false;

    // Removal frees the leaf's parent, which the insertion below takes from the free list again,
    // so a move does not grow the array. A proxy alone in the tree needs no parent at all.
    RemoveLeaf(proxyId);

    // Enlarge by the margin, and further in the direction of motion.
    b2AABB b = aabb;
    const b2Vec2 r(b2AABBMargin, b2AABBMargin);
    b.lowerBound = b.lowerBound - r;
    b.upperBound = b.upperBound + r;
    // Only the side faced by the motion is stretched: a displacement of (-2, 1) lowers the lower x
    // and raises the upper y.
    const b2Vec2 d = b2AABBMultiplier * displacement;
    if (d.x < 0.0f)
        b.lowerBound.x += d.x;
    else
        b.upperBound.x += d.x;
    if (d.y < 0.0f)
        b.lowerBound.y += d.y;
    else
        b.upperBound.y += d.y;

    m_nodes[proxyId].aabb = b;
    InsertLeaf(proxyId);
    return true;
}

void b2DynamicTree::RefitFrom(int32_t index)
{
    while (index != b2NullNode)
    {
        // The children's heights are already up to date here because the walk goes upwards.
        // Balance may put another node in this place, so the walk must go on from the index it
        // returns.
        index = Balance(index);
        const int32_t child1 = m_nodes[index].child1;
        const int32_t child2 = m_nodes[index].child2;
        m_nodes[index].height = 1 + b2Max(m_nodes[child1].height, m_nodes[child2].height);
        m_nodes[index].aabb.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);
        index = m_nodes[index].parent;
    }
}

// Descends towards the cheapest sibling: at each node, pairing the leaf with the node itself
// costs twice the combined perimeter; going down costs the child's growth plus what every
// ancestor inherits from enlarging this node.
void b2DynamicTree::InsertLeaf(int32_t leaf)
{
    if (m_root == b2NullNode)
    {
        m_root = leaf;
        m_nodes[m_root].parent = b2NullNode;
        return;
    }

    // A copy, not a reference, since AllocateNode below may move the array.
    const b2AABB leafAABB = m_nodes[leaf].aabb;
    int32_t index = m_root;
    while (!m_nodes[index].IsLeaf())
    {
        const int32_t child1 = m_nodes[index].child1;
        const int32_t child2 = m_nodes[index].child2;
        const float area = m_nodes[index].aabb.GetPerimeter();

        b2AABB combined;
        combined.Combine(m_nodes[index].aabb, leafAABB);
        const float combinedArea = combined.GetPerimeter();
        const float cost = 2.0f * combinedArea;
        // If this box has perimeter 8 and grows to 12 with the leaf, stopping here costs 24 and
        // going down inherits 8. A leaf child with a joint perimeter of 12 then costs 20, an inner
        // child growing from 6 to 10 costs 12, so the inner child is taken.
        const float inheritanceCost = 2.0f * (combinedArea - area);

        float cost1;
        {
            b2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child1].aabb);
            // Pairing with a leaf child creates a new box, so its full perimeter counts; an inner
            // child's box exists already and only its growth counts.
            cost1 = m_nodes[child1].IsLeaf() ? aabb.GetPerimeter() + inheritanceCost
                                             : aabb.GetPerimeter() - m_nodes[child1].aabb.GetPerimeter() + inheritanceCost;
        }
        float cost2;
        {
            b2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child2].aabb);
            cost2 = m_nodes[child2].IsLeaf() ? aabb.GetPerimeter() + inheritanceCost
                                             : aabb.GetPerimeter() - m_nodes[child2].aabb.GetPerimeter() + inheritanceCost;
        }

        if (cost < cost1 && cost < cost2)
            break;
        // Equal costs go to child2.
        index = cost1 < cost2 ? child1 : child2;
    }

    const int32_t sibling = index;
    const int32_t oldParent = m_nodes[sibling].parent;
    // From here on only indices are used, as the array may have moved.
    const int32_t newParent = AllocateNode();
    m_nodes[newParent].parent = oldParent;
    m_nodes[newParent].userData = nullptr;
    m_nodes[newParent].aabb.Combine(leafAABB, m_nodes[sibling].aabb);
    // The new leaf has height 0, so the sibling alone decides the height.
    m_nodes[newParent].height = m_nodes[sibling].height + 1;

    if (oldParent != b2NullNode)
    {
        if (m_nodes[oldParent].child1 == sibling)
            m_nodes[oldParent].child1 = newParent;
        else
            m_nodes[oldParent].child2 = newParent;
    }
    else
    {
        // The sibling was the root, so the new parent takes over that role.
        m_root = newParent;
    }
    m_nodes[newParent].child1 = sibling;
    m_nodes[newParent].child2 = leaf;
    m_nodes[sibling].parent = newParent;
    m_nodes[leaf].parent = newParent;

    // Starts at the new parent, so that the ancestors take in the leaf's box and new height.
    RefitFrom(m_nodes[leaf].parent);
}

void b2DynamicTree::RemoveLeaf(int32_t leaf)
{
    if (leaf == m_root)
    {
        m_root = b2NullNode;
        return;
    }

    // A leaf that is not the root has a parent, which would be left with one child; the sibling
    // moves up into the parent's place.
    const int32_t parent = m_nodes[leaf].parent;
    const int32_t grandParent = m_nodes[parent].parent;
    const int32_t sibling = m_nodes[parent].child1 == leaf ? m_nodes[parent].child2 : m_nodes[parent].child1;

    if (grandParent != b2NullNode)
    {
        if (m_nodes[grandParent].child1 == parent)
            m_nodes[grandParent].child1 = sibling;
        else
            m_nodes[grandParent].child2 = sibling;
        m_nodes[sibling].parent = grandParent;
        FreeNode(parent);
        RefitFrom(grandParent);
    }
    else
    {
        // The sibling's own subtree is unchanged and nothing stands above it, so no refit is
        // needed.
        m_root = sibling;
        m_nodes[sibling].parent = b2NullNode;
        FreeNode(parent);
    }
}

// When one child of A is more than one level taller than the other, that child rises into A's
// place and A takes its shorter grandchild (F the taller of C's children, G the other):
//
//        A                 C
//      /   \             /   \      .
//     B     C     ->    A     F     .
//          / \         / \          .
//         F   G       B   G         .
//
// Returns the node now standing where A stood.
int32_t b2DynamicTree::Balance(int32_t iA)
{
    b2TreeNode* A = m_nodes + iA;
    // At height 1 both children are leaves and there is nothing to rotate. Past this test, a side
    // that is two levels taller is an inner node, so its children can be read.
    if (A->IsLeaf() || A->height < 2)
        return iA;

    const int32_t iB = A->child1;
    const int32_t iC = A->child2;
    b2TreeNode* B = m_nodes + iB;
    b2TreeNode* C = m_nodes + iC;
    const int32_t balance = C->height - B->height;

    if (balance > 1)
    {
        const int32_t iF = C->child1;
        const int32_t iG = C->child2;
        b2TreeNode* F = m_nodes + iF;
        b2TreeNode* G = m_nodes + iG;

        C->child1 = iA;
        // Must read A's parent before the next line replaces it with C.
        C->parent = A->parent;
        A->parent = iC;
        if (C->parent != b2NullNode)
        {
            if (m_nodes[C->parent].child1 == iA)
                m_nodes[C->parent].child1 = iC;
            else
                m_nodes[C->parent].child2 = iC;
        }
        else
        {
            m_root = iC;
        }

        // With B at 0, F at 1 and G at 0, A drops from height 3 to 1 and C ends at 2. A is
        // recomputed before C because C's box and height now build on it.
        if (F->height > G->height)
        {
            C->child2 = iF;
            A->child2 = iG;
            G->parent = iA;
            A->aabb.Combine(B->aabb, G->aabb);
            C->aabb.Combine(A->aabb, F->aabb);
            A->height = 1 + b2Max(B->height, G->height);
            C->height = 1 + b2Max(A->height, F->height);
        }
        else
        {
            C->child2 = iG;
            A->child2 = iF;
            F->parent = iA;
            A->aabb.Combine(B->aabb, F->aabb);
            C->aabb.Combine(A->aabb, G->aabb);
            A->height = 1 + b2Max(B->height, F->height);
            C->height = 1 + b2Max(A->height, G->height);
        }
        return iC;
    }

    // The mirror image: B rises, and A fills its child1 slot, which B has left, with the shorter
    // of D and E.
    if (balance < -1)
    {
        const int32_t iD = B->child1;
        const int32_t iE = B->child2;
        b2TreeNode* D = m_nodes + iD;
        b2TreeNode* E = m_nodes + iE;

        B->child1 = iA;
        B->parent = A->parent;
        A->parent = iB;
        if (B->parent != b2NullNode)
        {
            if (m_nodes[B->parent].child1 == iA)
                m_nodes[B->parent].child1 = iB;
            else
                m_nodes[B->parent].child2 = iB;
        }
        else
        {
            m_root = iB;
        }

        if (D->height > E->height)
        {
            B->child2 = iD;
            A->child1 = iE;
            E->parent = iA;
            A->aabb.Combine(C->aabb, E->aabb);
            B->aabb.Combine(A->aabb, D->aabb);
            A->height = 1 + b2Max(C->height, E->height);
            B->height = 1 + b2Max(A->height, D->height);
        }
        else
        {
            B->child2 = iE;
            A->child1 = iD;
            D->parent = iA;
            A->aabb.Combine(C->aabb, D->aabb);
            B->aabb.Combine(A->aabb, E->aabb);
            A->height = 1 + b2Max(C->height, D->height);
            B->height = 1 + b2Max(A->height, E->height);
        }
        // Lets RefitFrom continue from B, now the top of this subtree.
        return iB;
    }

    return iA;
}
