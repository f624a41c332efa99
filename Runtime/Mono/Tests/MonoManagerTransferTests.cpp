/*
 * Runs managers through stream writing, three kinds of reading, type-tree building and reference
 * remapping, and compares the script ids and assembly names that result. The fixture creates each
 * manager through Make and keeps it in a list, so that teardown can destroy it and give the
 * scripting slot back. ExpectedStream holds the one byte layout that the writer and the readers
 * are checked against, in either byte order.
 */
#include "Runtime/Mono/MonoManager.h"

#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace MonoTests;

namespace
{
// Managers made for a test take the scripting slot on construction; the test manager gets it back.
class MonoManagerTransferTest : public testing::Test
{
protected:
    // A test may make several managers, each taking the slot in turn; the shared one goes back
    // once, after they are all destroyed.
    void TearDown() override
    {
        for (MonoManager* manager : m_Managers)
            DestroyObjectNow(manager);
        SetGameManager(kMonoManagerSlot, &GetTestMonoManager());
        SetLogEntryCallback(&LogEntryStackTraceCallback);
    }

    // The fixture keeps ownership, so the returned reference is good until TearDown. The script
    // ids are plain numbers; no script objects are created for them.
    MonoManager& Make(std::initializer_list<InstanceID> scripts, std::initializer_list<const char*> names)
    {
        auto* manager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectFromLoadingThread));
        m_Managers.push_back(manager);
        for (InstanceID script : scripts)
            manager->RegisterMonoScript(script);
        manager->SetAssemblyNames(names);
        return *manager;
    }

    // Copies the ids in the registry's own order, which is ascending, so tests compare with a
    // sorted list whatever the order of registration.
    static std::vector<InstanceID> Scripts(const MonoManager& manager)
    {
        return {manager.GetScriptRegistry().begin(), manager.GetScriptRegistry().end()};
    }
    static std::vector<std::string> Names(const MonoManager& manager)
    {
        std::vector<std::string> names;
        for (const CoreString& name : manager.GetAssemblyNames())
            names.emplace_back(name.c_str());
        return names;
    }

    std::vector<MonoManager*> m_Managers;
};

// The stored form of scripts -4, 2 and 9 with two names: a count of 3, a 32-bit id and a 64-bit
// zero for each script, then a count of 2 and the strings.
std::vector<uint8_t> ExpectedStream(bool bigEndian)
{
    return StreamBytes(bigEndian)
        .Int32(3)
        .Int32(-4)
        .Int64(0)
        .Int32(2)
        .Int64(0)
        .Int32(9)
        .Int64(0)
        .Int32(2)
        .String("RadirEngine.dll")
        .String("Game.dll")
        .Get();
}
} // namespace

TEST_F(MonoManagerTransferTest, StreamHoldsTheSetInIdOrderThenTheNames)
{
    MonoManager& manager = Make({9, -4, 2}, {"RadirEngine.dll", "Game.dll"});
    EXPECT_EQ(WriteBytes(manager), ExpectedStream(false)) << "ids in m_FileID, 0 in m_PathID without the flag";
}

TEST_F(MonoManagerTransferTest, EveryReaderGetsTheSameManagerBack)
{
    // Starts with contents of its own, so a read that merely added to them would still show 100 or
    // Stale.dll.
    MonoManager& native = Make({100}, {"Stale.dll"});
    ReadBytes<StreamReadTransfer>(native, ExpectedStream(false));
    EXPECT_EQ(Scripts(native), (std::vector<InstanceID> {-4, 2, 9})) << "the read replaces the set";
    EXPECT_EQ(Names(native), (std::vector<std::string> {"RadirEngine.dll", "Game.dll"}));

    MonoManager& swapped = Make({}, {});
    ReadBytes<SwappedStreamReadTransfer>(swapped, ExpectedStream(true));
    EXPECT_EQ(Scripts(swapped), (std::vector<InstanceID> {-4, 2, 9}));
    EXPECT_EQ(Names(swapped), (std::vector<std::string> {"RadirEngine.dll", "Game.dll"}));

    // The tree describes the current layout, so this read must give the same result as the direct
    // ones.
    const TypeTree tree = BuildObjectTree(native);
    MonoManager& viaTree = Make({7}, {});
    ReadThroughTree(viaTree, tree, ExpectedStream(false));
    EXPECT_EQ(Scripts(viaTree), (std::vector<InstanceID> {-4, 2, 9}));
    EXPECT_EQ(Names(viaTree), (std::vector<std::string> {"RadirEngine.dll", "Game.dll"}));
}

