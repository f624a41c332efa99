/*
 * Exercises the persistent manager end to end: objects are written to temporary files, looked up
 * by path and path id, loaded back and compared with what was stored. DereferencePPtr gives an
 * object ready for use, while LoadFileCompletely and LoadObjectsThreaded on the manager leave
 * objects in a table of threaded objects until the main thread integrates them, so tests using
 * those call AwakeAllThreadedObjects before they expect IDToPointer to find anything new. Static
 * members of PersistenceTestAsset count reads and inject behaviour into a read, so a test that
 * sets one puts it back. The last tests run a loader on a second thread, and one of them steps it
 * through gHandshake.
 */
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <set>
#include <thread>

namespace
{
// Each value is stored with its most significant byte first, whatever the byte order of the
// machine: a file size of 64 becomes 00 00 00 40.
std::vector<uint8_t> Header(uint32_t metadataSize, uint32_t fileSize, uint32_t version, uint32_t dataOffset)
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : {metadataSize, fileSize, version, dataOffset})
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(value >> shift));
    }
    // The four values take 16 bytes; zeros fill the rest up to 20.
    bytes.resize(20, 0);
    return bytes;
}

// Steps of a handshake between the loading thread and the main thread. Its accesses are relaxed,
// so it orders nothing for the thread sanitizer: only the loaders' own locks do.
std::atomic<int> gHandshake {0};

// Waits for one exact value, not for a minimum. The other thread must therefore leave the step
// standing until this one has seen it, which holds as long as the two threads take turns.
void WaitForHandshake(int step)
{
    while (gHandshake.load(std::memory_order_relaxed) != step)
        std::this_thread::yield();
}
} // namespace

// The flag decides what an unknown path does: true adds it and returns a new index, false returns
// -1. A known path gives its index either way.
TEST_F(PersistentManagerTest, PathsIgnoreCaseAndKeepTheFirstSpelling)
{
    const int index = Manager().InsertPathName("Assets/Level.Scene", true);
    EXPECT_EQ(Manager().InsertPathName("assets/level.scene", true), index);
    EXPECT_EQ(Manager().InsertPathName("ASSETS/LEVEL.SCENE", false), index);
    EXPECT_STREQ(Manager().GetPathName(index).c_str(), "Assets/Level.Scene");
    EXPECT_EQ(Manager().InsertPathName("elsewhere", false), -1);
    // Asked twice because a failed lookup must not add the path; the index + 1 given to the next
    // new path shows that no slot was used up either.
    EXPECT_EQ(Manager().InsertPathName("elsewhere", false), -1);
    EXPECT_EQ(Manager().InsertPathName("other", true), index + 1);
    // Only ASCII letters fold.
    EXPECT_NE(Manager().InsertPathName("\xC3\x84", true), Manager().InsertPathName("\xC3\xA4", true));
}

// The exact ids 2 and 4 hold only if nothing was mapped before, so these lookups have to come
// first in the test.
TEST_F(PersistentManagerTest, InstanceIDsFromPathsAreEvenStableAndRaisedAfterStartup)
{
    const InstanceID first = Manager().GetInstanceIDFromPathAndPathID("a", 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndPathID("A", 1), first);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndPathID("a", 2), 4);
    // Path id 0 in file 0 is the null reference and maps to instance id 0, with or without a read
    // in progress.
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(0, 0), 0);
    // Outside a read there is no file whose name space could resolve a reference.
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(3, 1), 0);

    Manager().RaiseInstanceIDCounters();
    // The ids handed out so far were 2 and 4. After the raise the next one is 10002, not the one
    // following 4.
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndPathID("a", 3), 10002);
    PersistenceTestAsset* asset = CreateAsset(1);
    // Objects created at run time count downwards from zero, so they cannot collide with the
    // positive ids given to stored objects.
    EXPECT_LE(asset->GetInstanceID(), -10002);
}

