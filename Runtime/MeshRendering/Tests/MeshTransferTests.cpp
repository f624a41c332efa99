/*
 * Checks how a Mesh and its parts stream: the type tree they declare, the bytes they write, and
 * what comes back when those bytes are read. The helpers drive one path in both directions: a mesh
 * runs its transfer into a block writer, the blocks are flattened to a byte vector, and a reader
 * feeds that vector to another mesh. Small stand-alone structs write layouts that Mesh and
 * VertexData must still accept, such as separate vertex arrays or vertex blocks with fewer channel
 * records. Many expected sizes and offsets are summed by hand from the field order, so a change to
 * a transferred field means redoing those sums. The last test prints streams and values for a
 * reader outside the program.
 */
#include "Runtime/MeshRendering/Compression/CompressedMesh.h"
#include "Runtime/MeshRendering/Tests/MeshTestSupport.h"
#include "Runtime/MeshRendering/VertexDataTransfer.h"
#include "Runtime/Serialization/Tests/BigEndianSerializedFile.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <map>
#include <string>

namespace
{
// The tree comes from the mesh's own transfer code, run with a transfer that records nodes instead
// of moving data. It therefore describes the same fields, in the same order, that WriteMesh
// streams.
TypeTree BuildMeshTree(Mesh& mesh)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &mesh, int32_t(sizeof(Mesh)));
    mesh.RunTransfer(build);
    return tree;
}

// "path/to/node" -> node index, for the first node of each path.
std::map<std::string, size_t> NodesByPath(const TypeTree& tree)
{
    std::map<std::string, size_t> out;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        // The walk goes from the node up to the root, so each name is put in front of what is
        // already there: "x", then "m_Center/x", and so on until "Base/" leads.
        std::string path;
        for (TypeTreeIterator node(&tree, i); !node.IsNull(); node = node.Parent())
            path = std::string(node.Name()) + (path.empty() ? "" : "/" + path);
        // emplace leaves an existing entry alone, which is what makes the first node win when
        // siblings share a name.
        out.emplace(path, i);
    }
    return out;
}

// Returns the stream as one contiguous vector, which lets tests measure it, patch single bytes and
// search in it. The flags must match those given to ReadMesh, as in the clone case, where both
// sides pass the same one.
std::vector<uint8_t> WriteMesh(Mesh& mesh, TransferFlags flags = 0)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer write(flags);
    write.SetWriter(writer);
    mesh.RunTransfer(write);
    // The transfer is completed before the length is asked for, because that length sizes the
    // buffer and bounds the copy.
    write.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// Kind picks the reader, for instance the plain or the byte-swapping stream reader. The image is
// declared before the reader, so it is destroyed after it and the blocks stay valid for the whole
// read.
template<class Kind> void ReadMesh(Mesh& mesh, const std::vector<uint8_t>& bytes, TransferFlags flags = 0)
{
    BlockImage image(bytes, 16);
    Kind read(flags);
    read.SetReader(image.Reader(), 0, bytes.size());
    mesh.RunTransfer(read);
    read.End();
}

