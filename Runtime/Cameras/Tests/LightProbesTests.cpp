/*
 * Checks probe interpolation, real-time probe values, probe set lookup and serialization on a
 * tetrahedralization small enough to work out by hand. The fixture builds two cells that are each
 * other's neighbour across one face, so a search can walk from the inner cell to the outer one and
 * back. The hint carries the cell from one search to the next, and the weights found there blend
 * the probes' coefficients. Some tests edit the fixture's data in place, which works because SetUp
 * builds it anew for each test.
 */
#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One inner tetrahedron (the unit corner) and the outer cell beyond its slanted face, extruded
// along that face's normal; probe k holds coefficient 0 of red = k + 1.
class LightProbesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Probes = static_cast<LightProbes*>(
            Object::CreateByClassID(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        LightProbeData& data = m_Probes->GetData();
        // The origin comes last, so the weights of the first three corners at a point are its x, y
        // and z, and the origin gets 1 - x - y - z.
        const Vector3f corners[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
        // Each component of the unit normal of the slanted face x + y + z = 1.
        const float n = 1.0f / std::sqrt(3.0f);
        for (const Vector3f& corner : corners)
        {
            LightProbeVector position;
            static_cast<Vector3f&>(position) = corner;
            data.m_Positions.push_back(position);
            LightProbeVector ray;
            // The hull rays are all equal, so the outer cell is a straight prism and a point keeps
            // the same three face weights however far out it lies.
            static_cast<Vector3f&>(ray) = Vector3f(n, n, n);
            data.m_Tetrahedralization.m_HullRays.push_back(ray);
            SphericalHarmonicsL2& sh = m_Probes->GetBakedCoefficients().emplace_back();
            // The size is read after emplace_back has added the entry, so the first probe gets 1
            // and the fourth 4.
            sh.GetCoefficient(0, 0) = float(m_Probes->GetBakedCoefficients().size());
        }
        Tetrahedron inner;
        inner.indices[0] = 0, inner.indices[1] = 1, inner.indices[2] = 2, inner.indices[3] = 3;
        // Neighbour 3 lies across the face opposite corner 3, the origin, which is the slanted
        // face.
        inner.neighbors[3] = 1;
        // An identity matrix is enough here because the weights are the coordinates themselves:
        // (0.25, 0.25, 0.25) gives three weights of 0.25 and leaves 0.25 for the origin.
        inner.Element(0, 0) = inner.Element(1, 1) = inner.Element(2, 2) = 1.0f;
        Tetrahedron outer;
        // The face is listed as 0, 2, 1, so weights 1 and 2 of this cell belong to probes 2 and 1.
        // The -2 in the last place marks an outer cell solved by the quadratic form; a later test
        // switches it to -1 for the cubic one.
        outer.indices[0] = 0, outer.indices[1] = 2, outer.indices[2] = 1, outer.indices[3] = -2;
        outer.neighbors[3] = 0;
        // Quadratic form with a = 0, b = 1, c = n0 - p.n: the distance beyond the face's plane.
        outer.Element(1, 3) = 1.0f;
        // At the face's centre p.n equals n, so c = 0 and t = 0. One unit further out c = -1, and
        // t + c = 0 gives t = 1.
        outer.Element(2, 0) = outer.Element(2, 1) = outer.Element(2, 2) = -n;
        outer.Element(2, 3) = n;
        data.m_Tetrahedralization.m_Tetrahedra.push_back(inner);
        data.m_Tetrahedralization.m_Tetrahedra.push_back(outer);
    }
    void TearDown() override { DestroyObjectNow(m_Probes); }

    LightProbes* m_Probes = nullptr;
};
} // namespace

TEST_F(LightProbesTest, InsideTheHullBlendsTheFourProbes)
{
    int hint = -1;
    float weights[4];
    // An odd starting value, so any write to t would show.
    float t = -7.0f;
    SphericalHarmonicsL2 sh;
    m_Probes->GetInterpolatedProbe(Vector3f(0.25f, 0.25f, 0.25f), hint, weights, t, sh, 1.0f);
    EXPECT_EQ(hint, 0) << "-1 starts at the first cell";
    for (float weight : weights)
        EXPECT_FLOAT_EQ(weight, 0.25f);
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 0), 0.25f * (1 + 2 + 3 + 4));
    EXPECT_EQ(t, -7.0f) << "t only changes outside the hull";

    // On the shared face: a zero weight, accepted by the first cell.
    hint = 0;
    // The weights are 0.5, 0.5, 0 and 0. The fourth one guards the way to the outer cell, and
    // being zero and not negative it does not send the search there.
    m_Probes->FindTetrahedron(Vector3f(0.5f, 0.5f, 0.0f), hint, weights, t);
    EXPECT_EQ(hint, 0);
    EXPECT_FLOAT_EQ(weights[2], 0.0f);
}