// Set and lookup use different spellings on purpose: the remap key ignores case, so the second
// call replaces the first entry and the third removes it.
TEST_F(PersistentManagerTest, PathRemapRedirectsAndEmptyRemoves)
{
    Manager().SetPathRemap("Data/Level0", "/somewhere/level0");
    EXPECT_STREQ(Manager().GetRealPath("data/LEVEL0").c_str(), "/somewhere/level0");
    Manager().SetPathRemap("DATA/level0", "/elsewhere");
    EXPECT_STREQ(Manager().GetRealPath("Data/Level0").c_str(), "/elsewhere");
    Manager().SetPathRemap("data/level0", "");
    // Checks only that the old target is gone; what the path resolves to without a remap is left
    // open here.
    EXPECT_STRNE(Manager().GetRealPath("Data/Level0").c_str(), "/elsewhere");
}

// A refused file gives a null pointer, and its reason is asked for separately by path. Only the
// version failure has a message of its own; the short file and a path that was not opened share
// the generic one.
TEST_F(PersistentManagerTest, LoadResultsOfBrokenHeadersAndTheirMessages)
{
    const std::string shortFile = PathTo("short");
    // One byte less than the 20 that Header produces, so there is no complete header to read.
    WriteFileBytes(shortFile, std::vector<uint8_t>(19, 0));
    const std::string newer = PathTo("newer");
    // The header claims 64 bytes and the content is padded to exactly that, so the sizes agree and
    // the version, 16, is what gets the file refused.
    std::vector<uint8_t> newerBytes = Header(0, 64, 16, 32);
    newerBytes.resize(64, 0);
    WriteFileBytes(newer, newerBytes);

    LogCapture log;
    EXPECT_EQ(Manager().GetSerializedFile(shortFile.c_str()), nullptr);
    EXPECT_EQ(Manager().GetSerializedFile(newer.c_str()), nullptr);
    // The second attempt fails as well but must not log again, which the count of 1 below relies
    // on.
    EXPECT_EQ(Manager().GetSerializedFile(newer.c_str()), nullptr);
    // A file of any kind that is too new says so when it is opened, once.
    const std::vector<std::string> messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                  "Failed to load '" + newer
                      + "' because its serialized file version is higher than what this version of Radir supports."),
        1);
    EXPECT_EQ(Manager().GetLoadErrorMessage(newer.c_str()),
        "Failed to load '" + newer
            + "' because its serialized file version is higher than what this version of Radir supports.");
    EXPECT_EQ(
        Manager().GetLoadErrorMessage(shortFile.c_str()), "Unknown error occurred while loading '" + shortFile + "'.");
    EXPECT_EQ(Manager().GetLoadErrorMessage("never/seen"), "Unknown error occurred while loading 'never/seen'.");
    // A load that fails returns a nonzero code, here 1 for a missing file; the other tests expect
    // 0 for success.
    EXPECT_EQ(Manager().LoadFileCompletely(PathTo("missing").c_str(), nullptr, nullptr, 0, nullptr), 1);
}

// A and B refer to each other, so the load has to cope with a cycle: B is created while A is read,
// and B's reference back to A must not start another read of A.
TEST_F(PersistentManagerTest, DereferenceLoadsTheObjectAndWhatItReferencesThenAwakesThem)
{
    const std::string path = PathTo("assets");
    PersistenceTestAsset* a = CreateAsset(11, "A");
    PersistenceTestAsset* b = CreateAsset(22, "B");
    a->m_Other = b;
    b->m_Other = a;
    WriteAndForget(path, {{a, 1}, {b, 2}});

    const InstanceID idA = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    const InstanceID idB = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    // The written originals are gone and nothing has been loaded yet, so whatever is found later
    // must have come from the file.
    EXPECT_EQ(Object::IDToPointer(idA), nullptr);
    PersistenceTestAsset* loaded = Object::DynamicCast<PersistenceTestAsset>(DereferencePPtr(idA));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Value, 11);
    EXPECT_STREQ(loaded->GetName(), "A");
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->m_Other.GetInstanceID(), idB);
    // The pointer was resolved during the read, so it must already be the very object that the id
    // now leads to.
    EXPECT_EQ(loaded->m_OtherObject, Object::IDToPointer(idB));

    // The referenced object was produced during the read, read after it and awakened with it.
    PersistenceTestAsset* other = static_cast<PersistenceTestAsset*>(Object::IDToPointer(idB));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_Value, 22);
    EXPECT_EQ(other->m_Other.GetInstanceID(), idA);
    EXPECT_EQ(loaded->m_AfterLoadMode, kAwakeFromFileLoad);
    EXPECT_EQ(other->m_AfterLoadMode, kAwakeFromFileLoad);
    EXPECT_EQ(loaded->m_ThreadedCalls, 1);
    EXPECT_FALSE(Manager().HasThreadedObjects());

    // A second dereference finds the live object.
    EXPECT_EQ(DereferencePPtr(idA), loaded);
    // One read each for A and B; the repeated dereference above added none.
    EXPECT_EQ(PersistenceTestAsset::s_ReadCount, 2);
}

