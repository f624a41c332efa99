/*
 * Checks how Transform and GameObject are written, read back, described by type trees and
 * remapped. Write turns an object into bytes, which go either to ReadStreamed, which relies on the
 * writer's field order, or to ReadByTree, which is guided by a generated tree. The fixture builds
 * F above T above C1 and C2, and the objects read back hold references to those same live objects.
 * Flags decide which fields are in the stream, so reading needs the flags used for writing.
 */
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Radir::GameObject;

std::vector<uint8_t> Write(Object& object, TransferFlags flags = 0)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(flags);
    transfer.SetWriter(writer);
    object.RunTransfer(transfer);
    // The writer is asked for its length only after the transfer is complete, so the vector is
    // sized for the finished stream.
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// Returns what End reports; the round-trip tests compare it with the byte count to show that the
// whole stream was consumed.
size_t ReadStreamed(Object& object, const std::vector<uint8_t>& bytes, TransferFlags flags = 0)
{
    BlockImage image(bytes, 16);
    StreamReadTransfer transfer(flags);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    object.RunTransfer(transfer);
    return transfer.End();
}

void ReadByTree(Object& object, const TypeTree& tree, const std::vector<uint8_t>& bytes, TransferFlags flags = 0)
{
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), flags);
    object.RunTransfer(transfer);
}

// "name type" of each direct child of the root.
std::vector<std::string> Fields(const TypeTree& tree)
{
    std::vector<std::string> fields;
    for (TypeTreeIterator it = tree.Root().FirstChild(); !it.IsNull(); it = it.NextSibling())
        fields.push_back(std::string(it.Name()) + " " + it.Type());
    return fields;
}

// The two alignment bits are masked out, so expected values leave them aside. A missing field
// gives all bits set, which a found field cannot return because those two bits are cleared.
TransferMetaFlags FieldMeta(const TypeTree& tree, const char* name)
{
    const TypeTreeIterator field = FindChildByPath(tree.Root(), name);
    return field.IsNull() ? ~0u : field.Node().m_MetaFlag & ~(kMetaAlignBytes | kMetaAnyChildAligned);
}

class HierarchyTransferTest : public HierarchyTest
{
protected:
    // Father F, then T with children C1 and C2 and a pose of its own.
    void SetUp() override
    {
        HierarchyTest::SetUp();
        father = &MakeTransform("F");
        transform = &MakeTransform("T", father);
        first = &MakeTransform("C1", transform);
        second = &MakeTransform("C2", transform);
        transform->SetLocalPosition(Vector3f(1, 2, 3));
        // This has unit length: 0.6 squared plus 0.8 squared is 1.
        transform->SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f));
        // The axes differ on purpose: ExpectSameTransform expects kNonUniformScaleTransform, which
        // a scale such as (2, 2, 2) would not fit.
        transform->SetLocalScale(Vector3f(2, 1, 1));
    }

    // Compares with the fixture's T, so a test must not change T between writing and this check.
    // The ASSERT on the child count leaves only this helper, which is enough to keep GetChild from
    // being called on a shorter list.
    void ExpectSameTransform(const Transform& read)
    {
        EXPECT_EQ(read.GetLocalPosition(), transform->GetLocalPosition());
        EXPECT_EQ(read.GetLocalRotation(), transform->GetLocalRotation());
        EXPECT_EQ(read.GetLocalScale(), transform->GetLocalScale());
        EXPECT_EQ(read.GetLocalTransformType(), kNonUniformScaleTransform);
        EXPECT_EQ(read.GetGameObjectPtr(), transform->GetGameObjectPtr());
        EXPECT_EQ(read.GetParent(), father);
        ASSERT_EQ(read.GetChildrenCount(), 2);
        EXPECT_EQ(&read.GetChild(0), first);
        EXPECT_EQ(&read.GetChild(1), second);
    }

    Transform* father = nullptr;
    Transform* transform = nullptr;
    Transform* first = nullptr;
    Transform* second = nullptr;
};