class MeshTransferTest : public MeshTest
{
protected:
    // A quad with colours, two uv sets, skin, a bind pose, a blend shape and two submeshes.
    Mesh& MakeQuad()
    {
        Mesh& mesh = MakeMesh();
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0.5f}};
        const ColorRGBA32 colors[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh.SetVertices(positions, 4);
        mesh.SetColors32(colors, 4);
        mesh.SetUV(0, uvs, 4);
        mesh.SetUV(1, uvs, 4);
        mesh.SetSubMeshCount(2, false);
        const uint32_t first[3] = {0, 1, 2};
        const uint32_t second[3] = {0, 2, 3};
        // Each submesh gets three 16-bit indices, so the first fills bytes 0 to 5 and the second
        // starts at byte 6. The round-trip test relies on that offset.
        EXPECT_TRUE(mesh.SetTriangles(first, 3, 0));
        EXPECT_TRUE(mesh.SetTriangles(second, 3, 1));
        BoneInfluence skin[4];
        for (BoneInfluence& influence : skin)
        {
            influence.weight[0] = 0.75f;
            influence.weight[1] = 0.25f;
            influence.boneIndex[1] = 1;
        }
        mesh.SetSkin(skin, 4);
        // One delta, one shape, one channel and one weight stream as 96 bytes: 4 + 40 for the
        // vertex, 4 + 12 for the shape, 4 + 24 for the channel and 4 + 4 for the weight. The
        // damage test uses this sum to find a byte, so changing the name or the counts moves that
        // offset.
        BlendShapeData shapes;
        BlendShapeVertex delta;
        delta.vertex = Vector3f(0, 0, 1);
        delta.index = 2;
        shapes.vertices.push_back(delta);
        shapes.shapes.push_back({0, 1, true, false});
        shapes.channels.resize_initialized(1);
        shapes.channels[0].name.assign("Smile", kMemString);
        shapes.channels[0].frameCount = 1;
        shapes.fullWeights.push_back(100.0f);
        mesh.SetBlendShapes(shapes);
        return mesh;
    }
    // Compares raw bytes, so it suits only copies that are meant to be exact, not meshes decoded
    // from the compressed form. Topology and blend shapes are not compared. A failed ASSERT leaves
    // this helper but not the calling test.
    static void ExpectSameGeometry(const Mesh& a, const Mesh& b)
    {
        const SharedMeshData& x = a.GetSharedMeshData();
        const SharedMeshData& y = b.GetSharedMeshData();
        ASSERT_EQ(x.m_SubMeshes.size(), y.m_SubMeshes.size());
        for (size_t i = 0; i < x.m_SubMeshes.size(); ++i)
        {
            EXPECT_EQ(x.m_SubMeshes[i].firstByte, y.m_SubMeshes[i].firstByte);
            EXPECT_EQ(x.m_SubMeshes[i].indexCount, y.m_SubMeshes[i].indexCount);
            EXPECT_EQ(x.m_SubMeshes[i].localAABB.m_Extent, y.m_SubMeshes[i].localAABB.m_Extent);
        }
        EXPECT_EQ(std::vector<uint8_t>(x.m_IndexBuffer.begin(), x.m_IndexBuffer.end()),
            std::vector<uint8_t>(y.m_IndexBuffer.begin(), y.m_IndexBuffer.end()));
        ASSERT_EQ(x.m_Skin.size(), y.m_Skin.size());
        // The guard keeps memcmp away from the data pointer of an empty array, which may be null;
        // memcmp requires valid pointers even for a length of 0.
        if (!x.m_Skin.empty())
        {
            EXPECT_EQ(std::memcmp(x.m_Skin.data(), y.m_Skin.data(), x.m_Skin.size() * sizeof(BoneInfluence)), 0);
        }
        EXPECT_EQ(x.m_VertexData.GetChannelMask(), y.m_VertexData.GetChannelMask());
        // This has to be an ASSERT, since the memcmp below reads x's size from both buffers and
        // would run past a shorter one.
        ASSERT_EQ(x.m_VertexData.GetDataSize(), y.m_VertexData.GetDataSize());
        EXPECT_EQ(std::memcmp(x.m_VertexData.GetData(), y.m_VertexData.GetData(), x.m_VertexData.GetDataSize()), 0);
        EXPECT_EQ(a.GetLocalAABB().m_Center, b.GetLocalAABB().m_Center);
        EXPECT_EQ(a.GetLocalAABB().m_Extent, b.GetLocalAABB().m_Extent);
    }
};