// The flag makes the asset dereference a reference in the middle of its own read. That inner call
// gives null and logs an error, while the outer load still succeeds.
TEST_F(PersistentManagerTest, DereferenceInsideAReadIsRefused)
{
    const std::string path = PathTo("recursive");
    PersistenceTestAsset* a = CreateAsset(1);
    PersistenceTestAsset* b = CreateAsset(2);
    a->m_Other = b;
    WriteAndForget(path, {{a, 1}, {b, 2}});

    LogCapture log;
    PersistenceTestAsset::s_DereferenceWhileReading = true;
    Object* loaded = DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1));
    // Cleared before the assertion below, which would leave the test on failure and let the static
    // flag reach later tests.
    PersistenceTestAsset::s_DereferenceWhileReading = false;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<PersistenceTestAsset*>(loaded)->m_Dereferenced, nullptr);
    EXPECT_TRUE(log.Contains("Recursive Serialization is not supported. You can't dereference a PPtr while loading."));
}

// In scene mode a file gets one contiguous block of ids, and an object's id follows from its path
// id: first + 2 * path id. Gaps are kept, so path ids 1, 2 and 5 land at first + 2, + 4 and + 10.
TEST_F(PersistentManagerTest, SceneModeGivesOneBlockOfIdsAndNonPersistentObjects)
{
    const std::string path = PathTo("scene");
    PersistenceTestAsset* one = CreateAsset(1);
    PersistenceTestAsset* two = CreateAsset(2);
    PersistenceTestAsset* five = CreateAsset(5);
    five->m_Other = one;
    WriteAndForget(path, {{one, 1}, {two, 2}, {five, 5}});
    // Puts one ordinary mapping into the remapper, which is the single entry that must remain at
    // the end of the test.
    Manager().GetInstanceIDFromPathAndPathID("unrelated", 1);

    // Has to be computed before the load, because the block starts right after the highest id in
    // use at that moment.
    const InstanceID first = Manager().GetRemapper().GetHighestInstanceID() + 2;
    dynamic_array<InstanceID> ids;
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), nullptr, &ids, kLoadFileSceneMode, nullptr), 0);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], first + 2);
    EXPECT_EQ(ids[1], first + 4);
    EXPECT_EQ(ids[2], first + 10);
    // The block exists only for the duration of the load; left in place it would still be there
    // for the next one.
    EXPECT_FALSE(Manager().GetRemapper().HasBlock());
    Manager().AwakeAllThreadedObjects();

    for (InstanceID id : ids)
    {
        Object* object = Object::IDToPointer(id);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsPersistent());
    }
    // A reference inside the scene follows the same rule as the ids themselves, so object 5 points
    // to the new id of object 1.
    EXPECT_EQ(static_cast<PersistenceTestAsset*>(Object::IDToPointer(ids[2]))->m_Other.GetInstanceID(), ids[0]);
    // Scene objects are not known to the remapper: the same path loads again under new ids.
    EXPECT_EQ(Manager().GetRemapper().GetMappedCount(), 1u);
}

// The resulting ids run parallel to the requested path ids, so a path id that the file lacks still
// takes up a slot. Path id 4, second in the list, gives an id at index 1 that leads to no object.
TEST_F(PersistentManagerTest, GivenPathIDsLoadInAnyOrderAndSkipThoseTheFileLacks)
{
    const std::string path = PathTo("listed");
    WriteAndForget(path, {{CreateAsset(10), 1}, {CreateAsset(20), 2}, {CreateAsset(30), 3}, {CreateAsset(40), 7}});
    // Out of table order, with gaps, ending past the last stored object: 0 marks one not stored.
    const int64_t pathIDs[] = {3, 4, 1, 2, 7, 5};
    // Zero can serve as the marker because the stored values are 10 to 40.
    const int32_t expected[] = {30, 0, 10, 20, 40, 0};
    dynamic_array<int64_t> requested;
    requested.assign(std::begin(pathIDs), std::end(pathIDs));

    dynamic_array<InstanceID> ids;
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), &requested, &ids, 0, nullptr), 0);
    Manager().AwakeAllThreadedObjects();
    ASSERT_EQ(ids.size(), std::size(pathIDs));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const PersistenceTestAsset* asset = static_cast<PersistenceTestAsset*>(Object::IDToPointer(ids[i]));
        if (expected[i] == 0)
        {
            EXPECT_EQ(asset, nullptr) << "path id " << pathIDs[i];
            continue;
        }
        ASSERT_NE(asset, nullptr) << "path id " << pathIDs[i];
        EXPECT_EQ(asset->m_Value, expected[i]);
    }
}

