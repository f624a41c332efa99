/*
 * Checks the way from a mesh's vertices and indices to a kit collision mesh, and the storing and
 * reloading of cooked data. Most tests build a MeshFixture, take a view of it with Source and hand
 * that to CookTriangles, which cooks into a MemoryStream and has the SDK create a mesh from the
 * same stream. The last test goes through the physics module with engine meshes instead. The
 * fixture releases the meshes its own helpers made, while those created by the module are released
 * by the test.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/Cooking/CollisionMeshData.h"
#include "Runtime/Physics3D/Cooking/MemoryStream.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using SubMeshIndices = CollisionMeshSource::SubMeshIndices;

// A mesh view over arrays the test keeps.
struct MeshFixture
{
    std::vector<Vector3f> positions;
    std::vector<std::vector<uint16_t>> indices;
    std::vector<int32_t> topologies;
    std::vector<SubMeshIndices> subMeshes;

    // The view only points into this fixture's vectors, so the fixture must outlive it and stay
    // unchanged while it is in use. Another call rebuilds subMeshes and can leave an earlier view
    // pointing at freed memory.
    CollisionMeshSource Source()
    {
        subMeshes.clear();
        for (size_t i = 0; i < indices.size(); ++i)
            subMeshes.push_back({indices[i].data(), uint32_t(indices[i].size()), topologies[i]});
        CollisionMeshSource source;
        source.positions = positions.data();
        source.vertexCount = uint32_t(positions.size());
        source.subMeshes = subMeshes.data();
        source.subMeshCount = uint32_t(subMeshes.size());
        source.name = "Rock";
        return source;
    }
};

// Two triangles, 0-1-2 and 2-1-3, share the edge between vertices 1 and 2. The topology is stored
// unchecked, so a test can also ask for one that cooking refuses.
MeshFixture Quad(int32_t topology = 0)
{
    MeshFixture mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.indices = {{0, 1, 2, 2, 1, 3}};
    mesh.topologies = {topology};
    return mesh;
}

std::vector<uint16_t> Triangles(const physx::PxCollisionMesh& mesh)
{
    return mesh.getTriangles();
}

class CookingTest : public Physics3DTest
{
protected:
    // The kit mesh cooked from the view, released when the test ends.
    physx::PxTriangleMesh* CookTriangles(
        const CollisionMeshSource& source, int flags = 0, const Matrix4x4f& transform = Matrix4x4f::identity)
    {
        // The stream starts without memory and grows as the cooker writes. Reading has its own
        // position, so the SDK can read from the first byte with no rewind in between.
        MemoryStream stream(nullptr, 0);
        // A refused mesh gives null before the SDK is asked for anything, so the refusal tests see
        // only the messages of the extraction and cooking.
        if (!CookCollisionMesh(source, false, transform, flags, stream))
            return nullptr;
        physx::PxTriangleMesh* mesh = GetPhysicsSDK()->createTriangleMesh(stream);
        if (mesh != nullptr)
            m_Meshes.push_back(mesh);
        return mesh;
    }
    void TearDown() override
    {
        // The kit meshes go first, while the SDK that made them is still up, and the base
        // tear-down comes last.
        for (physx::PxCollisionMesh* mesh : m_Meshes)
            mesh->release();
        for (Mesh* mesh : m_EngineMeshes)
            DestroyObjectNow(mesh);
        Physics3DTest::TearDown();
    }
    Mesh& MakeMesh(const MeshFixture& fixture)
    {
        auto* mesh
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetName("Rock");
        mesh->SetVertices(fixture.positions.data(), uint32_t(fixture.positions.size()));
        // Only submesh 0 is filled, from the fixture's first index list; Quad makes exactly one.
        mesh->SetIndices(fixture.indices[0].data(), uint32_t(fixture.indices[0].size()), 0, fixture.topologies[0],
            Mesh::kIndices16Bit);
        m_EngineMeshes.push_back(mesh);
        return *mesh;
    }
    std::vector<physx::PxCollisionMesh*> m_Meshes;
    std::vector<Mesh*> m_EngineMeshes;
};
} // namespace

TEST_F(CookingTest, DuplicatePositionsWeldAndStripsBecomeTriangleLists)
{
    MeshFixture mesh = Quad();
    mesh.positions.push_back({1, 0, 0}); // vertex 4 repeats vertex 1
    // Once vertex 4 is welded into vertex 1, its index has to become 1 too. That gives back the
    // plain quad's list and leaves 4 of the 5 vertices.
    mesh.indices[0] = {0, 4, 2, 2, 4, 3};
    physx::PxTriangleMesh* cooked = CookTriangles(mesh.Source());
    ASSERT_NE(cooked, nullptr);
    EXPECT_EQ(cooked->getNbVertices(), 4u);
    EXPECT_EQ(Triangles(*cooked), (std::vector<uint16_t> {0, 1, 2, 2, 1, 3}));

    MeshFixture strip = Quad(1);
    strip.positions.push_back({2, 0, 0});
    // Five strip indices make 5 - 2 = 3 triangles: 0-1-2, then 1-2-3 turned into 2-1-3, then
    // 2-3-4. Without the turn, every second triangle would face the other way.
    strip.indices[0] = {0, 1, 2, 3, 4};
    CollisionMeshData data;
    ASSERT_TRUE(ExtractCollisionMeshData(strip.Source(), data.vertices, data.indices, data.remap));
    EXPECT_EQ(std::vector<uint16_t>(data.indices.begin(), data.indices.end()),
        (std::vector<uint16_t> {0, 1, 2, 2, 1, 3, 2, 3, 4}))
        << "three triangles, the middle one flipped";
}

TEST_F(CookingTest, OnlyTheFirstNonFiniteVertexIsReportedAndTheMeshStillCooks)
{
    MeshFixture mesh = Quad();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Vertices 3 and 7 are the non-finite ones, and no triangle below uses them. The message must
    // name 3, and the count of one shows that 7 is passed over.
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0},
        {0, std::numeric_limits<float>::infinity(), 0}};
    mesh.indices[0] = {0, 1, 2, 1, 4, 2, 5, 6, 4};
    EXPECT_NE(CookTriangles(mesh.Source()), nullptr);
    EXPECT_EQ(CountLogged("non-finite value"), 1);
    EXPECT_TRUE(Logged("Collision mesh vertex at index 3 contains a non-finite value (nan, 0.000000, 0.000000). This "
                       "might cause a crash. , Mesh asset path \"\" Mesh name \"Rock\""));
}

TEST_F(CookingTest, ExtractionRefusesWhatTheKitCannotCook)
{
    struct Case
    {
        const char* name;
        int32_t topology;
        std::vector<uint16_t> indices;
        bool accessible;
        const char* logged; // null: refused silently
    };
    const std::vector<Case> cases = {
        {"quads", 2, {0, 1, 3, 2}, true,
            "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either "
            "\"TriangleStrip\" or \"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's "
            "Import Settings. , Mesh asset path \"\" Mesh name \"Rock\""},
        {"lines", 3, {0, 1}, true,
            "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either "
            "\"TriangleStrip\" or \"Triangles\". , Mesh asset path"},
        {"topology 9", 9, {0, 1}, true, "unsupported primitive type \"Unknown type\""},
        {"no indices", 0, {}, true, "Failed getting triangles. Submesh 0 has no indices. , Mesh asset path"},
        {"past the vertices", 0, {0, 1, 4}, true, "Submesh 0 refers to vertex 4 of 4."},
        {"not readable", 0, {0, 1, 2}, false,
            "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. , Mesh asset "
            "path \"\" Mesh name \"Rock\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case must log exactly one error, so the entries of the case before are dropped
        // first.
        Entries().clear();
        MeshFixture mesh = Quad(c.topology);
        // The four vertices stay as they are, so 3 is the highest valid index and the 4 in one of
        // the cases is the first value past the end.
        mesh.indices[0] = c.indices;
        CollisionMeshSource source = mesh.Source();
        // Source does not set this member, so the case puts its value into the finished view.
        source.accessible = c.accessible;
        EXPECT_EQ(CookTriangles(source), nullptr);
        ASSERT_EQ(Entries().size(), 1u);
        EXPECT_NE(Entries()[0].message.find(c.logged), std::string::npos) << Entries()[0].message;
        EXPECT_TRUE(Entries()[0].error);
    }
    Entries().clear();
    MeshFixture empty = Quad();
    empty.positions.clear();
    EXPECT_EQ(CookTriangles(empty.Source()), nullptr);
    EXPECT_TRUE(Entries().empty()) << "no vertices: refused without a message";
    EXPECT_FALSE(Quad(2).indices.empty());
}

TEST_F(CookingTest, FlagsFlipTheTrianglesAndApplyTheMatrixWithoutItsTranslation)
{
    MeshFixture mesh = Quad();
    Matrix4x4f scaleAndMove = Matrix4x4f::identity;
    // Element 0 doubles x and element 12 would move it by 100. With flags 4, vertex 1 goes from x
    // = 1 to 2 and not to 102, because the translation is left out.
    scaleAndMove.m_Data[0] = 2.0f;
    scaleAndMove.m_Data[12] = 100.0f;
    const physx::PxTriangleMesh* plain = CookTriangles(mesh.Source(), 0, scaleAndMove);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getVertices()[1].x, 1.0f) << "flags 0 leave the vertices as they are";
    const physx::PxTriangleMesh* flipped = CookTriangles(mesh.Source(), 4, scaleAndMove);
    ASSERT_NE(flipped, nullptr);
    // Flipping swaps the last two corners of each triangle: 0-1-2 becomes 0-2-1, and 2-1-3 becomes
    // 2-3-1.
    EXPECT_EQ(Triangles(*flipped), (std::vector<uint16_t> {0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(flipped->getVertices()[1].x, 2.0f);
    EXPECT_EQ(flipped->getVertices()[3].x, 2.0f);
}

TEST(MemoryStream, GrowsInStepsAndReadsOnlyWhatWasWritten)
{
    MemoryStream stream(nullptr, 8);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    stream.write(bytes, 4);
    EXPECT_EQ(stream.GetCapacity(), 8u);
    stream.write(bytes, 4); // exactly the room left still grows
    EXPECT_EQ(stream.GetCapacity(), 8u + MemoryStream::kGrowth);
    // This write needs more than the room left, and the capacity then rises by twice its size,
    // 10000, and not by the usual step. The content is now 4 + 4 + 5000 = 5008 bytes.
    std::vector<uint8_t> large(5000, 9);
    stream.write(large.data(), uint32_t(large.size()));
    EXPECT_EQ(stream.GetCapacity(), 8u + MemoryStream::kGrowth + 10000u);
    EXPECT_EQ(stream.GetSize(), 5008u);

    std::vector<uint8_t> read(20000, 0);
    // Six bytes cross the seam between the first two writes and read 1, 2, 3, 4, 1, 2, so the last
    // one is 2.
    EXPECT_EQ(stream.read(read.data(), 6), 6u);
    EXPECT_EQ(read[5], 2);
    // The fault this guards against: reads bounded by the capacity handed out bytes never written.
    EXPECT_EQ(stream.read(read.data(), uint32_t(read.size())), 5002u);
    // The read above took the remaining 5008 - 6 = 5002 bytes, so nothing is left, and the stream
    // answers with 0.
    EXPECT_EQ(stream.read(read.data(), 1), 0u);

    uint8_t outside[3] = {7, 8, 9};
    // A stream can also read memory the caller owns. Its size is then the limit, so a request for
    // 10 bytes gives 3.
    MemoryStream over(outside, 3);
    EXPECT_EQ(over.read(read.data(), 10), 3u);
    EXPECT_EQ(read[2], 9);
}

TEST_F(CookingTest, TheModuleCooksMeshesForUseAndForStorage)
{
    IPhysics& physics = *GetIPhysics();
    Mesh& mesh = MakeMesh(Quad());
    void* triangles = physics.CreateCollisionMesh(mesh, false, Matrix4x4f::identity, 0);
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(static_cast<physx::PxTriangleMesh*>(triangles)->getNbTriangles(), 2u);
    // The module hands out both kinds of mesh as void pointers, so the caller has to remember
    // which kind it asked for and use the matching release.
    physics.ReleaseTriangleMesh(triangles);
    void* convex = physics.CreateCollisionMesh(mesh, true, Matrix4x4f::identity, 0);
    ASSERT_NE(convex, nullptr);
    EXPECT_EQ(static_cast<physx::PxConvexMesh*>(convex)->getNbVertices(), 4u);
    physics.ReleaseConvexMesh(convex);

    physx::PxCooking& cooking = *GetPhysicsCooking();
    const int platform = cooking.getParams().targetPlatform;
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    // The target only has to differ from the current one, so that a parameter left changed after
    // cooking would show.
    ASSERT_TRUE(physics.CookCollisionMeshData(mesh, false, platform + 3, stored));
    EXPECT_EQ(cooking.getParams().targetPlatform, platform) << "the parameters are restored";
    void* loaded = physics.CreateMeshFromStream(false, stored.data(), stored.size());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Triangles(*static_cast<physx::PxTriangleMesh*>(loaded)), (std::vector<uint16_t> {0, 1, 2, 2, 1, 3}));
    physics.ReleaseKitObject(loaded);
    // The size passed in bounds the reading, so even one missing byte must give null and not a
    // partly read mesh.
    EXPECT_EQ(physics.CreateMeshFromStream(false, stored.data(), stored.size() - 1), nullptr) << "cut short";
    EXPECT_EQ(physics.CreateMeshFromStream(true, stored.data(), stored.size()), nullptr) << "not a convex mesh";

    Mesh& quads = MakeMesh(Quad(2));
    // The array still holds the good data from the cook above, so finding it empty shows that a
    // failed cook clears its output.
    EXPECT_FALSE(physics.CookCollisionMeshData(quads, false, platform + 3, stored));
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(cooking.getParams().targetPlatform, platform) << "restored after a failure too";
}
