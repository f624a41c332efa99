/*
 * Exposes a run of vertices as a series of two-point edges. RayCast and ComputeAABB build a
 * temporary edge for the requested child with GetChildEdge and forward to it with child index 0,
 * so the edge code decides the result. The chain has no area and therefore no mass.
 */
#include "Runtime/Physics2D/Solver/Collision/b2ChainShape.h"

#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"

#include <new>

b2ChainShape::b2ChainShape()
{
    m_type = e_chain;
    m_radius = g_Box2DTunables.polygonRadius();
    m_vertices = nullptr;
    m_count = 0;
    m_prevVertex.SetZero();
    m_nextVertex.SetZero();
    m_hasPrevVertex = false;
    m_hasNextVertex = false;
}

b2Shape* b2ChainShape::Clone(b2BlockAllocator* allocator) const
{
    void* memory = allocator->Allocate(sizeof(b2ChainShape));
    return new (memory) b2ChainShape(*this);
}

// Valid indices run from 0 to m_count - 2, and nothing here checks them: index + 1 is read
// unconditionally.
void b2ChainShape::GetChildEdge(b2EdgeShape* edge, int32_t index) const
{
    edge->m_type = e_edge;
    edge->m_radius = m_radius;
    edge->m_vertex1 = m_vertices[index];
    edge->m_vertex2 = m_vertices[index + 1];

    if (index > 0)
    {
        edge->m_vertex0 = m_vertices[index - 1];
        edge->m_hasVertex0 = true;
    }
    else
    {
        edge->m_vertex0 = m_prevVertex;
        edge->m_hasVertex0 = m_hasPrevVertex;
    }

    // With m_count 4 the children are 0 to 2. Child 1 takes vertex 3 as its far neighbour, while
    // child 2 has none in the array and falls back to m_nextVertex and its flag.
    if (index < m_count - 2)
    {
        edge->m_vertex3 = m_vertices[index + 2];
        edge->m_hasVertex3 = true;
    }
    else
    {
        edge->m_vertex3 = m_nextVertex;
        edge->m_hasVertex3 = m_hasNextVertex;
    }
}

bool b2ChainShape::RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf,
    int32_t childIndex) const
{
    b2EdgeShape edge;
    GetChildEdge(&edge, childIndex);
    return edge.RayCast(output, input, xf, 0);
}

void b2ChainShape::ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32_t childIndex) const
{
    b2EdgeShape edge;
    GetChildEdge(&edge, childIndex);
    edge.ComputeAABB(aabb, xf, 0);
}

void b2ChainShape::ComputeMass(b2MassData* massData, float) const
{
    massData->mass = 0.0f;
    massData->center.SetZero();
    massData->I = 0.0f;
    massData->area = 0.0f;
}