TEST_F(MeshTransferTest, TheTypeTreeHas223NodesWithTheirFlagsWhetherCompressedOrNot)
{
    Mesh& mesh = MakeQuad();
    const TypeTree raw = BuildMeshTree(mesh);
    // The count covers the whole tree, so adding or removing a field in any struct that Mesh
    // transfers changes it, even if none of the paths below are touched.
    EXPECT_EQ(raw.Nodes().size(), 223u);
    mesh.SetMeshCompression(2);
    // Compression may change which arrays are filled but not which fields are declared. Otherwise
    // one stored layout could not describe both kinds of mesh.
    EXPECT_EQ(DescribeTree(BuildMeshTree(mesh)), DescribeTree(raw)) << "the same tree compressed";

    const std::map<std::string, size_t> nodes = NodesByPath(raw);
    // A byteSize of -1 is expected where the size depends on the data, as for arrays and the
    // structs that contain them. Fixed sizes are the sum of the fields without trailing padding:
    // MeshBlendShape is 10 here, two 4-byte counts and two bools, although each one takes 12 bytes
    // in the stream.
    struct Case
    {
        const char* path;
        const char* type;
        uint32_t meta;
        int32_t byteSize;
        int version;
    };
    const Case cases[] = {
        {"Base", "Mesh", 0x8000, -1, 8},
        {"Base/m_Name/Array", "Array", 0x4001, -1, 1},
        {"Base/m_SubMeshes/Array/data", "SubMesh", 0x1, 44, 2},
        {"Base/m_SubMeshes/Array/data/localAABB/m_Center", "Vector3f", 0x200001, 12, 1},
        {"Base/m_SubMeshes/Array/data/localAABB/m_Center/x", "float", 0x200001, 4, 1},
        {"Base/m_Shapes", "BlendShapeData", 0x8001, -1, 1},
        {"Base/m_Shapes/vertices", "vector", 0x1, -1, 1},
        {"Base/m_Shapes/vertices/Array/data/vertex/y", "float", 0x200001, 4, 1},
        {"Base/m_Shapes/shapes", "vector", 0x8001, -1, 1},
        {"Base/m_Shapes/shapes/Array/data", "MeshBlendShape", 0x8001, 10, 1},
        {"Base/m_Shapes/shapes/Array/data/hasTangents", "bool", 0x4001, 1, 1},
        {"Base/m_Shapes/channels/Array/data/name", "string", 0x8001, -1, 1},
        {"Base/m_BindPose/Array/data", "Matrix4x4f", 0x1, 64, 1},
        {"Base/m_BindPose/Array/data/e23", "float", 0x1, 4, 1},
        {"Base/m_KeepIndices", "bool", 0x4001, 1, 1},
        {"Base/m_IndexBuffer", "vector", 0x8001, -1, 1},
        {"Base/m_IndexBuffer/Array", "Array", 0x4001, -1, 1},
        {"Base/m_Skin/Array/data", "BoneInfluence", 0x1, 32, 1},
        {"Base/m_Skin/Array/data/boneIndex[3]", "int", 0x1, 4, 1},
        {"Base/m_VertexData", "VertexData", 0xC001, -1, 1},
        {"Base/m_VertexData/m_Channels/Array/data", "ChannelInfo", 0x1, 4, 1},
        {"Base/m_VertexData/m_DataSize", "TypelessData", 0x4001, -1, 1},
        {"Base/m_CompressedMesh", "CompressedMesh", 0x8001, -1, 1},
        {"Base/m_CompressedMesh/m_Vertices", "PackedBitVector", 0x8001, -1, 1},
        {"Base/m_CompressedMesh/m_Vertices/m_Data/Array", "Array", 0x4001, -1, 1},
        {"Base/m_CompressedMesh/m_Vertices/m_BitSize", "UInt8", 0x4001, 1, 1},
        {"Base/m_CompressedMesh/m_UVInfo", "unsigned int", 0x1, 4, 1},
        {"Base/m_LocalAABB", "AABB", 0x1, 24, 1},
        {"Base/m_BakedTriangleCollisionMesh", "vector", 0x8001, -1, 1},
    };
    for (const Case& c : cases)
    {
        const auto found = nodes.find(c.path);
        // Stops before found is dereferenced, since a missing path yields the end iterator.
        ASSERT_NE(found, nodes.end()) << c.path;
        const TypeTreeIterator at(&raw, found->second);
        const TypeTreeNode& node = at.Node();
        EXPECT_STREQ(at.Type(), c.type) << c.path;
        EXPECT_EQ(node.m_MetaFlag, c.meta) << c.path;
        EXPECT_EQ(node.m_ByteSize, c.byteSize) << c.path;
        EXPECT_EQ(node.m_Version, c.version) << c.path;
    }
}
} // namespace