// The block rule would put path id 2^40 at an offset of 2^41 from the first id. Such a file gets
// its ids singly instead, and references between its objects must still resolve.
TEST_F(PersistentManagerTest, SceneModeWithPathIDsBeyondTheIdRangeMapsOneByOne)
{
    const std::string path = PathTo("huge");
    PersistenceTestAsset* low = CreateAsset(1);
    PersistenceTestAsset* high = CreateAsset(2);
    high->m_Other = low;
    // The cast comes before the shift because shifting a 32-bit int by 40 is undefined.
    WriteAndForget(path, {{low, 3}, {high, int64_t(1) << 40}});

    dynamic_array<InstanceID> ids;
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), nullptr, &ids, kLoadFileSceneMode, nullptr), 0);
    Manager().AwakeAllThreadedObjects();
    ASSERT_EQ(ids.size(), 2u);
    // An id computed with overflow could turn out negative or coincide with the other one, hence
    // these three checks.
    EXPECT_GT(ids[0], 0);
    EXPECT_GT(ids[1], 0);
    EXPECT_NE(ids[0], ids[1]);
    PersistenceTestAsset* loadedHigh = static_cast<PersistenceTestAsset*>(Object::IDToPointer(ids[1]));
    ASSERT_NE(loadedHigh, nullptr);
    EXPECT_EQ(loadedHigh->m_Value, 2);
    EXPECT_EQ(loadedHigh->m_Other.GetInstanceID(), ids[0]);
    EXPECT_FALSE(loadedHigh->IsPersistent());
}

// Loading on behalf of another thread has two phases: objects are read into the threaded table,
// then the main thread makes them visible. An id whose object is already live is not read again.
TEST_F(PersistentManagerTest, ThreadedLoadsSkipLiveObjectsAndWaitForIntegration)
{
    const std::string path = PathTo("threaded");
    WriteAndForget(path, {{CreateAsset(1), 1}, {CreateAsset(2), 2}, {CreateAsset(3), 3}});
    const InstanceID id1 = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    const InstanceID id2 = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    const InstanceID id3 = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 3);
    Object* first = DereferencePPtr(id1);
    ASSERT_NE(first, nullptr);
    const int readsBefore = PersistenceTestAsset::s_ReadCount;

    // Starts at a value that progress cannot have, so a target that was not written to is noticed.
    std::atomic<float> progressValue {-1.0f};
    LoadProgress progress;
    progress.target = &progressValue;
    progress.total = 3;
    int callbacks = 0;
    progress.callbacks.push_back({[](Object*, void* user) { ++*static_cast<int*>(user); }, &callbacks});
    // Mixes a live object, two unread ones and the null id. Only id2 and id3 cause reads and
    // callbacks, hence the count of 2.
    const InstanceID ids[] = {id1, id2, 0, id3};
    Manager().LoadObjectsThreaded(ids, 4, &progress);
    EXPECT_EQ(PersistenceTestAsset::s_ReadCount, readsBefore + 2);
    EXPECT_EQ(callbacks, 2);
    // Progress ends at 1 although just two of the three objects in the total had to be read.
    EXPECT_FLOAT_EQ(progressValue.load(), 1.0f);

    // Read but not yet integrated: only the thread-safe lookup sees them.
    EXPECT_EQ(Object::IDToPointer(id2), nullptr);
    EXPECT_NE(Object::FindByInstanceIDThreadSafe(id2, Object::kFindThreadSafe), nullptr);
    InstanceID check[] = {id1, id2, id3};
    // Ids that need no load are zeroed in place. That covers the live id1 and also id2, which is
    // read but still waiting for integration.
    Manager().RemoveLoadedIDs(check, 3);
    EXPECT_EQ(check[0], 0);
    EXPECT_EQ(check[1], 0);

    Manager().AwakeAllThreadedObjects();
    EXPECT_FALSE(Manager().HasThreadedObjects());
    EXPECT_NE(Object::IDToPointer(id2), nullptr);
    EXPECT_NE(Object::IDToPointer(id3), nullptr);
    EXPECT_EQ(static_cast<PersistenceTestAsset*>(Object::IDToPointer(id3))->m_AfterLoadMode, kAwakeFromFileLoad);
}