TEST_F(LightProbesTest, OutsideTheHullEndsInTheOuterCellAndBackAgain)
{
    const float n = 1.0f / std::sqrt(3.0f);
    const Vector3f outside(1.0f / 3 + n, 1.0f / 3 + n, 1.0f / 3 + n); // the face's centre, one unit out
    int hint = 0;
    float weights[4];
    float t = 0.0f;
    // The coordinates add up to 1 + 3n, so the origin's weight in the first cell is -3n, about
    // -1.73. That negative weight leads across to cell 1, which is both returned and stored in the
    // hint.
    EXPECT_EQ(m_Probes->FindTetrahedron(outside, hint, weights, t), 1);
    EXPECT_EQ(hint, 1);
    EXPECT_NEAR(t, 1.0f, 1e-5f);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(weights[k], 1.0f / 3, 1e-5f);
    EXPECT_EQ(weights[3], 0.0f);
    SphericalHarmonicsL2 sh;
    m_Probes->GetInterpolatedProbe(outside, hint, weights, t, sh, 1.0f);
    // The cell's probes 0, 2 and 1 hold 1, 3 and 2, and equal weights give 2.
    EXPECT_NEAR(sh.GetCoefficient(0, 0), (1 + 3 + 2) / 3.0f, 1e-5f) << "the three hull probes only";

    // The cubic form: t^3 + t - 2 = 0 at that point, so the same t = 1.
    Tetrahedron& outer = m_Probes->GetData().m_Tetrahedralization.m_Tetrahedra[1];
    outer.indices[3] = -1;
    // At the outside point p.n is n + 1, so c = (n - 1) - (n + 1) = -2, the constant term of the
    // cubic.
    outer.Element(2, 3) = n - 1.0f;
    hint = 1;
    t = 0.0f;
    m_Probes->FindTetrahedron(outside, hint, weights, t);
    EXPECT_NEAR(t, 1.0f, 1e-5f);
    EXPECT_NEAR(weights[0], 1.0f / 3, 1e-5f);

    // A point just inside the hull, reached through the outer cell, crosses back.
    hint = 1;
    m_Probes->FindTetrahedron(Vector3f(0.2f, 0.2f, 0.2f), hint, weights, t);
    EXPECT_EQ(hint, 0);
    hint = 57;
    m_Probes->FindTetrahedron(Vector3f(0.2f, 0.2f, 0.2f), hint, weights, t);
    EXPECT_EQ(hint, 0) << "a hint past the cells starts at the first";
}

TEST_F(LightProbesTest, MissingOrDamagedTetrahedralizationGivesNothing)
{
    Tetrahedron& inner = m_Probes->GetData().m_Tetrahedralization.m_Tetrahedra[0];
    inner.indices[2] = 99; // past the positions
    int hint = 0;
    float weights[4] = {1, 1, 1, 1};
    float t = 0.0f;
    SphericalHarmonicsL2 sh;
    // The point lies in cell 0, the one with the bad index, so the result has to be zero
    // coefficients and not a read past the positions.
    m_Probes->GetInterpolatedProbe(Vector3f(0.1f, 0.1f, 0.1f), hint, weights, t, sh, 1.0f);
    EXPECT_EQ(sh, SphericalHarmonicsL2());

    // Without cells there is nothing to search, and the hint and weights are reset as well.
    m_Probes->GetData().m_Tetrahedralization.m_Tetrahedra.clear();
    m_Probes->GetInterpolatedProbe(Vector3f(0.1f, 0.1f, 0.1f), hint, weights, t, sh, 1.0f);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(weights[0], 0.0f);
}

