#pragma once

#include "Runtime/Physics2D/Queries/Cast2DQueryBase.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"

// Sweeps a circle centred on the cast's origin.
class CircleCast2DQuery : public Cast2DQueryBase
{
public:
    using Cast2DQueryBase::Cast2DQueryBase;

    const b2Shape* GetCastShape() override;

    float radius = 0.0f;

private:
    b2CircleShape m_Circle;
};