// Once an object is destroyed, its path id counts as absent from the open file: it is not
// available, cannot be dereferenced and drops out of the list of path ids.
TEST_F(PersistentManagerTest, DestroyedObjectsStayDestroyedWhileTheirFileIsOpen)
{
    const std::string path = PathTo("destroyed");
    WriteAndForget(path, {{CreateAsset(1), 1}, {CreateAsset(2), 2}});
    const std::string other = PathTo("other");
    WriteAndForget(other, {{CreateAsset(3), 1}});

    Object* first = DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(other.c_str(), 1)), nullptr);
    // Only the object from the first file is destroyed; the one from the other file stays alive,
    // which sets up the difference in unloading below.
    DestroyObjectNow(first);

    const InstanceID again = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    EXPECT_FALSE(Manager().IsObjectAvailable(again));
    EXPECT_EQ(DereferencePPtr(again), nullptr);
    dynamic_array<int64_t> pathIDs;
    Manager().GetAllPathIDs(path.c_str(), pathIDs);
    EXPECT_EQ(pathIDs.size(), 1u);

    // The unload report goes to standard output, not through the log, so LogCapture would not see
    // it.
    testing::internal::CaptureStdout();
    Manager().UnloadUnusedStreams();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Unloading 1 Unused Serialized files (Serialized files now loaded: 1)"), std::string::npos);
    // The file with the destroyed object is kept open, while the other is closed even though its
    // object is still alive.
    EXPECT_TRUE(Manager().IsStreamLoaded(path.c_str()));
    EXPECT_FALSE(Manager().IsStreamLoaded(other.c_str()));
}

// An object whose class cannot be produced gives null and an error, and the rest of the file stays
// loadable.
TEST_F(PersistentManagerTest, ObjectsOfUnknownClassesAreSkippedWithTheProduceError)
{
    const std::string path = PathTo("stripped");
    MismatchTestAsset* unknown = Create<MismatchTestAsset>();
    // Without trees, which would have to describe its extra bytes.
    WriteAndForget(path, {{unknown, 1}, {CreateAsset(7), 2}}, SerializedFile::kWriteWithoutTypeTrees);
    // Comes after the write, since the object must still be created and stored under its class.
    // From here on only PersistenceTestAsset is registered, and class 322 is unknown.
    RebuildRegistry({&PersistenceTestAsset::RegisterClass});

    LogCapture log;
    EXPECT_EQ(DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1)), nullptr);
    EXPECT_TRUE(log.Contains("Could not produce class with ID 322.\nThis could be caused by a class being stripped"));
    PersistenceTestAsset* known = static_cast<PersistenceTestAsset*>(
        DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2)));
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->m_Value, 7);
}

// The object is stored in 24 bytes but its read consumes 20. The difference is logged, the object
// keeps what it read, and the next object in the file is loaded all the same.
TEST_F(PersistentManagerTest, MismatchedSizeIsReportedAndLoadingGoesOn)
{
    const std::string path = PathTo("mismatch");
    MismatchTestAsset* wide = Create<MismatchTestAsset>();
    wide->m_Values[4] = 99;
    // Without trees: a stored tree would have to describe the extra bytes, or nothing is written.
    WriteAndForget(path, {{wide, 1}, {CreateAsset(5), 2}}, SerializedFile::kWriteWithoutTypeTrees);

    LogCapture log;
    // Unlike the manager's method of the same name, this helper needs no separate awake call:
    // IDToPointer finds the objects straight after it.
    ASSERT_EQ(LoadFileCompletely(path.c_str()), 0);
    EXPECT_TRUE(log.Contains(
        "Mismatched serialization in the builtin class 'MismatchTestAsset'. (Read 20 bytes but expected 24 bytes)"));
    MismatchTestAsset* read = static_cast<MismatchTestAsset*>(
        Object::IDToPointer(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Values[4], 99);
    EXPECT_NE(Object::IDToPointer(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2)), nullptr);
}