TEST_F(MonoManagerTransferTest, DuplicateStoredIdsCollapse)
{
    // The stored ids are 5, 5 and 1, of which the set keeps two, in order. The final zero is the
    // count of names.
    MonoManager& manager = Make({}, {});
    ReadBytes<StreamReadTransfer>(
        manager, StreamBytes().Int32(3).Int32(5).Int64(0).Int32(5).Int64(0).Int32(1).Int64(0).Int32(0).Get());
    EXPECT_EQ(Scripts(manager), (std::vector<InstanceID> {1, 5}));
}

TEST_F(MonoManagerTransferTest, ACountBeyondTheDataReadsNothing)
{
    TransferLogCapture log;
    // None of these counts fits the single element that follows: one is negative, one is huge and
    // one is too high by 1. Even the complete element must not be kept, and the old script 3 must
    // be gone.
    for (int32_t count : {-1, 0x7FFFFFFF, 2})
    {
        MonoManager& manager = Make({3}, {"Kept.dll"});
        ReadBytes<StreamReadTransfer>(manager, StreamBytes().Int32(count).Int32(8).Int64(0).Get());
        EXPECT_TRUE(Scripts(manager).empty()) << count;
    }
}

TEST_F(MonoManagerTransferTest, TypeTreeNamesEveryStoredField)
{
    MonoManager& manager = Make({1}, {"A.dll"});
    EXPECT_EQ(DescribeTree(BuildObjectTree(manager)),
        "0 Base MonoManager v2 m0\n"
        "1 m_Scripts set v1 m0\n"
        "2 Array Array v1 m0\n"
        "3 size int v1 m0\n"
        "3 data PPtr<MonoScript> v1 m0\n"
        "4 m_FileID int v1 m1\n"
        "4 m_PathID SInt64 v1 m1\n"
        "1 m_AssemblyNames vector v1 m0\n"
        "2 Array Array v1 m0\n"
        "3 size int v1 m0\n"
        "3 data string v1 m0 aligned\n"
        "4 Array Array v1 m1 aligned\n"
        "5 size int v1 m1\n"
        "5 data char v1 m1\n");
}

TEST_F(MonoManagerTransferTest, RemapPassVisitsEveryScriptAndWritesBack)
{
    // Gives every nonzero id a different value, so a remapped id cannot be mistaken for the old
    // one.
    struct Negate : GenerateIDFunctor
    {
        InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override { return -id; }
    } negate;
    MonoManager& manager = Make({1, 2, 3}, {"A.dll"});
    // With false the ids are visited but the set stays as it was; with true the results are
    // stored.
    PPtrRemapTransfer visit(negate, false);
    manager.RunTransfer(visit);
    EXPECT_EQ(Scripts(manager), (std::vector<InstanceID> {1, 2, 3}));
    PPtrRemapTransfer remap(negate, true);
    manager.RunTransfer(remap);
    // Negation turns 1, 2, 3 into -1, -2, -3, which reverses their order, so the result also shows
    // that the set was sorted again.
    EXPECT_EQ(Scripts(manager), (std::vector<InstanceID> {-3, -2, -1}));
    EXPECT_EQ(Names(manager), (std::vector<std::string> {"A.dll"}));
}