namespace
{
TEST_F(MeshTransferTest, AnEmptyMeshStreamsEveryBlockAtItsFixedSize)
{
    Mesh& mesh = MakeMesh();
    // With no submeshes the array is just its 4-byte count; each submesh would add 44 bytes. The
    // terms below add up to 304.
    mesh.SetSubMeshCount(0, false);
    // Name 4 + 8, submeshes 4, shapes 16 (four counts), bind poses, hashes, root hash, four flags,
    // index bytes, skin: 4 each; vertex data 4 + 4 + (4 + 8 x 4) + 4; compressed mesh 164;
    // bounds 24; usage 4; two baked arrays 4 each.
    EXPECT_EQ(WriteMesh(mesh).size(), 12u + 4 + 16 + 4 * 6 + 48 + 164 + 24 + 4 + 8);
}

TEST_F(MeshTransferTest, RawMeshesRoundTripAndCompressedOnesTravelPacked)
{
    Mesh& source = MakeQuad();
    Mesh& copy = MakeMesh();
    ReadMesh<StreamReadTransfer>(copy, WriteMesh(source));
    ExpectSameGeometry(source, copy);
    EXPECT_EQ(copy.GetSubMesh(1).firstByte, 6u);
    ASSERT_EQ(copy.GetBlendShapes().channels.size(), 1u);
    EXPECT_STREQ(copy.GetBlendShapes().channels[0].name.c_str(), "Smile");
    EXPECT_TRUE(copy.GetBlendShapes().shapes[0].hasNormals);

    // The same source is written again, now packed. Indices and colours must still come back
    // exactly, while positions are left out of the comparison.
    source.SetMeshCompression(1);
    const std::vector<uint8_t> packed = WriteMesh(source);
    Mesh& decoded = MakeMesh();
    ReadMesh<StreamReadTransfer>(decoded, packed);
    EXPECT_EQ(decoded.GetMeshCompression(), 1);
    EXPECT_EQ(decoded.GetVertexCount(), 4u);
    // 0x1D is bits 0, 2, 3 and 4: position, colour and the two uv sets. Bit 1 stays clear because
    // the quad has no normals.
    EXPECT_EQ(decoded.GetSharedMeshData().m_VertexData.GetChannelMask(), 0x1Du);
    EXPECT_EQ(std::vector<uint8_t>(
                  decoded.GetSharedMeshData().m_IndexBuffer.begin(), decoded.GetSharedMeshData().m_IndexBuffer.end()),
        std::vector<uint8_t>(
            source.GetSharedMeshData().m_IndexBuffer.begin(), source.GetSharedMeshData().m_IndexBuffer.end()));
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    decoded.GetColors32(colors);
    EXPECT_EQ(colors[3].b, 15);

    // Written empty: the raw arrays are counts of 0 and the vertex block zero with 8 records.
    Mesh& empty = MakeMesh();
    empty.SetSubMeshCount(0, false);
    empty.SetMeshCompression(1);
    const std::vector<uint8_t> emptyPacked = WriteMesh(empty);
    EXPECT_EQ(emptyPacked.size(), 12u + 4 + 16 + 4 * 6 + 48 + 164 + 24 + 4 + 8)
        << "index bytes, skin and vertices empty";

    // A clone carries the raw data and an all-zero compressed block.
    Mesh& clone = MakeMesh();
    const std::vector<uint8_t> cloned = WriteMesh(source, kTransferSkipHierarchyLinks);
    // The source still has compression level 1 here. The larger size shows that the flag made the
    // writer choose the raw arrays over the packed form.
    EXPECT_GT(cloned.size(), packed.size());
    ReadMesh<StreamReadTransfer>(clone, cloned, kTransferSkipHierarchyLinks);
    ExpectSameGeometry(source, clone);
    // The compression level travels with the clone, but its compressed block is all zero, and the
    // reader must not report that as damage.
    EXPECT_FALSE(Logged("Corrupt compressed mesh"));
}

TEST_F(MeshTransferTest, BindPosesStreamRowByRowAndBlendShapesByTheirRecords)
{
    StoredMatrix4x4f pose;
    // The translation sits in column 3, so the order of the stream shows in its position. Row by
    // row, element (row, 3) lands at row * 4 + 3, which gives 3, 7 and 11; column by column it
    // would be 12, 13 and 14.
    pose.value.SetIdentity();
    pose.value.Get(0, 3) = 1;
    pose.value.Get(1, 3) = 2;
    pose.value.Get(2, 3) = 3;
    const std::vector<uint8_t> bytes = WriteBytes(pose);
    ASSERT_EQ(bytes.size(), 64u);
    float stored[16];
    std::memcpy(stored, bytes.data(), 64);
    EXPECT_EQ(stored[3], 1.0f) << "e03";
    EXPECT_EQ(stored[7], 2.0f) << "e13";
    EXPECT_EQ(stored[11], 3.0f) << "e23";

    BlendShapeData none;
    EXPECT_EQ(WriteBytes(none).size(), 16u);
    BlendShapeData shapes;
    // The shape claims two vertices while the vertex list is empty. The transfer stores and
    // restores the record as given and does not check it against the list.
    shapes.shapes.push_back({1, 2, true, false});
    shapes.channels.resize_initialized(2);
    shapes.channels[0].name.assign("Smile", kMemString);
    // On top of the four counts come one shape of 10 bytes padded to 12, the channel named "Smile"
    // with 4 + 8 for the name and 12 for its numbers, and the unnamed channel with 4 + 12.
    EXPECT_EQ(WriteBytes(shapes).size(), 16u + 12 + 24 + 16);
    BlendShapeData read;
    ReadBytes<StreamReadTransfer>(read, WriteBytes(shapes));
    ASSERT_EQ(read.channels.size(), 2u);
    EXPECT_STREQ(read.channels[0].name.c_str(), "Smile");
    EXPECT_TRUE(read.shapes[0].hasNormals);
    EXPECT_EQ(read.shapes[0].vertexCount, 2u);
}

// A vertex block as a writer of any age stored it: the records are given as they are.
struct StoredVertexBlock
{
    uint32_t channels = 0;
    uint32_t vertexCount = 0;
    dynamic_array<StoredChannelInfo> records = dynamic_array<StoredChannelInfo>(kMemTempAlloc);
    std::vector<uint8_t> bytes;
    static const char* GetTypeString() { return "VertexData"; }
    // The order of the calls is the format: the plain stream reader takes values by position, so
    // these must follow the order in which VertexData reads them. The size is derived from bytes
    // and never written back, so the struct serves for writing only.
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(channels, "m_CurrentChannels");
        transfer.Transfer(vertexCount, "m_VertexCount");
        transfer.Transfer(records, "m_Channels");
        int32_t size = int32_t(bytes.size());
        transfer.TransferTypelessSize(size, "m_DataSize");
        transfer.TransferTypelessBytes(size, bytes.data());
    }
};

