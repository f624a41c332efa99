/*
 * Pins down how a script asset is stored and restored: exact bytes, type-tree text, the byte order
 * of the hash, conversion from an older form, and entry in the manager's registry. Most tests hold
 * a script as a local, push bytes through the transfer helpers and compare what the getters
 * return. The older form is played by a separate struct whose own type tree drives the read. The
 * registry test creates a real object instead and has to clean up the shared manager afterwards.
 */
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"

#include <gtest/gtest.h>

using namespace MonoTests;

namespace
{
// Lets a test hold a script as a local variable, with no creation by class id and no
// DestroyObjectNow.
class TestScript : public MonoScript
{
public:
    TestScript()
        : MonoScript(kMemBaseObject, kCreateObjectFromLoadingThread)
    {
    }
};

// A script as version 1 stored it: one assembly identifier in place of the assembly name.
struct VersionOneScript
{
    // The initial values are common to all conversion cases; each case sets just the namespace and
    // the identifier.
    CoreString name = "Legacy";
    int32_t executionOrder = 0;
    CoreString className = "Mover";
    CoreString namespaze;
    CoreString assemblyIdentifier;
    bool isEditorScript = false;

    // The same type name as the real class, so a tree built from this struct passes for that of a
    // stored script.
    static const char* GetTypeString() { return "MonoScript"; }
    // Both BuildTree and WriteBytes are given this struct, so the old bytes and the tree that
    // describes them come from one list of members and agree.
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(executionOrder, "m_ExecutionOrder");
        transfer.Transfer(className, "m_ClassName");
        transfer.Transfer(namespaze, "m_Namespace");
        transfer.Transfer(assemblyIdentifier, "m_AssemblyIdentifier");
        transfer.Transfer(isEditorScript, "m_IsEditorScript");
    }
};
} // namespace

TEST(MonoScript, StoredFormFollowsTheNameDirectly)
{
    TestScript script;
    script.SetName("Mover");
    // Neither this text nor the one passed to Init may reach the bytes: the expected stream goes
    // from the name straight to the execution order.
    script.SetScriptText("not stored");
    script.Init("class Mover {}", "Mover", "Game", "Game.dll", false);
    // The two 64-bit zeros are the 16 bytes of the properties hash, and the last byte is the
    // editor flag.
    const std::vector<uint8_t> expected = StreamBytes()
                                              .String("Mover")
                                              .Int32(0)
                                              .Int64(0)
                                              .Int64(0)
                                              .String("Mover")
                                              .String("Game")
                                              .String("Game.dll")
                                              .Byte(0)
                                              .Get();
    EXPECT_EQ(WriteBytes(script), expected);

    TestScript read;
    ReadBytes<StreamReadTransfer>(read, expected);
    EXPECT_STREQ(read.GetName(), "Mover");
    EXPECT_EQ(read.GetScriptFullClassName(), CoreString("Game.Mover"));
    EXPECT_EQ(read.GetAssemblyName(), CoreString("Game.dll"));
    EXPECT_TRUE(read.GetScript().empty());
}

