#pragma once

#include "Platform/PhysicsKit/PxBase.h"
#include "Platform/PhysicsKit/PxCollisionMesh.h"

#include <cstdint>
#include <vector>

namespace physx
{
// One grid sample: a 16-bit height and the two cell triangles' material indices.
struct PxHeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 = 0;
    uint8_t materialIndex1 = 0;
};
static_assert(sizeof(PxHeightFieldSample) == 4);

// Rows run along the local x axis and columns along z; `samples` holds rows x columns samples,
// row by row.
struct PxHeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    PxBoundedData samples;
    float convexEdgeThreshold = 0.0f;
    uint16_t flags = 0;
};

// A height grid as the SDK made it from a description. Each cell between rows r, r + 1 and
// columns c, c + 1 is two triangles, faces 2 (r (columns - 1) + c) and that plus 1.
class PxHeightField : public PxBase
{
public:
    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    int16_t getHeight(uint32_t row, uint32_t column) const { return m_Heights[size_t(row) * m_Columns + column]; }
    void release() override;

private:
    friend class PxPhysics;
    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    std::vector<int16_t> m_Heights;
};
} // namespace physx