TEST_F(MeshTransferTest, VertexBlocksAreLaidOutAgainFromTheirRecords)
{
    struct Case
    {
        const char* name;
        uint32_t channels;
        uint32_t vertexCount;
        std::vector<StoredChannelInfo> records;
        uint32_t dataSize;
        uint32_t expectedChannels;
        uint32_t stride0;
        uint32_t layoutSize;
        bool logsUnknownCount;
    };
    // The layout is computed from the records, not taken from them: the stored offset 9 in the
    // first case is ignored, and 12 + 4 bytes give stride 16, times 10 vertices is 160. In the
    // second, stream 0 takes 3 * 24 = 72, rounded up to 80, and stream 1 adds 3 * 8 for 104. With
    // 0 records, bit 5 of 0x23 moves to bit 7, giving 0x83 and a stride of 12 + 12 + 16 = 40.
    const Case cases[] = {
        {"position and colour", 0x5, 10, {{0, 9, 0, 3}, {}, {0, 0, 2, 4}, {}, {}, {}, {}, {}}, 160, 0x5, 16, 160,
            false},
        {"a second stream at 16", 0x0B, 3, {{0, 0, 0, 3}, {0, 0, 0, 3}, {}, {1, 0, 0, 2}, {}, {}, {}, {}}, 104, 0x0B,
            24, 104, false},
        {"0 records, old tangent bit", 0x23, 2, {}, 80, 0x83, 40, 80, false},
        {"6 records, colour bytes get 4", 0x5, 2, {{0, 0, 0, 3}, {}, {0, 0, 2, 0}, {}, {}, {}}, 32, 0x5, 16, 32, false},
        {"7 records", 0x1, 2, {{0, 0, 0, 3}, {}, {}, {}, {}, {}, {}}, 24, 0x0, 0, 0, true},
        {"a block smaller than its layout", 0x1, 10, {{0, 0, 0, 3}, {}, {}, {}, {}, {}, {}, {}}, 100, 0x0, 0, 0, false},
        {"a stream above 3", 0x1, 1, {{4, 0, 0, 3}, {}, {}, {}, {}, {}, {}, {}}, 12, 0x0, 0, 0, false},
        {"five components", 0x1, 1, {{0, 0, 0, 200}, {}, {}, {}, {}, {}, {}, {}}, 800, 0x0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        StoredVertexBlock stored;
        stored.channels = c.channels;
        stored.vertexCount = c.vertexCount;
        for (const StoredChannelInfo& record : c.records)
            stored.records.push_back(record);
        // The filler is not zero, so finding it in the last byte below proves that the block was
        // copied to its end and not just allocated.
        stored.bytes.assign(c.dataSize, 0x5A);
        VertexData data;
        // The log count keeps growing over the cases, so each case compares with the count taken
        // just before its own read.
        const int before = CountLogged("Unknown shader channel count");
        ReadBytes<StreamReadTransfer>(data, WriteBytes(stored));
        EXPECT_EQ(CountLogged("Unknown shader channel count"), before + (c.logsUnknownCount ? 1 : 0)) << c.name;
        EXPECT_EQ(data.GetChannelMask(), c.expectedChannels) << c.name;
        EXPECT_EQ(data.GetStream(0).stride, c.stride0) << c.name;
        EXPECT_EQ(data.GetLayoutSize(), c.layoutSize) << c.name;
        // Rejected blocks end with no channels, so there is no data to look at. Ten vertices of 12
        // bytes need 120 and only 100 are stored. The bad stream number and the 200 components
        // come with exactly as many bytes as they would need, 12 and 800, so a size check alone
        // would let them through.
        if (c.expectedChannels != 0)
        {
            EXPECT_EQ(data.GetDataSize(), c.dataSize) << c.name;
            EXPECT_EQ(data.GetData()[c.dataSize - 1], 0x5A) << c.name;
        }
    }
    // Position and colour: offsets 0 and 12; texture coordinates of the second stream start at 80.
    StoredVertexBlock twoStreams;
    twoStreams.channels = 0x0B;
    twoStreams.vertexCount = 3;
    for (const StoredChannelInfo& record :
        std::vector<StoredChannelInfo> {{0, 0, 0, 3}, {0, 0, 0, 3}, {}, {1, 0, 0, 2}, {}, {}, {}, {}})
        twoStreams.records.push_back(record);
    twoStreams.bytes.assign(104, 0);
    VertexData data;
    ReadBytes<StreamReadTransfer>(data, WriteBytes(twoStreams));
    EXPECT_EQ(data.GetStream(1).offset, 80u);
    // Two floats per vertex; the stream holds nothing but the uv set.
    EXPECT_EQ(data.GetStream(1).stride, 8u);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).offset, 12u);

    // An empty block leaves a zeroed 16-byte allocation and size 0.
    StoredVertexBlock empty;
    for (int i = 0; i < 8; ++i)
        empty.records.push_back({});
    VertexData none;
    ReadBytes<StreamReadTransfer>(none, WriteBytes(empty));
    EXPECT_EQ(none.GetDataSize(), 0u);
    ASSERT_NE(none.GetData(), nullptr);
    // Byte 15 is the last of the 16, so this read stays inside the allocation even though the
    // reported size is 0.
    EXPECT_EQ(none.GetData()[15], 0);
}

