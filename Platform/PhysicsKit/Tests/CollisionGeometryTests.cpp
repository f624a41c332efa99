/*
 * Checks two round trips through the kit: a triangle mesh cooked into a byte stream and read back,
 * and rays queued on a batch whose answers land in the caller's array. ByteStream is both the sink
 * and the source for meshes, so a test can read cooked data or write a header by hand.
 */
#include "Platform/PhysicsKit/Tests/PhysicsKitFixture.h"

#include "Platform/PhysicsKit/PxBatchQuery.h"
#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"

#include <cstring>
#include <vector>

using namespace physx;
using physx_test::PhysicsKit;

namespace
{
// Writes append at the end and reads advance their own cursor, so a stream can be filled and then
// read from the start without a rewind.
struct ByteStream final : PxOutputStream, PxInputStream
{
    uint32_t write(const void* source, uint32_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        data.insert(data.end(), bytes, bytes + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        // A read past the end is cut to the bytes left and returns that shorter count, so a
        // truncated mesh shows up as a short read and not as an overrun.
        const uint32_t n = count < data.size() - at ? count : uint32_t(data.size() - at);
        std::memcpy(destination, data.data() + at, n);
        at += n;
        return n;
    }
    void word(uint32_t value) { write(&value, sizeof(value)); }
    std::vector<uint8_t> data;
    size_t at = 0;
};

// The remap has one entry per kept triangle, giving its index in the mesh that went into cooking.
std::vector<uint32_t> Remap(const PxTriangleMesh& mesh)
{
    return std::vector<uint32_t>(mesh.getTrianglesRemap(), mesh.getTrianglesRemap() + mesh.getNbTriangles());
}
} // namespace

TEST_F(PhysicsKit, CookingDropsDegenerateTrianglesAndRemembersEachKeptOnesSource)
{
    PxCooking* cooking = PxCreateCooking(kPxKitVersion, *foundation, PxCookingParams());
    ASSERT_NE(cooking, nullptr);
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Triangles 0 (0 1 1) and 2 (2 2 2) repeat a corner and have no area. Triangles 1 and 3 are
    // kept, so the remap is 1, 3.
    const uint16_t triangles[] = {0, 1, 1, 0, 2, 1, 2, 2, 2, 1, 0, 2};
    PxTriangleMeshDesc desc;
    // The fields are count, stride in bytes and data: three floats make 12 bytes, and three 16-bit
    // indices make 6.
    desc.points = {3, 12, points};
    desc.triangles = {4, 6, triangles};
    desc.flags = kPxMesh16BitIndices;
    ByteStream cooked;
    ASSERT_TRUE(cooking->cookTriangleMesh(desc, cooked));
    cooking->release();
    PxTriangleMesh* mesh = physics->createTriangleMesh(cooked);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangles(), (std::vector<uint16_t> {0, 2, 1, 1, 0, 2}));
    EXPECT_EQ(Remap(*mesh), (std::vector<uint32_t> {1, 3}));
    mesh->release();

    // The first form had no remap: its triangles are their own sources. Other versions are refused.
    for (uint32_t version : {1u, 3u})
    {
        ByteStream old;
        // The header is the magic, the version, 3 points and 1 triangle. Both versions get the
        // same bytes after it, so only the version number can decide between them.
        for (uint32_t w : {kPxTriangleMeshMagic, version, 3u, 1u})
            old.word(w);
        old.write(points, sizeof(points));
        // Skipping three indices writes triangle 1 (0 2 1), a valid one.
        old.write(triangles + 3, 6);
        PxTriangleMesh* read = physics->createTriangleMesh(old);
        EXPECT_EQ(read != nullptr, version == 1) << version;
        if (read != nullptr)
        {
            EXPECT_EQ(Remap(*read), (std::vector<uint32_t> {0}));
            read->release();
        }
    }
}

TEST_F(PhysicsKit, BatchRaysFillTheCallersResultsThroughTheShaderUpToTheirRoom)
{
    PxRigidStatic* ground = physics->createRigidStatic(PxTransform());
    PxShape* shape = physics->createShape();
    shape->setGeometry(PxGeometryHolder::box(PxVec3(5.0f, 1.0f, 5.0f)));
    PxFilterData words;
    words.word0 = 7;
    shape->setQueryFilterData(words);
    ground->attachShape(*shape);
    scene->addActor(*ground);

    PxRaycastQueryResult results[2];
    PxBatchQueryDesc desc;
    desc.userRaycastResultBuffer = results;
    // There is room for one result per execute although the array holds two, so the second ray
    // queued below has nowhere to write.
    desc.maxRaycastsPerExecute = 1;
    desc.preFilterShader = [](const PxFilterData& query, const PxFilterData& candidate)
    { return query.word0 == candidate.word0 ? kPxQueryHitBlock : kPxQueryHitNone; };
    PxBatchQuery* batch = scene->createBatchQuery(desc);
    PxQueryFilterData query;
    query.data.word0 = 7;
    batch->raycast(PxVec3(0.0f, 10.0f, 0.0f), PxVec3(0.0f, -1.0f, 0.0f), 20.0f, query);
    batch->raycast(PxVec3(1.0f, 10.0f, 0.0f), PxVec3(0.0f, -1.0f, 0.0f), 20.0f, query);
    results[1].hasBlock = true;
    batch->execute();
    ASSERT_TRUE(results[0].hasBlock);
    EXPECT_EQ(results[0].block.shape, shape);
    // The half height is 1, so the ray starting at 10 meets the top face after 9.
    EXPECT_FLOAT_EQ(results[0].block.distance, 9.0f);
    EXPECT_TRUE(results[1].hasBlock) << "past the room: left as it was";
    EXPECT_EQ(batch->getNbQueued(), 0u);

    // Executing emptied the queue, so this ray writes to results[0] again. That slot still holds
    // the earlier hit, and reading false proves that a miss overwrites it.
    query.data.word0 = 3;
    batch->raycast(PxVec3(0.0f, 10.0f, 0.0f), PxVec3(0.0f, -1.0f, 0.0f), 20.0f, query);
    batch->execute();
    EXPECT_FALSE(results[0].hasBlock) << "the shader refused the box";
    batch->release();
    physics->releaseShape(shape);
    ground->release();
}
