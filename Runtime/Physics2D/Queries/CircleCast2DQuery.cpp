/*
 * Supplies the circle to be swept, refreshed from the public radius on each call.
 */
#include "Runtime/Physics2D/Queries/CircleCast2DQuery.h"

const b2Shape* CircleCast2DQuery::GetCastShape()
{
    m_Circle.m_radius = radius;
    m_Circle.m_p.SetZero();
    return &m_Circle;
}