// A mesh as the oldest writers stored it: separate vertex arrays, version 5, version-1 submeshes.
struct OldSubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;
    uint32_t isTriStrip = 0;
    static inline bool s_WithFlag = true; // the tree is built from a default element
    static const char* GetTypeString() { return "SubMesh"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        // Leaving the field out removes it from the stored layout as well as from the data. The
        // switch must therefore have the same value while the tree is built and while the elements
        // are written.
        if (s_WithFlag)
            transfer.Transfer(isTriStrip, "isTriStrip");
    }
};
struct OldVector3
{
    float x = 0, y = 0, z = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};
struct OldVector2
{
    float x = 0, y = 0;
    static const char* GetTypeString() { return "Vector2f"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};
struct OldColor
{
    uint32_t rgba = 0;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class T> void Transfer(T& transfer)
    {
        // The colour is stored as one 32-bit number rather than four bytes, so on a little-endian
        // machine the lowest byte is red: 0x04030201 gives r 1 and a 4.
        transfer.SetVersion(2);
        transfer.Transfer(rgba, "rgba");
    }
};
struct OldMesh
{
    CoreString name = CoreString("Old");
    dynamic_array<OldSubMesh> subMeshes = dynamic_array<OldSubMesh>(kMemTempAlloc);
    dynamic_array<uint8_t> indexBuffer = dynamic_array<uint8_t>(kMemTempAlloc);
    dynamic_array<OldVector3> vertices = dynamic_array<OldVector3>(kMemTempAlloc);
    dynamic_array<OldVector2> uv = dynamic_array<OldVector2>(kMemTempAlloc);
    dynamic_array<OldVector3> normals = dynamic_array<OldVector3>(kMemTempAlloc);
    dynamic_array<OldColor> colors = dynamic_array<OldColor>(kMemTempAlloc);
    static const char* GetTypeString() { return "Mesh"; }
    template<class T> void Transfer(T& transfer)
    {
        // The version and the field names are what the mesh has to go by when it reads this
        // layout. Arrays left empty are still streamed, as a count of 0.
        transfer.SetVersion(5);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(subMeshes, "m_SubMeshes");
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Transfer(vertices, "m_Vertices");
        transfer.Transfer(uv, "m_UV");
        transfer.Transfer(normals, "m_Normals");
        transfer.Transfer(colors, "m_Colors");
    }
};

TEST_F(MeshTransferTest, VersionFiveArraysBecomeChannelsAndVersionOneSubMeshesTheirTopology)
{
    struct Case
    {
        size_t normals;
        size_t colors;
        uint32_t channels;
    };
    // Positions and uv give bits 0 and 3, so 0x09. Three normals for four vertices still add bit 1
    // for 0x0B: an array shorter than the vertex count does not lose its channel. Four colours add
    // bit 2 for 0x0D.
    for (const Case& c : {Case {0, 0, 0x09}, Case {3, 0, 0x0B}, Case {0, 4, 0x0D}})
    {
        OldMesh old;
        for (int i = 0; i < 4; ++i)
        {
            old.vertices.push_back({float(i), 1, 2});
            old.uv.push_back({0.5f, float(i)});
        }
        for (size_t i = 0; i < c.normals; ++i)
            old.normals.push_back({0, 0, 1});
        for (size_t i = 0; i < c.colors; ++i)
            old.colors.push_back({0x04030201u});
        Mesh& mesh = MakeMesh();
        mesh.SetMeshUsageFlags(6);
        ReadObjectThroughStoredLayout(mesh, old);
        EXPECT_EQ(mesh.GetVertexCount(), 4u);
        EXPECT_EQ(mesh.GetSharedMeshData().m_VertexData.GetChannelMask(), c.channels);
        EXPECT_EQ(mesh.GetMeshUsageFlags(), 6) << "a field the data lacks keeps its value";
        dynamic_array<float> uv(kMemTempAlloc);
        mesh.GetUVs(0, uv, 2);
        // The uvs come back as a flat list of two floats per vertex, so element 7 is the second
        // component of vertex 3, stored as float(3).
        EXPECT_EQ(uv[7], 3.0f);
        if (c.colors > 0)
        {
            dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
            mesh.GetColors32(colors);
            EXPECT_EQ(colors[2].r, 1);
            EXPECT_EQ(colors[2].a, 4);
        }
    }

    struct SubMeshCase
    {
        int32_t topology;
        uint32_t isTriStrip;
        bool withFlag;
        int32_t expected;
    };
    // When the strip flag is stored, it decides the topology: 0 with the flag set becomes 1, and 1
    // with the flag clear becomes 0. Without the flag the stored topology 2 is kept.
    for (const SubMeshCase& c :
        {SubMeshCase {0, 1, true, 1}, SubMeshCase {1, 0, true, 0}, SubMeshCase {2, 0, false, 2}})
    {
        OldMesh old;
        OldSubMesh subMesh;
        subMesh.topology = c.topology;
        subMesh.isTriStrip = c.isTriStrip;
        // Set before the read, because both the layout and the bytes of the old mesh depend on it.
        OldSubMesh::s_WithFlag = c.withFlag;
        old.subMeshes.push_back(subMesh);
        Mesh& mesh = MakeMesh();
        ReadObjectThroughStoredLayout(mesh, old);
        ASSERT_EQ(mesh.GetSubMeshCount(), 1u);
        EXPECT_EQ(mesh.GetSubMesh(0).topology, c.expected) << c.topology << " " << c.isTriStrip << " " << c.withFlag;
    }
    // The switch is static and outlives this test, so it goes back to its default for whatever
    // runs next.
    OldSubMesh::s_WithFlag = true;
}

// The bytes a big-endian writer makes of the mesh: every value swapped through the tree, the
// 16-bit indices and the float vertex components swapped, colour bytes left.
std::vector<uint8_t> BigEndianMeshBytes(Mesh& mesh)
{
    std::vector<uint8_t> bytes = WriteMesh(mesh);
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const auto find = [&bytes](const uint8_t* data, size_t size)
    {
        // Returns the offset of the first match, or the size of the stream if there is none.
        const auto at = std::search(bytes.begin(), bytes.end(), data, data + size);
        return size_t(at - bytes.begin());
    };
    // Both offsets are looked up before anything is swapped, while the stream still holds the same
    // bytes as the mesh in memory. This also requires an uncompressed mesh, since otherwise the
    // raw arrays are not in the stream.
    const size_t indices = find(shared.m_IndexBuffer.data(), shared.m_IndexBuffer.size());
    const size_t vertices = find(shared.m_VertexData.GetData(), shared.m_VertexData.GetDataSize());
    const TypeTree tree = BuildMeshTree(mesh);
    size_t position = 0;
    EXPECT_TRUE(big_endian_copy::SwapStoredValues(tree.Root(), bytes, position, bytes.size()));
    // The index buffer is stored as an array of single bytes, so the walk through the tree leaves
    // its contents alone. Each 16-bit index is swapped here by exchanging its two bytes.
    for (size_t i = 0; i < shared.m_IndexBuffer.size(); i += 2)
        std::swap(bytes[indices + i], bytes[indices + i + 1]);
    // Position (3 floats) then colour (4 bytes): 16 bytes a vertex.
    for (uint32_t v = 0; v < shared.m_VertexData.GetVertexCount(); ++v)
        SwapWords(bytes, vertices + v * 16, vertices + v * 16 + 12);
    return bytes;
}

TEST_F(MeshTransferTest, BigEndianDataReadsSwappedExceptColourBytes)
{
    Mesh& source = MakeMesh();
    const Vector3f positions[6] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const ColorRGBA32 colors[6]
        = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    source.SetVertices(positions, 6);
    source.SetColors32(colors, 6);
    // Index 5 comes first because it shows a missed swap: its bytes 0x00 0x05 would read as 1280
    // on a little-endian machine, whereas 0 looks the same either way.
    const uint32_t triangles[3] = {5, 0, 1};
    ASSERT_TRUE(source.SetTriangles(triangles, 3, 0));
    const std::vector<uint8_t> big = BigEndianMeshBytes(source);
    // Runs the two swapping readers over the same bytes: the plain one, which relies on field
    // order, and the one led by a stored type tree, which swaps because of the flag it is given.
    for (const bool typeTree : {false, true})
    {
        Mesh& read = MakeMesh();
        if (typeTree)
        {
            // The tree must outlive the transfer, which works from an iterator into it.
            const TypeTree tree = BuildMeshTree(source);
            BlockImage image(big, 16);
            TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, big.size(), kTransferSwapEndian);
            read.RunTransfer(transfer);
        }
        else
            ReadMesh<SwappedStreamReadTransfer>(read, big);
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        read.GetIndices(indices, 0);
        ASSERT_EQ(indices.size(), 3u) << typeTree;
        EXPECT_EQ(indices[0], 5u) << "bytes 0x00 0x05 read as 5";
        ExpectSameGeometry(source, read);
        dynamic_array<ColorRGBA32> readColors(kMemTempAlloc);
        read.GetColors32(readColors);
        // Had the colour been swapped as a 32-bit word, r and a would have changed places, giving
        // 4 and 1.
        EXPECT_EQ(readColors[0].r, 1);
        EXPECT_EQ(readColors[0].a, 4);
    }
}