TEST_F(HierarchyTransferTest, TransformStreamsPoseThenLinks)
{
    const std::vector<uint8_t> bytes = Write(*transform);
    // Game object reference, ten pose floats, child count, two children, father.
    ASSERT_EQ(bytes.size(), 12u + 40u + 4u + 24u + 12u);
    float rotationY;
    // The game object reference takes 12 bytes and rotation x another 4, so rotation y starts at
    // byte 16.
    std::memcpy(&rotationY, bytes.data() + 12 + 4, 4);
    EXPECT_EQ(rotationY, 0.6f);
    int32_t firstChild;
    // The first child follows the reference, the pose and the count: 12 + 40 + 4 = 56. Its
    // instance id is the first four bytes of its 12-byte reference.
    std::memcpy(&firstChild, bytes.data() + 12 + 40 + 4, 4);
    EXPECT_EQ(firstChild, first->GetInstanceID());

    Transform& read = Make<Transform>();
    EXPECT_EQ(ReadStreamed(read, bytes), bytes.size());
    ExpectSameTransform(read);

    // The same bytes must give the same result when the field layout comes from a tree instead of
    // the reader's own order.
    TypeTree tree;
    GenerateTypeTree(*transform, tree, 0);
    Transform& viaTree = Make<Transform>();
    ReadByTree(viaTree, tree, bytes);
    ExpectSameTransform(viaTree);
}

TEST_F(HierarchyTransferTest, CloningLeavesTheLinksOut)
{
    // With the links skipped only the pose remains: four rotation, three position and three scale
    // floats, 40 bytes in all.
    const std::vector<uint8_t> bytes = Write(*transform, kTransferSkipHierarchyLinks);
    ASSERT_EQ(bytes.size(), 40u);
    Transform& read = Make<Transform>();
    // Without the flag the reader would look for a game object reference first, where this stream
    // starts with the rotation.
    ReadStreamed(read, bytes, kTransferSkipHierarchyLinks);
    EXPECT_EQ(read.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(read.GetParent(), nullptr);
    EXPECT_EQ(read.GetChildrenCount(), 0);
    EXPECT_EQ(read.GetGameObjectPtr(), nullptr);

    TypeTree tree;
    GenerateTypeTree(*transform, tree, kTransferSkipHierarchyLinks);
    EXPECT_EQ(Fields(tree),
        (std::vector<std::string> {
            "m_LocalRotation Quaternionf", "m_LocalPosition Vector3f", "m_LocalScale Vector3f"}));
}

TEST_F(HierarchyTransferTest, TransformTypeTree)
{
    TypeTree tree;
    GenerateTypeTree(*transform, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "Transform");
    EXPECT_EQ(Fields(tree),
        (std::vector<std::string> {"m_GameObject PPtr<GameObject>", "m_LocalRotation Quaternionf",
            "m_LocalPosition Vector3f", "m_LocalScale Vector3f", "m_Children vector", "m_Father PPtr<Transform>"}));
    EXPECT_EQ(FieldMeta(tree, "m_GameObject"), 0x10041u);
    EXPECT_EQ(FieldMeta(tree, "m_LocalRotation"), 0x200800u);
    EXPECT_EQ(FieldMeta(tree, "m_Children"), 0x10041u);
    EXPECT_EQ(FieldMeta(tree, "m_Father"), 0x10001u);
    // A vector is described by an Array node with a data child, so the element type is found one
    // level further down than the field itself.
    EXPECT_STREQ(FindChildByPath(tree.Root(), "m_Children.Array.data").Type(), "PPtr<Transform>");
    EXPECT_STREQ(FindChildByPath(tree.Root(), "m_LocalRotation.w").Type(), "float");
}

// Maps every reference through a table and counts what it saw.
class TableRemap : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back(metaFlags);
        auto found = table.find(oldInstanceID);
        // Ids that are not in the table come back unchanged, so a test alters only the references
        // it lists.
        return found != table.end() ? found->second : oldInstanceID;
    }
    std::map<InstanceID, InstanceID> table;
    std::vector<TransferMetaFlags> seen;
};

TEST_F(HierarchyTransferTest, RemapVisitsTheLinksAndStoresPointersBack)
{
    Transform& replacement = MakeTransform("R");
    TableRemap remap;
    remap.table[first->GetInstanceID()] = replacement.GetInstanceID();
    PPtrRemapTransfer transfer(remap, true);
    transform->RunTransfer(transfer);
    // One entry per reference, in field order: the game object, the two children, then the father.
    // The flags match those that the type tree gives for the same fields.
    EXPECT_EQ(remap.seen, (std::vector<TransferMetaFlags> {0x10041, 0x10041, 0x10041, 0x10001}));
    EXPECT_EQ(&transform->GetChild(0), &replacement);
    EXPECT_EQ(&transform->GetChild(1), second);
    EXPECT_EQ(transform->GetParent(), father);
    // The remap put R into C1's slot without any call to SetParent. C1 is put back so that
    // teardown finds the child list as SetUp built it.
    transform->GetChildrenInternal()[0] = first;
}