// A reader that trusts the stored trees would read garbage from an object its type's tree does
// not describe: such an object fails the whole write and no file is left behind.
TEST_F(PersistentManagerTest, AnObjectItsStoredTreeDoesNotDescribeFailsTheWriteAndNothingIsWritten)
{
    const std::string path = PathTo("undescribed");
    // The valid object comes first, so the test also shows that an entry that could be stored does
    // not save the file.
    const WriteObjectEntry entries[] = {{CreateAsset(5), 1}, {Create<MismatchTestAsset>(), 2}};
    LogCapture log;
    EXPECT_FALSE(Manager().WriteFile(path.c_str(), entries, 2));
    EXPECT_TRUE(log.Contains("The object at path id 2 (MismatchTestAsset) takes 24 bytes, but the type tree stored "
                             "for its type 322 describes 20; it cannot be stored."));
    EXPECT_TRUE(log.Contains("Failed to write the serialized file '" + path + "'."));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A reference to an object in another file is stored as that file plus a path id. Loading the
// level resolves it to the id for path id 9 in the shared file; the object itself is fetched by
// the dereference that follows.
TEST_F(PersistentManagerTest, ReferencesToOtherFilesTravelAsExternalReferences)
{
    const std::string shared = PathTo("shared.assets");
    const std::string level = PathTo("level");
    PersistenceTestAsset* texture = CreateAsset(100, "Texture");
    // Written without forgetting, because the texture has to stay alive and known under its path
    // while the level that refers to it is written. The temporary vector lives until the whole
    // expression ends, so its data stays valid during the call.
    ASSERT_TRUE(Manager().WriteFile(shared.c_str(), std::vector<WriteObjectEntry> {{texture, 9}}.data(), 1));
    PersistenceTestAsset* user = CreateAsset(1, "User");
    user->m_Other = texture;
    WriteAndForget(level, {{user, 1}});
    // With the original gone, the texture found below must have been read from the shared file.
    DestroyObjectNow(texture);

    PersistenceTestAsset* loaded = static_cast<PersistenceTestAsset*>(
        DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(level.c_str(), 1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Other.GetInstanceID(), Manager().GetInstanceIDFromPathAndPathID(shared.c_str(), 9));
    PersistenceTestAsset* referenced
        = static_cast<PersistenceTestAsset*>(DereferencePPtr(loaded->m_Other.GetInstanceID()));
    ASSERT_NE(referenced, nullptr);
    EXPECT_STREQ(referenced->GetName(), "Texture");

    std::set<InstanceID> alive;
    Manager().GetLoadedInstanceIDsAtPath(shared.c_str(), alive);
    EXPECT_EQ(alive, std::set<InstanceID> {referenced->GetInstanceID()});
}

// An external stream is registered under a name of its own, separate from the path it is read
// from. It survives the unloading of unused streams and goes only when it is unloaded by name.
TEST_F(PersistentManagerTest, ExternalStreamsAreKeptAndRefusedTwice)
{
    const std::string path = PathTo("bundle-file");
    WriteAndForget(path, {{CreateAsset(4), 1}});
    ASSERT_TRUE(Manager().LoadExternalStream("archive:/bundle/file", path.c_str(), 0x100));
    EXPECT_TRUE(Manager().IsExternalStreamPath("archive:/bundle/file"));
    LogCapture log;
    EXPECT_FALSE(Manager().LoadExternalStream("archive:/bundle/file", path.c_str(), 0x100));
    EXPECT_TRUE(log.Contains("Tryng to load a stream which is already loaded."));

    // Captured only to keep the unload report out of the test output; the text itself is dropped.
    testing::internal::CaptureStdout();
    Manager().UnloadUnusedStreams();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Manager().IsStreamLoaded("archive:/bundle/file"));
    EXPECT_EQ(Manager().GetClassIDFromPathAndPathID("archive:/bundle/file", 1), PersistenceTestAsset::kClassID);
    EXPECT_TRUE(Manager().UnloadStream("archive:/bundle/file"));
    EXPECT_FALSE(Manager().IsExternalStreamPath("archive:/bundle/file"));
}

// The object is reloaded in place, so the existing pointer stays valid and shows the stored value
// again.
TEST_F(PersistentManagerTest, ReloadRestoresTheStoredValues)
{
    const std::string path = PathTo("reload");
    WriteAndForget(path, {{CreateAsset(31), 1}});
    PersistenceTestAsset* asset = static_cast<PersistenceTestAsset*>(
        DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1)));
    ASSERT_NE(asset, nullptr);
    // Differs from the stored 31, so the value seen after the reload can only come from the file.
    asset->m_Value = 0;
    EXPECT_TRUE(Manager().ReloadObjectFromFile(asset));
    EXPECT_EQ(asset->m_Value, 31);

    LogCapture log;
    // This object was created in memory and not written, so there is no file to reload it from.
    PersistenceTestAsset* runtime = CreateAsset(1);
    EXPECT_FALSE(Manager().ReloadObjectFromFile(runtime));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
}

