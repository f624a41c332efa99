/*
 * Checks how reflection probes are chosen, ordered and blended for a renderer's box. ProbeField
 * owns the records and hands their addresses to its manager; BlendReflectionData then returns
 * slots and a blend weight, which the tests compare with overlap volumes worked out by hand.
 * Records are filled through Set before Register, and the order of registering gives the index by
 * which a test can ask for one probe.
 */
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The extent is half the size along each axis, whereas ProbeField::Set takes the full size: extent
// {1, 1, 1} here spans as much as size {2, 2, 2} there.
AABB MakeReflectionBox(Vector3f center, Vector3f extent)
{
    AABB box;
    box.m_Center = center;
    box.m_Extent = extent;
    return box;
}

// A manager over probe records standing at their `position`, one per box.
struct ProbeField
{
    ReflectionProbes manager;
    std::vector<ReflectionProbeRecord> records;

    // The vector gets its final length here, because the manager is given pointers into it and
    // growing it after Register could move the records.
    explicit ProbeField(size_t count) : records(count) { }
    ReflectionProbeRecord& Set(size_t i, Vector3f center, Vector3f size, int importance = 1)
    {
        records[i].position = center;
        records[i].boxSize = size;
        records[i].importance = importance;
        return records[i];
    }
    void Register()
    {
        for (ReflectionProbeRecord& record : records)
            manager.AddProbe(&record);
    }
};
} // namespace

TEST(ReflectionProbesTest, WithoutProbesEveryRendererGetsTheDefaultReflection)
{
    ReflectionProbes manager;
    // Index -1 names no particular probe, so the choice is left to the manager.
    const ReflectionData data =
        manager.BlendReflectionData(MakeReflectionBox({0, 0, 0}, {1, 1, 1}), -1, 0, kReflectionProbesBlend);
    EXPECT_EQ(data.blend, 0.0f);
    for (const ReflectionProbeSlot& slot : data.slots)
    {
        EXPECT_TRUE(std::isinf(slot.boxExtent.x) && std::isinf(slot.boxExtent.y) && std::isinf(slot.boxExtent.z));
        EXPECT_EQ(slot.boxCenter, Vector3f(0, 0, 0));
        EXPECT_EQ(slot.boxProjection, 0.0f);
    }
}

TEST(ReflectionProbesTest, OverlapsAndImportanceDecideTheSlotsAndTheBlend)
{
    // The renderer's box spans x 0..4, y 0..1, z 0..2 (volume 8) in every case.
    const AABB query = MakeReflectionBox({2, 0.5f, 1}, {2, 0.5f, 1});
    struct Case
    {
        const char* name;
        Vector3f centerA, sizeA;
        int importanceA;
        Vector3f centerB, sizeB;
        int importanceB;
        int usage;
        size_t firstSlot; // which probe fills slot 0
        float blend;
    };
    // A overlaps 2 (x 0..2, z 0..1), B overlaps 6 (x 0..4, z 0..1.5); neither lies inside the other.
    const Vector3f aCenter(-1, 0.5f, 0.5f), aSize(6, 1, 1), bCenter(2, 0.5f, 0.25f), bSize(8, 1, 2.5f);
    // H covers half of the renderer; F contains the renderer and H.
    const Vector3f hCenter(1, 0.5f, 1), hSize(2, 1, 2), fCenter(2, 0.5f, 1), fSize(10, 10, 10);
    // The probe at 50 is far outside the renderer's box, so the cases using it come down to H
    // alone.
    const Vector3f far(50, 50, 50), unit(1, 1, 1);
    // At equal importance the larger overlap goes first and its share is the blend: B gives 6 / 8
    // = 0.75. With importance 2, A goes first despite its 2 / 8. If the second probe lies inside
    // the first, the first gets what the inner one leaves: H overlaps 4, so F has 1 - 4 / 8 = 0.5.
    // A lone H keeps 1 unless the usage blends with the sky, which gives it 4 / 8.
    const Case cases[] = {
        {"equal importance, apart", aCenter, aSize, 1, bCenter, bSize, 1, kReflectionProbesBlend, 1, 6.0f / 8.0f},
        {"higher importance first", aCenter, aSize, 2, bCenter, bSize, 1, kReflectionProbesBlend, 0, 2.0f / 8.0f},
        {"second inside first", hCenter, hSize, 1, fCenter, fSize, 1, kReflectionProbesBlend, 1, 1.0f - 4.0f / 8.0f},
        {"one probe, blend with sky", hCenter, hSize, 1, far, unit, 1, kReflectionProbesBlendWithSkybox, 0, 0.5f},
        {"one probe, blend probes", hCenter, hSize, 1, far, unit, 1, kReflectionProbesBlend, 0, 1.0f},
        {"one probe, simple", hCenter, hSize, 1, far, unit, 1, kReflectionProbesSimple, 0, 1.0f},
    };
    for (const Case& c : cases)
    {
        ProbeField field(2);
        field.Set(0, c.centerA, c.sizeA, c.importanceA);
        field.Set(1, c.centerB, c.sizeB, c.importanceB);
        field.Register();
        const ReflectionData data = field.manager.BlendReflectionData(query, -1, 0, c.usage);
        const ReflectionProbeRecord& first = field.records[c.firstSlot];
        EXPECT_EQ(data.slots[0].boxCenter, first.position) << c.name;
        EXPECT_NEAR(data.blend, c.blend, 1e-5f) << c.name;
    }
}