TEST_F(MeshTransferTest, DamagedStoredMeshesEndEmptyWithoutHugeAllocations)
{
    Mesh& source = MakeQuad();
    // Compression fills the packed vectors, so the loop below also hits their counts and bit
    // widths and not just the raw arrays.
    source.SetMeshCompression(3);
    const std::vector<uint8_t> good = WriteMesh(source);
    // Every 4-byte word in turn set to 0x7FFFFFF0: counts, sizes, bit widths and values alike.
    for (size_t at = 0; at + 4 <= good.size(); at += 4)
    {
        std::vector<uint8_t> bad = good;
        // Positive as a signed 32-bit number too, so a mere test for negative counts does not
        // catch it.
        const uint32_t huge = 0x7FFFFFF0u;
        std::memcpy(bad.data() + at, &huge, 4);
        Mesh& mesh = MakeMesh();
        ReadMesh<StreamReadTransfer>(mesh, bad);
        // Some words are plain values, such as floats, and changing them leaves a readable mesh.
        // The bound on the vertex count is therefore the one result that holds for each position.
        EXPECT_LE(mesh.GetVertexCount(), Mesh::kMaxVertexCount) << at;
        // Frees the mesh in each pass, as the loop makes one for every word of the stream.
        Destroy(mesh);
    }
    // A stored compression level past 3 is read as 3: name 12, submeshes 92, shapes 96, bind
    // poses, bone hashes and root hash 4 each.
    std::vector<uint8_t> level = good;
    // Submeshes are 4 + 2 * 44 = 92 and the last 12 are three 4-byte items, so the compression
    // level is at byte 212. The two ASSERTs below catch a shifted layout before the wrong byte is
    // overwritten.
    const size_t flagsAt = 12 + 92 + 96 + 12;
    ASSERT_EQ(level[flagsAt], 3);
    ASSERT_EQ(level[flagsAt + 1], 1) << "readable";
    level[flagsAt] = 9;
    Mesh& mesh = MakeMesh();
    ReadMesh<StreamReadTransfer>(mesh, level);
    EXPECT_EQ(mesh.GetMeshCompression(), 3);
    // The vertices still decode, so a level out of range changes just the level and does not
    // discard the mesh.
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
}
} // namespace