// A whole file is produced, read and completed in runs of objects. References across runs, in
// both directions, resolve to the one object of their id; another thread looking objects up
// meanwhile finds only finished ones; every object is read and reported once, in file order.
TEST_F(PersistentManagerTest, ObjectsLoadedInRunsAreFoundFinishedFromAnotherThread)
{
    const std::string path = PathTo("runs");
    constexpr int kCount = 150;
    std::vector<PersistenceTestAsset*> assets;
    for (int i = 0; i < kCount; ++i)
        assets.push_back(CreateAsset(1000 + i));
    std::vector<WriteObjectEntry> entries;
    for (int i = 0; i < kCount; ++i)
    {
        // Needs all the objects to exist, hence the second loop. The offset gives references both
        // ways: object 0 points forward to 67, object 100 back to 17, since 167 - 150 = 17.
        assets[size_t(i)]->m_Other = assets[size_t((i + 67) % kCount)];
        entries.push_back({assets[size_t(i)], i + 1});
    }
    WriteAndForget(path, entries);
    const InstanceID first = Manager().GetRemapper().GetHighestInstanceID() + 2;
    // Applies the scene mode rule to path id index + 1, so the probing thread can work out the ids
    // before the load returns them: index 0 has first + 2, index 149 has first + 300.
    auto idOf = [first](int index) { return first + 2 * (index + 1); };
    const int readsBefore = PersistenceTestAsset::s_ReadCount;

    LoadProgress progress;
    std::vector<Object*> reported;
    // The vector has no lock of its own, so this thread reads it only after joining the loader.
    // The same goes for ids.
    progress.callbacks.push_back(
        {[](Object* object, void* user) { static_cast<std::vector<Object*>*>(user)->push_back(object); }, &reported});
    std::atomic<bool> loaded {false};
    dynamic_array<InstanceID> ids;
    std::thread loader(
        [&]
        {
            Manager().LoadFileCompletely(path.c_str(), nullptr, &ids, kLoadFileSceneMode, &progress);
            loaded.store(true);
        });
    // 37 and 150 share no factor, so the probe passes through all the indices before it repeats:
    // 0, 37, 74, 111, 148, 35 and so on.
    for (int probe = 0; !loaded.load(); probe = (probe + 37) % kCount)
    {
        Object* found = Object::FindByInstanceIDThreadSafe(idOf(probe), Object::kFindThreadSafe);
        // Not finding an object yet is normal; what must not happen is finding one that is only
        // half read.
        if (found == nullptr)
            continue;
        PersistenceTestAsset* asset = static_cast<PersistenceTestAsset*>(found);
        // Expectations rather than assertions, because leaving the test here would destroy a
        // thread that has not been joined and end the program.
        EXPECT_EQ(asset->m_Value, 1000 + probe);
        EXPECT_EQ(asset->m_ThreadedCalls, 1);
    }
    loader.join();
    ASSERT_EQ(ids.size(), size_t(kCount));
    Manager().AwakeAllThreadedObjects();

    EXPECT_EQ(PersistenceTestAsset::s_ReadCount, readsBefore + kCount);
    ASSERT_EQ(reported.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i)
    {
        PersistenceTestAsset* asset = static_cast<PersistenceTestAsset*>(Object::IDToPointer(idOf(i)));
        ASSERT_NE(asset, nullptr) << i;
        EXPECT_EQ(reported[size_t(i)], asset) << i;
        EXPECT_EQ(asset->m_Value, 1000 + i);
        const int other = (i + 67) % kCount;
        EXPECT_EQ(asset->m_Other.GetInstanceID(), idOf(other));
        EXPECT_EQ(asset->m_OtherObject, Object::IDToPointer(idOf(other))) << i;
        EXPECT_EQ(asset->m_AfterLoadMode, kAwakeFromFileLoad);
    }
}