TEST(ReflectionProbesTest, GivenProbesStandAloneAndBoxProjectionGrowsTheSlot)
{
    ProbeField field(2);
    field.Set(0, {0, 0, 0}, {2, 2, 2}).boxProjection = true;
    field.Set(1, {10, 0, 0}, {2, 2, 2});
    field.Register();
    const AABB query = MakeReflectionBox({1, 0, 0}, {1, 1, 1});

    // Index 1 asks for the second probe by itself: its box spans x 9..11 and misses the renderer's
    // 0..2, yet it gets full weight.
    const ReflectionData given = field.manager.BlendReflectionData(query, 1, 0, kReflectionProbesBlend);
    EXPECT_EQ(given.blend, 1.0f);
    EXPECT_EQ(given.slots[0].boxCenter, Vector3f(10, 0, 0));
    EXPECT_TRUE(std::isinf(given.slots[1].boxExtent.x)) << "the second slot keeps the default";

    const ReflectionData projected = field.manager.BlendReflectionData(query, -1, 0, kReflectionProbesBlend);
    // The probe spans x -1..1 and the renderer 0..2, so the joined box is -1..2: centre 0.5,
    // extent 1.5.
    EXPECT_EQ(projected.slots[0].boxCenter, Vector3f(0.5f, 0, 0));
    EXPECT_EQ(projected.slots[0].boxExtent, Vector3f(1.5f, 1, 1)) << "the union of the probe's and the renderer's box";

    field.manager.RemoveProbe(&field.records[0]);
    field.manager.RemoveProbe(&field.records[1]);
    EXPECT_EQ(field.manager.BlendReflectionData(query, 0, 0, kReflectionProbesBlend).blend, 0.0f)
        << "a stale index after removal gives the default";
}

TEST(ReflectionProbesTest, ProbeTexturesFollowTheMode)
{
    ReflectionProbeRecord probe;
    for (int mode : {0, 2})
    {
        probe.mode = mode;
        EXPECT_EQ(GetReflectionProbeTextureID(probe), 0) << mode;
    }
    probe.mode = 7;
    // Capturing starts after the loop, so the count covers mode 7 alone.
    LogMessageCapture messages;
    EXPECT_EQ(GetReflectionProbeTextureID(probe), 0);
    EXPECT_EQ(messages.Count("Unknown probe mode: 7"), 1);
}