namespace
{
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : bytes)
    {
        // High half first, so byte 0x1f becomes "1f" and the text reads in stream order.
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

// For MeshStreamReader.py, which decodes these streams with a reader written from the stored
// format alone: a quad (positions, colours, two triangles) in both byte orders, then what the
// engine holds.
TEST_F(MeshTransferTest, PrintQuadStreamsForTheOutsideReader)
{
    Mesh& quad = MakeMesh();
    const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0.25f}, {-0.5f, 0.5f, 0}};
    // The last colour has four different values, so a mix-up in the component order shows in the
    // printed output.
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 8, 7, 6}};
    quad.SetVertices(positions, 4);
    quad.SetColors32(colors, 4);
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(quad.SetTriangles(triangles, 6, 0));
    // The words at the start of each line are labels for the outside reader, so they and the order
    // of the values must stay in step with it. Nothing is compared here; apart from setting the
    // triangles, the test just prints.
    std::printf("MESH-LE %s\n", Hex(WriteMesh(quad)).c_str());
    std::printf("MESH-BE %s\n", Hex(BigEndianMeshBytes(quad)).c_str());
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    quad.GetVertices(vertices);
    std::printf("MESH-POSITIONS");
    // Nine significant digits are enough to bring any 32-bit float back exactly.
    for (const Vector3f& v : vertices)
        std::printf(" %.9g %.9g %.9g", v.x, v.y, v.z);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    quad.GetIndices(indices, 0);
    // Each label after the positions begins with the line break that ends the list before it, and
    // the last printf closes the colours.
    std::printf("\nMESH-INDICES");
    for (uint32_t index : indices)
        std::printf(" %u", index);
    dynamic_array<ColorRGBA32> stored(kMemTempAlloc);
    quad.GetColors32(stored);
    std::printf("\nMESH-COLORS");
    for (const ColorRGBA32& c : stored)
        std::printf(" %u %u %u %u", c.r, c.g, c.b, c.a);
    std::printf("\n");
}
} // namespace