TEST(MonoScript, TypeTreeIsVersionFour)
{
    TestScript script;
    const std::string tree = DescribeTree(BuildObjectTree(script));
    // The part before the hash is compared in full and the rest by searching, so the sixteen byte
    // nodes need not all be spelled out.
    EXPECT_EQ(tree.substr(0, tree.find("1 m_PropertiesHash")),
        "0 Base MonoScript v4 m0\n"
        "1 m_Name string v1 m1 aligned\n"
        "2 Array Array v1 m1 aligned\n"
        "3 size int v1 m1\n"
        "3 data char v1 m1\n"
        "1 m_ExecutionOrder int v1 m16\n");
    // Children carry their parent's flags.
    EXPECT_NE(tree.find("1 m_PropertiesHash Hash128 v1 m16\n2 bytes[0] UInt8 v1 m16\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("2 bytes[15] UInt8 v1 m16\n1 m_ClassName string v1 m16\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("1 m_Namespace string v1 m16\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("1 m_AssemblyName string v1 m16\n"), std::string::npos) << tree;
    // Taking the text from this node to the end also proves that it is the last one.
    EXPECT_EQ(tree.substr(tree.find("1 m_IsEditorScript")), "1 m_IsEditorScript bool v1 m1\n");
}

TEST(MonoScript, PropertiesHashKeepsItsBytesInEveryReader)
{
    TestScript script;
    // An empty name and an order of -7, followed by sixteen different hash bytes, A0 to AF, so
    // that a moved or swapped byte shows.
    std::vector<uint8_t> bytes = StreamBytes().String("").Int32(-7).Get();
    for (uint8_t i = 0; i < 16; ++i)
        bytes.push_back(uint8_t(0xA0 + i));
    const std::vector<uint8_t> tail = StreamBytes().String("C").String("").String("A.dll").Byte(1).Get();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    ReadBytes<StreamReadTransfer>(script, bytes);
    EXPECT_EQ(script.GetExecutionOrder(), -7);
    // A0 is stored first and becomes the lowest byte of the word, as it does in memory on a
    // little-endian machine.
    EXPECT_EQ(script.GetPropertiesHash().u64[0], 0xA7A6A5A4A3A2A1A0ull);
    EXPECT_TRUE(script.IsEditorScript());
    EXPECT_EQ(script.GetScriptFullClassName(), CoreString("C"));
    // Writing back must give the same bytes, which also covers the second half of the hash, not
    // checked above.
    EXPECT_EQ(WriteBytes(script), bytes);

    TestScript viaTree;
    ReadThroughTree(viaTree, BuildObjectTree(script), bytes);
    EXPECT_EQ(viaTree.GetPropertiesHash(), script.GetPropertiesHash());
}

TEST(MonoScript, VersionOneAssemblyIdentifiersConvert)
{
    // Two identifiers map to engine assemblies and also replace the stored namespace. The third
    // shows the general rule: Game becomes Assembly - Game.dll and the namespace stays as stored.
    struct Case
    {
        const char* identifier;
        const char* assembly;
        const char* namespaze;
    } cases[] = {
        {"Radir Engine Special", "RadirEngine.dll", "RadirEngine"},
        {"Radir Editor Special", "RadirEditor.dll", "RadirEditor"},
        {"Game", "Assembly - Game.dll", "Kept"},
    };
    for (const Case& c : cases)
    {
        VersionOneScript stored;
        stored.namespaze = "Kept";
        stored.assemblyIdentifier = c.identifier;
        const TypeTree tree = BuildTree(stored);
        TestScript script;
        // The old tree must go with the old bytes, because version 1 has no hash between the
        // execution order and the class name.
        ReadThroughTree(script, tree, WriteBytes(stored));
        EXPECT_EQ(script.GetAssemblyName(), CoreString(c.assembly)) << c.identifier;
        EXPECT_EQ(script.GetNameSpace(), CoreString(c.namespaze)) << c.identifier;
        EXPECT_EQ(script.GetScriptClassName(), CoreString("Mover"));
        EXPECT_STREQ(script.GetName(), "Legacy");
    }
}

TEST(MonoScript, InitEntersTheScriptRegistry)
{
    auto* script = static_cast<MonoScript*>(
        Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Object::GetSuperClassID(MonoScript::kClassID), TextAsset::kClassID);
    // Init is given no namespace, so the full class name below is the bare class name, without a
    // leading dot.
    script->Init("", "Mover", "", "Game.dll", false);
    EXPECT_EQ(GetTestMonoManager().GetScriptRegistry().count(script->GetInstanceID()), 1u);
    EXPECT_EQ(script->GetScriptFullClassName(), CoreString("Mover"));
    // The registry belongs to the shared manager, so the id is taken out before the script it
    // stands for is destroyed.
    GetTestMonoManager().GetScriptRegistry().erase(script->GetInstanceID());
    DestroyObjectNow(script);
}
