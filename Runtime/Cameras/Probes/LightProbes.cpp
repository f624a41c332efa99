/*
 * Stores a set of light probes and computes the spherical harmonics at a point from the probes
 * around it. A query walks the cells of the tetrahedralization from the caller's hint, following
 * negative weights, then sums the probes of the cell it ends in. Each probe is its baked value
 * plus a scaled real-time part, read from a buffer this object only points to. Queries change no
 * member: the hint, weights and extrusion distance live with the caller. The hash lookup is
 * derived from the probe sets and must be built before offsets are asked for.
 */
#include "Runtime/Cameras/Probes/LightProbes.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

RADIR_IMPLEMENT_OBJECT_CLASS(LightProbes)
RADIR_IMPLEMENT_RUN_TRANSFER(LightProbes)

template<class TransferFunction> void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static constexpr const char* kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
    static constexpr const char* kElementNames[3][4]
        = {{"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighborNames[i]);
    // "Matrix3x4f": named row by row, held column by column.
    struct MatrixView
    {
        Tetrahedron& cell;
        static const char* GetTypeString() { return "Matrix3x4f"; }
        void Transfer(TransferFunction& inner)
        {
            // The stored order runs along a row while memory runs down a column: "e01" is
            // matrix[3] and "e10" is matrix[1]. Swapping the loops would change the order of the
            // stored fields.
            for (int row = 0; row < 3; ++row)
            {
                for (int column = 0; column < 4; ++column)
                    inner.Transfer(cell.Element(row, column), kElementNames[row][column]);
            }
        }
    } view {*this};
    transfer.Transfer(view, "matrix");
}

template<class TransferFunction>
void TransferLightProbeVectors(TransferFunction& transfer, dynamic_array<LightProbeVector>& vectors, const char* name)
{
    constexpr TransferMetaFlags kVectorMeta = 0x200000;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
    {
        // The element node carries the flag, which an ordinary array transfer cannot give it.
        transfer.BeginTransfer(name, CommonString::kVector, &vectors, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        // One default element is enough to describe the node, so the layout comes out the same for
        // an empty vector.
        LightProbeVector element;
        transfer.Transfer(element, "data", kVectorMeta);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(vectors, name);
}

LightProbes::LightProbes(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

LightProbes::~LightProbes() = default;

// The sorted lookup is not stored. After a load, BuildProbeSetLookup has to run before
// FindProbeSetOffset can answer from the new sets.
template<class TransferFunction> void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BakedCoefficients, "m_BakedCoefficients");
}

void LightProbes::BuildProbeSetLookup()
{
    m_ProbeSetLookup.clear();
    for (const ProbeSetIndex& set : m_Data.m_ProbeSets)
        m_ProbeSetLookup.push_back({set.m_Hash, set});
    // FindProbeSetOffset does a binary search with the same hash comparison, so the two orderings
    // must stay alike. The sort is not stable: among sets with equal hashes, which one comes first
    // is unspecified.
    std::sort(m_ProbeSetLookup.begin(), m_ProbeSetLookup.end(),
        [](const std::pair<Hash128, ProbeSetIndex>& a, const std::pair<Hash128, ProbeSetIndex>& b) { return a.first < b.first; });
}

int LightProbes::FindProbeSetOffset(const Hash128& hash) const
{
    const auto found = std::lower_bound(m_ProbeSetLookup.begin(), m_ProbeSetLookup.end(), hash,
        [](const std::pair<Hash128, ProbeSetIndex>& entry, const Hash128& key) { return entry.first < key; });
    // lower_bound gives the first entry not less than the key, which may be a different, larger
    // hash; hence the equality test. An unknown hash or an unbuilt lookup answers -1.
    if (found == m_ProbeSetLookup.end() || !(found->first == hash))
        return -1;
    return found->second.m_Offset;
}

// Copies the descriptor but not the floats, so the caller's buffer must outlive the attachment. A
// source whose count differs from the probe count is ignored and the one attached before stays.
void LightProbes::SetRealtimeSource(const LightProbeRealtimeSource* source)
{
    if (source == nullptr)
        m_RealtimeSource = {};
    else if (source->count == m_Data.m_Positions.size())
        m_RealtimeSource = *source;
}

// A negative index gives zero, and an index past either array merely goes without that part.
// `scale` applies to the real-time part alone; the baked part is taken whole.
void LightProbes::GetProbeCoefficients(int probe, SphericalHarmonicsL2& out, float scale) const
{
    out.SetZero();
    if (probe < 0)
        return;
    if (size_t(probe) < m_BakedCoefficients.size())
        out = m_BakedCoefficients[size_t(probe)];
    if (m_RealtimeSource.records != nullptr && size_t(probe) < m_RealtimeSource.count)
    {
        // Twelve floats per probe: probe 2 starts at float 24, and its second colour channel at
        // float 28.
        const float* record = m_RealtimeSource.records + size_t(probe) * 12;
        const Vector4f channels[3] = {Vector4f(record[0], record[1], record[2], record[3]),
            Vector4f(record[4], record[5], record[6], record[7]), Vector4f(record[8], record[9], record[10], record[11])};
        out.AddWeightedL1(channels, scale);
    }
}

namespace
{
// Barycentric weights of p in triangle (a, b, c), measured in the coordinate plane that drops the
// axis of the normal's largest component (ties drop x, then y).
void ComputeTriangleBarycentric(
    const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p, float& wa, float& wb)
{
    const Vector3f ab = b - a;
    const Vector3f ac = c - a;
    const Vector3f n(ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x);
    const float nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    int u = 1, v = 2; // drop x
    float denominator = n.x;
    if (ny > nx && ny >= nz)
    {
        // The axes are taken in cyclic order (z, x), not (x, z), so that the signed area below has
        // the sign of n.y. The other two cases keep the same order.
        u = 2, v = 0; // drop y
        denominator = n.y;
    }
    else if (nz > nx && nz > ny)
    {
        u = 0, v = 1; // drop z
        denominator = n.z;
    }
    const auto area = [u, v](const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) {
        return (p1[u] - p0[u]) * (p2[v] - p0[v]) - (p1[v] - p0[v]) * (p2[u] - p0[u]);
    };
    // A triangle without area has no usable plane. With both weights zero, OuterCellWeights gives
    // the third vertex the full weight.
    if (denominator == 0.0f)
    {
        wa = wb = 0.0f;
        return;
    }
    // Both areas are signed, so a point beyond an edge gets a negative weight, which steers the
    // walk. For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25,0.25,0), z is dropped and wa is 0.5,
    // wb 0.25, leaving 0.25 for c.
    wa = area(p, b, c) / denominator;
    wb = area(p, c, a) / denominator;
}

double CubeRoot(double value)
{
    // cbrt accepts negative values, which q below can be; pow with a fractional exponent would
    // give NaN for them.
    return std::cbrt(value);
}

// The extrusion distance t: the root of t^3 + a t^2 + b t + c.
float SolveCubicExtrusion(float a, float b, float c)
{
    // Substituting t = s - A removes the square term and leaves s^3 + 3B s + 2D = 0. The sign of
    // B^3 + D^2 then tells whether there is one real root or three.
    const double A = double(a) / 3.0;
    const double B = double(b) / 3.0 - A * A;
    const double C = B * B * B;
    const double D = A * A * A - A * double(b) / 2.0 + double(c) / 2.0;
    if (C + D * D >= 0.0)
    {
        const double q = std::sqrt(C + D * D) - D;
        const double u = CubeRoot(q);
        // u is a divisor in the general formula, so zero has to leave first.
        if (u == 0.0)
            return float(-A);
        return float(u - A - B / u);
    }
    const double m = std::sqrt(-C);
    // Three real roots: C is negative here, so m is above zero, and the clamp keeps rounding from
    // pushing acos out of its domain. The result is the largest root. For a = -6, b = 11, c = -6
    // (roots 1, 2, 3), A is -2, D is 0, theta is 90 degrees, and the answer is 3.
    const double theta = std::acos(std::clamp(-D / m, -1.0, 1.0));
    const double r = CubeRoot(m);
    return float((r - B / r) * std::cos(theta / 3.0) - A);
}

float SolveQuadraticExtrusion(float a, float b, float c)
{
    // A tiny leading coefficient makes the equation linear, and dividing by it would blow up. With
    // a = 0, b = 2, c = -4 the answer is 2. Without a usable equation or real root, the distance
    // is 0, which leaves the triangle unextruded.
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return 0.0f;
    return (std::sqrt(discriminant) - b) / (2.0f * a);
}
} // namespace

void LightProbes::OuterCellWeights(const Tetrahedron& cell, const Vector3f& p, float weights[4], float& t) const
{
    const dynamic_array<LightProbeVector>& positions = m_Data.m_Positions;
    const dynamic_array<LightProbeVector>& rays = m_Data.m_Tetrahedralization.m_HullRays;
    const Vector3f& v0 = positions[size_t(cell.indices[0])];
    const Vector3f& v1 = positions[size_t(cell.indices[1])];
    const Vector3f& v2 = positions[size_t(cell.indices[2])];
    const Vector3f e1 = v2 - v0;
    const Vector3f e2 = v1 - v0;
    const Vector3f normal(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    const Vector3f d = p - v0;
    if (d.x * normal.x + d.y * normal.y + d.z * normal.z < 0.0f)
    {
        // Inside the hull: cross to the inner tetrahedron behind the triangle.
        weights[0] = weights[1] = weights[2] = 0.0f;
        // As the only negative weight, this makes FindTetrahedron take neighbors[3]. `t` is not
        // written on this path.
        weights[3] = -1.0f;
        return;
    }
    const auto affine = [&cell, &p](int row) {
        return cell.Element(row, 0) * p.x + cell.Element(row, 1) * p.y + cell.Element(row, 2) * p.z + cell.Element(row, 3);
    };
    const float a = affine(0), b = affine(1), c = affine(2);
    t = cell.indices[3] == -1 ? SolveCubicExtrusion(a, b, c) : SolveQuadraticExtrusion(a, b, c);
    const auto ray = [&rays](int32_t index) { return size_t(index) < rays.size() ? Vector3f(rays[size_t(index)]) : Vector3f(); };
    // Moving each corner along its hull ray by the solved distance puts the triangle level with p,
    // so ordinary barycentric weights apply there.
    const Vector3f p0 = v0 + ray(cell.indices[0]) * t;
    const Vector3f p1 = v1 + ray(cell.indices[1]) * t;
    const Vector3f p2 = v2 + ray(cell.indices[2]) * t;
    ComputeTriangleBarycentric(p0, p1, p2, p, weights[0], weights[1]);
    weights[2] = 1.0f - weights[0] - weights[1];
    weights[3] = 0.0f;
}

// Each step crosses the face opposite the vertex with the most negative weight. `hint` ends as the
// index of the cell reached, and `t` is written only by outer cells, so it may keep the caller's
// value.
int LightProbes::FindTetrahedron(const Vector3f& position, int& hint, float weights[4], float& t) const
{
    const dynamic_array<Tetrahedron>& cells = m_Data.m_Tetrahedralization.m_Tetrahedra;
    const int count = int(cells.size());
    // A stale or negative hint only costs a longer walk, since it restarts at cell 0.
    if (hint < 0 || hint >= count)
        hint = 0;
    int previous = -1;
    int beforePrevious = -1;
    int steps = 0;
    const size_t positionCount = m_Data.m_Positions.size();
    while (steps < count)
    {
        const Tetrahedron& cell = cells[size_t(hint)];
        // Cells naming positions that do not exist end the walk with zero weights.
        const int used = cell.indices[3] < 0 ? 3 : 4;
        for (int k = 0; k < used; ++k)
        {
            if (cell.indices[k] < 0 || size_t(cell.indices[k]) >= positionCount)
            {
                weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
                return steps;
            }
        }
        if (cell.indices[3] >= 0)
        {
            const Vector3f d = position - m_Data.m_Positions[size_t(cell.indices[3])];
            weights[0] = cell.Element(0, 0) * d.x + cell.Element(0, 1) * d.y + cell.Element(0, 2) * d.z;
            weights[1] = cell.Element(1, 0) * d.x + cell.Element(1, 1) * d.y + cell.Element(1, 2) * d.z;
            weights[2] = cell.Element(2, 0) * d.x + cell.Element(2, 1) * d.y + cell.Element(2, 2) * d.z;
            weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
        }
        else
            OuterCellWeights(cell, position, weights, t);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        // Rounding on a shared face can send the walk from A to B and back. On the return to A its
        // weights have just been computed, so they stand even if one is slightly negative.
        if (hint == beforePrevious)
            break;
        int next;
        // Strict comparisons settle ties toward the higher index: weights (0.5, -0.2, 0.9, -0.2)
        // choose neighbor 3.
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            next = cell.neighbors[0];
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            next = cell.neighbors[1];
        else if (weights[2] < weights[3])
            next = cell.neighbors[2];
        else
            next = cell.neighbors[3];
        if (next < 0 || next >= count)
            break; // no cell that way: the last one visited stands
        beforePrevious = previous;
        previous = hint;
        hint = next;
        ++steps;
    }
    return steps;
}

void LightProbes::GetInterpolatedProbe(const Vector3f& position, int& hint, float weights[4], float& t,
    SphericalHarmonicsL2& out, float scale) const
{
    out.SetZero();
    if (m_Data.m_Tetrahedralization.m_Tetrahedra.empty() || m_Data.m_Positions.empty())
    {
        // FindTetrahedron turns -1 back into cell 0, so the same hint variable can be passed again
        // once there is data.
        hint = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    FindTetrahedron(position, hint, weights, t);
    const Tetrahedron& cell = m_Data.m_Tetrahedralization.m_Tetrahedra[size_t(hint)];
    const int used = cell.indices[3] < 0 ? 3 : 4;
    for (int k = 0; k < used; ++k)
    {
        SphericalHarmonicsL2 probe;
        GetProbeCoefficients(cell.indices[k], probe, scale);
        out.AddWeighted(probe, weights[k]);
    }
}
