/*
 * Runs the progress sync against the cloud store and checks which changes reach the scripts and
 * when data reaches the store's file. Most tests build their own sync object, post an outside
 * change and take the messages sent since the last look; taking them empties the list, so each
 * check sees just its own step. Each sync is a local object, so its observers are removed when the
 * test ends.
 */
#include "NativeKits/NativeKitEntries.h"
#include "NativeKits/QViCloudProgressSync.h"
#include "NativeKits/Tests/KitTestFixture.h"
#include "Platform/AppKit/CloudKeyValueStore.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"

using KitTests::KitFixture;

namespace
{
// The explicit length of 10 keeps the bytes after the zero, where a plain literal would end at
// "prog". Ten bytes are three groups of three and one left over, hence 16 base64 characters ending
// in "==".
const std::string kProgress("prog\0\xffress", 10); // base64 -w0: cHJvZwD/cmVzcw==
}

TEST_F(KitFixture, AnOutsideChangeOfTheProgressKeySendsItsBase64Once)
{
    QViCloudProgressSync sync;
    CloudKeyValueStore::Default().SetData("ProgressSaveData", kProgress);
    // The key is listed twice between two foreign ones, so a single message shows that the walk
    // skips "Other" and stops at the first match.
    CloudKeyValueStore::PostOutsideChange(
        {"Other", "ProgressSaveData", "ProgressSaveData", "Last"}, kCloudStoreServerChange);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].object, "QViOSRadirKit.ICloudSyncManager");
    EXPECT_EQ(sent[0].method, "NewGameDynamicDataLoadedHandler");
    EXPECT_EQ(sent[0].text, "cHJvZwD/cmVzcw==");

    CloudKeyValueStore::PostOutsideChange({"Other", "Last"}, kCloudStoreServerChange);
    CloudKeyValueStore::PostOutsideChangeWithoutKeys(kCloudStoreServerChange);
    EXPECT_TRUE(TakeSent().empty());

    // A removed value is news too: the empty text.
    CloudKeyValueStore::Default().Remove("ProgressSaveData");
    CloudKeyValueStore::PostOutsideChange({"ProgressSaveData"}, kCloudStoreInitialSyncChange);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "");
}

// What the cloud held at launch arrives with the first synchronisation, once: another device's
// progress reaches a player that only starts the sync.
TEST_F(KitFixture, TheProgressTheCloudHeldAtLaunchIsSentAtTheFirstSynchronisation)
{
    {
        // A separate store object writes the file and is gone before the sync starts, standing for
        // data left by an earlier run.
        CloudKeyValueStore cloud(m_Folder + "/player/Library/CloudKeyValueStore.txt");
        ASSERT_TRUE(cloud.SetData("ProgressSaveData", kProgress));
        ASSERT_TRUE(cloud.Synchronize());
    }
    TakeSent();
    // Construction alone has to deliver the message, which works because the observer is added
    // before the first synchronisation.
    QViCloudProgressSync sync;
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "NewGameDynamicDataLoadedHandler");
    EXPECT_EQ(sent[0].text, "cHJvZwD/cmVzcw==");
    sync.synchronize();
    EXPECT_TRUE(TakeSent().empty()) << "announced once";
}

TEST_F(KitFixture, AQuotaViolationIsNotForwardedAsNewData)
{
    QViCloudProgressSync sync;
    CloudKeyValueStore::Default().SetData("ProgressSaveData", kProgress);
    CloudKeyValueStore::PostOutsideChange({"ProgressSaveData"}, kCloudStoreQuotaViolationChange);
    EXPECT_TRUE(TakeSent().empty());
    // Same key and same data with another reason: the reason alone held the first notice back.
    CloudKeyValueStore::PostOutsideChange({"ProgressSaveData"}, kCloudStoreAccountChange);
    EXPECT_EQ(TakeSent().size(), 1u);
}

TEST_F(KitFixture, SavedProgressReachesTheFileAtTheNextSynchronisation)
{
    QViCloudProgressSync sync;
    const int synchronised = CloudKeyValueStore::Default().SynchronizeCount();
    sync.saveProgressData(kProgress);
    // Saving must leave the count as it was; the foreground notice below then raises it by exactly
    // one.
    EXPECT_EQ(CloudKeyValueStore::Default().SynchronizeCount(), synchronised);
    PostNotification(kApplicationWillEnterForegroundNotification, nullptr, {});
    EXPECT_EQ(CloudKeyValueStore::Default().SynchronizeCount(), synchronised + 1);

    // A second store object on the same file sees what was written there, and the comparison
    // covers the zero byte and 0xff as well.
    CloudKeyValueStore again(m_Folder + "/player/Library/CloudKeyValueStore.txt");
    std::string data;
    ASSERT_TRUE(again.GetData("ProgressSaveData", data));
    EXPECT_EQ(data, kProgress);
}