// The main thread takes a completed object into the live set while the loading thread reads
// another that refers to it and has found it in the table of threaded objects, but not yet cast
// it to its class. Taking it must not write the class bits that the cast reads.
TEST_F(PersistentManagerTest, TakingAnObjectWritesNothingTheLoaderCastsItsReferenceBy)
{
    const std::string path = PathTo("taken");
    PersistenceTestAsset* referenced = CreateAsset(1);
    PersistenceTestAsset* referring = CreateAsset(2);
    referring->m_Other = referenced;
    WriteAndForget(path, {{referenced, 1}, {referring, 2}});
    const InstanceID idReferenced = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    const InstanceID idReferring = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    // Leaves the referenced object complete in the threaded table, where the second load will find
    // it.
    Manager().LoadObjectsThreaded(&idReferenced, 1, nullptr);

    gHandshake.store(0, std::memory_order_relaxed);
    // Runs on the loading thread between finding the reference and casting it. Step 1 says that
    // the loader has arrived; step 2 lets it go on once the main thread has taken the object.
    PersistenceTestAsset::s_BeforeCastingTheReference = []
    {
        gHandshake.store(1, std::memory_order_relaxed);
        WaitForHandshake(2);
    };
    std::thread loader([&] { Manager().LoadObjectsThreaded(&idReferring, 1, nullptr); });
    WaitForHandshake(1);
    // Not an assertion: returning here would leave the loader waiting for step 2 with nobody to
    // set it.
    EXPECT_TRUE(Manager().TryTakeCompletedThreadedObject(idReferenced));
    // Must come before the join, which would otherwise wait for a loader that is itself waiting
    // for this step.
    gHandshake.store(2, std::memory_order_relaxed);
    loader.join();
    // A hook left installed would make a later read with a reference wait for a step that no test
    // sets.
    PersistenceTestAsset::s_BeforeCastingTheReference = nullptr;

    Object* taken = Object::IDToPointer(idReferenced);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetClassID(), PersistenceTestAsset::kClassID);
    Manager().AwakeAllThreadedObjects();
    PersistenceTestAsset* reader = static_cast<PersistenceTestAsset*>(Object::IDToPointer(idReferring));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->m_OtherAsset, taken);
}

// Entries taken out of the table one by one must not hide an entry still waiting for its read.
TEST_F(PersistentManagerTest, TakingAReadObjectLeavesAnUnreadOneToBeRead)
{
    const std::string path = PathTo("pending");
    WriteAndForget(path, {{CreateAsset(22, "B"), 2}, {CreateAsset(33, "C"), 3}});
    const InstanceID idB = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    const InstanceID idC = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 3);

    // C is read first and B is then only produced, so the table holds a complete entry and an
    // unread one side by side.
    Manager().LoadObjectsThreaded(&idC, 1, nullptr);
    PersistenceTestAsset* unread = static_cast<PersistenceTestAsset*>(Manager().ProduceObjectWithoutReading(idB));
    ASSERT_NE(unread, nullptr);
    // Still the default value; the stored 22 arrives only with the read.
    EXPECT_EQ(unread->m_Value, 0);
    // C is complete and is taken alone; B's read has not started.
    ASSERT_NE(Manager().LoadObjectByInstanceID(idC), nullptr);
    ASSERT_TRUE(Manager().HasThreadedObjects());

    // Integration has to carry out the outstanding read of B first. It fills the object produced
    // earlier instead of making another, so the pointer stays the same.
    Manager().IntegrateAllThreadedObjects();
    EXPECT_FALSE(Manager().HasThreadedObjects());
    EXPECT_EQ(Object::IDToPointer(idB), unread);
    EXPECT_EQ(unread->m_Value, 22);
    EXPECT_STREQ(unread->GetName(), "B");
}