TEST_F(HierarchyTransferTest, GameObjectRoundTrip)
{
    GameObject& gameObject = transform->GetGameObject();
    // MakeGameObject attached the Transform first, so the probe becomes component 1, and the
    // indices checked below depend on that.
    ProbeComponent& probe = AddProbe(gameObject);
    gameObject.SetLayer(9);
    gameObject.SetTag(4);

    const std::vector<uint8_t> bytes = Write(gameObject);
    GameObject& read = Make<GameObject>();
    EXPECT_EQ(ReadStreamed(read, bytes), bytes.size());
    ASSERT_EQ(read.GetComponentCount(), 2);
    EXPECT_EQ(read.GetComponentPtrAtIndex(0), transform);
    EXPECT_EQ(read.GetComponentClassIDAtIndex(0), Transform::kClassID);
    EXPECT_EQ(read.GetComponentPtrAtIndex(1), &probe);
    EXPECT_EQ(read.GetLayer(), 9u);
    EXPECT_EQ(read.GetTag(), 4);
    EXPECT_STREQ(read.GetName(), "T");
    EXPECT_TRUE(read.IsActive());

    TypeTree tree;
    GenerateTypeTree(gameObject, tree, 0);
    EXPECT_EQ(tree.Root().Node().m_Version, 4);
    EXPECT_EQ(Fields(tree),
        (std::vector<std::string> {
            "m_Component vector", "m_Layer unsigned int", "m_Name string", "m_Tag UInt16", "m_IsActive bool"}));
    EXPECT_EQ(FieldMeta(tree, "m_Component"), 0x10041u);
    EXPECT_STREQ(FindChildByPath(tree.Root(), "m_Component.Array.data").Type(), "pair");
    EXPECT_STREQ(FindChildByPath(tree.Root(), "m_Component.Array.data.first").Type(), "int");
    EXPECT_STREQ(FindChildByPath(tree.Root(), "m_Component.Array.data.second").Type(), "PPtr<Component>");

    TypeTree withoutLinks;
    GenerateTypeTree(gameObject, withoutLinks, kTransferSkipHierarchyLinks);
    EXPECT_TRUE(FindChildByPath(withoutLinks.Root(), "m_Component").IsNull());

    // A reference to an object of the wrong class reads as an empty entry, which the
    // consistency check then drops.
    std::vector<uint8_t> hostile = bytes;
    // This id belongs to a live object, so only the class is wrong: a GameObject stands where a
    // Component is expected.
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    std::memcpy(hostile.data() + 4 + 4, &gameObjectID, 4); // count, class id, then the reference
    GameObject& damaged = Make<GameObject>();
    ReadStreamed(damaged, hostile);
    EXPECT_EQ(damaged.GetComponentPtrAtIndex(0), nullptr);
}

TEST_F(HierarchyTransferTest, PrefabsOfVersionThreeAndOlderBecomeActive)
{
    GameObject& stored = MakeGameObject("Stored", nullptr, false);
    const std::vector<uint8_t> bytes = Write(stored);
    TypeTree tree;
    GenerateTypeTree(stored, tree, 0);

    // The stored object is inactive, so an active result can come only from the version rule. That
    // rule needs both conditions: version 3 with a persistent target turns active, while version 3
    // without persistence and version 4 with it keep the stored false.
    const struct
    {
        int version;
        bool persistent;
        bool active;
    } cases[] = {{3, true, true}, {2, true, true}, {3, false, false}, {4, true, false}};
    for (const auto& c : cases)
    {
        // Only the version in the root node changes; the field layout stays, so the same bytes fit
        // each case.
        tree.Nodes()[0].m_Version = int16_t(c.version);
        GameObject& read = Make<GameObject>();
        // Persistence is part of the rule and the rule takes effect during the read, so it must be
        // set before.
        read.SetIsPersistent(c.persistent);
        // The tree carries the version, which is why this test does not use ReadStreamed.
        ReadByTree(read, tree, bytes);
        EXPECT_EQ(read.IsActive(), c.active) << c.version << " " << c.persistent;
    }
}
} // namespace