TEST_F(LightProbesTest, RealtimeSourceAddsItsL1ValuesWhenItMatchesTheProbes)
{
    float records[4 * 12] = {};
    records[12 + 0] = 1.0f; // probe 1, red constant
    records[12 + 2] = 0.5f; // probe 1, red y term
    // It claims three probes while the fixture has four.
    const LightProbeRealtimeSource wrong {records, 3};
    m_Probes->SetRealtimeSource(&wrong);
    SphericalHarmonicsL2 sh;
    m_Probes->GetProbeCoefficients(1, sh, 2.0f);
    EXPECT_EQ(sh.GetCoefficient(0, 0), 2.0f) << "a source of the wrong count is not attached";

    const LightProbeRealtimeSource right {records, 4};
    m_Probes->SetRealtimeSource(&right);
    m_Probes->GetProbeCoefficients(1, sh, 2.0f);
    // The scale of 2 applies to the real-time part and leaves the baked 2 as it is: 2 + 2 * 1 = 4.
    EXPECT_EQ(sh.GetCoefficient(0, 0), 2.0f + 2.0f * 1.0f);
    // One factor 2 is the scale passed in, the other belongs to the conversion of the linear
    // terms. The baked share of this coefficient is zero.
    EXPECT_EQ(sh.GetCoefficient(0, 1), 2.0f * 2.0f * 0.5f) << "y feeds coefficient 1";
    m_Probes->SetRealtimeSource(nullptr);
    m_Probes->GetProbeCoefficients(1, sh, 2.0f);
    EXPECT_EQ(sh.GetCoefficient(0, 0), 2.0f);
    m_Probes->GetProbeCoefficients(9, sh, 1.0f);
    EXPECT_EQ(sh, SphericalHarmonicsL2()) << "past the baked coefficients";
}

TEST_F(LightProbesTest, ProbeSetsAreFoundByHash)
{
    // The keys go in unsorted, with offsets 3, 1 and 2, so a lookup that depends on order has to
    // sort them itself. Later, 25 falls between two stored keys and must not match either.
    for (uint64_t key : {30u, 10u, 20u})
    {
        ProbeSetIndex set;
        set.m_Hash.u64[0] = key;
        set.m_Offset = int32_t(key / 10);
        m_Probes->GetData().m_ProbeSets.push_back(set);
    }
    Hash128 key;
    key.u64[0] = 20;
    EXPECT_EQ(m_Probes->FindProbeSetOffset(key), -1) << "the lookup is empty until built";
    m_Probes->BuildProbeSetLookup();
    EXPECT_EQ(m_Probes->FindProbeSetOffset(key), 2);
    key.u64[0] = 25;
    EXPECT_EQ(m_Probes->FindProbeSetOffset(key), -1);
}

TEST_F(LightProbesTest, StoredFormKeepsItsNamesAndRoundTrips)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, m_Probes, int32_t(sizeof(LightProbes)));
    m_Probes->RunTransfer(build);
    const std::string described = DescribeTree(tree);
    // The names and sizes belong to the stored format, so the spaces count too, as in "sh[ 5]". A
    // cell takes 80 bytes: 16 for the indices, 16 for the neighbours and 48 for the twelve floats
    // of its matrix.
    for (const char* expected : {"1 LightProbeData m_Data", "2 ProbeSetTetrahedralization m_Tetrahedralization",
             "5 Tetrahedron data 80", "6 Matrix3x4f matrix 48", "7 float e13 4", "5 Vector3f data 12 2097152",
             "4 float sh[ 5] 4", "4 float sh[15] 4", "2 map m_NonTetrahedralizedProbeSetIndexMap"})
        EXPECT_NE(described.find(expected), std::string::npos) << expected << "\n" << described;

    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer write(0);
    write.SetWriter(writer);
    m_Probes->RunTransfer(write);
    // The write is completed before the reader takes the blocks and the length, so both cover all
    // the data.
    write.Complete();
    LightProbes* copy = static_cast<LightProbes*>(
        Object::CreateByClassID(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(writer.GetFileLength()), writer.GetCacheSize());
    StreamReadTransfer read(0);
    read.SetReader(reader, 0, writer.GetFileLength());
    copy->RunTransfer(read);
    // The size is asserted because the next check indexes the second cell.
    ASSERT_EQ(copy->GetData().m_Tetrahedralization.m_Tetrahedra.size(), 2u);
    EXPECT_EQ(copy->GetData().m_Tetrahedralization.m_Tetrahedra[1].Element(2, 3),
        m_Probes->GetData().m_Tetrahedralization.m_Tetrahedra[1].Element(2, 3));
    EXPECT_EQ(copy->GetBakedCoefficients()[3].GetCoefficient(0, 0), 4.0f);
    EXPECT_EQ(copy->GetProbeCount(), 4u);
    DestroyObjectNow(copy);
}
