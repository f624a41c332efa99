/*
 * Checks the path between the game's scripts and the native iOS kits in both directions. Cloud
 * data comes in as base64 text, either queued as a message for a named object or passed straight
 * to the handler, and ends up as bytes in the listener's log. Saving, sharing and recording go out
 * through static script calls, and their effect is read back from the key-value store, the
 * presented share sheet or stderr.
 */
#include "Game/Services/Kit/ICloudSyncManager.h"
#include "Game/Services/Kit/ReplayKitManager.h"
#include "Game/Services/Kit/SimpleSharing.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "NativeKits/NativeKitEntries.h"
#include "Platform/AppKit/CloudKeyValueStore.h"
#include "Platform/AppKit/UI/ShareSheet.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cstring>

using GameTests::GameLog;
using GameTests::PlayListener;

namespace
{
class KitScripts : public GameTests::GameTest
{
};

managed::ArrayOf<uint8_t>* Bytes(const std::string& text)
{
    // The length comes from the string, not from a terminator, so zero bytes inside the text are
    // kept.
    auto* bytes = managed::ArrayOf<uint8_t>::New(text.size());
    std::memcpy(bytes->Data(), text.data(), text.size());
    return bytes;
}
} // namespace

// The manager's type is shut down for the process once its object is destroyed: one test.
TEST_F(KitScripts, CloudProgressArrivesAsBytesAndBadTextRaisesTheFormatError)
{
    Game::ICloudSyncManager* manager = Game::ICloudSyncManager::get_Instance();
    ASSERT_NE(manager, nullptr);
    Track(manager->get_gameObject());
    EXPECT_EQ(manager->get_gameObject()->get_name()->ToUTF8(), "QViOSRadirKit.ICloudSyncManager");
    manager->add_DataLoaded(PlayListener::Handler<Game::ICloudSyncManager::DataHandler>("data", "OnBytes", 1));
    GameLog().clear();

    // The kit's message reaches the object by its name in a later frame.
    EnqueueSendMessage("QViOSRadirKit.ICloudSyncManager", "NewGameDynamicDataLoadedHandler", "cHJvZwD/cmVzcw==");
    // Queuing alone runs no handler; the log fills only once the next frame delivers the message.
    EXPECT_TRUE(GameLog().empty());
    m_Frames->Frame();
    ASSERT_EQ(GameLog().size(), 1u);
    // The explicit length of 15 is the 5 characters of the prefix plus 10 payload bytes; without
    // it the string would stop at the embedded zero.
    EXPECT_EQ(GameLog()[0], std::string("data:prog\0\xffress", 15));

    // Empty text still raises the event, with an empty array.
    manager->NewGameDynamicDataLoadedHandler(managed::String::NewFromUTF8(""));
    ASSERT_EQ(GameLog().size(), 2u);
    EXPECT_EQ(GameLog()[1], "data:");

    // The exclamation mark is outside the base64 alphabet, so decoding throws before the listeners
    // run and the log stays at two entries.
    const auto raised = ScriptApiTests::CatchManaged(
        [&] { manager->NewGameDynamicDataLoadedHandler(managed::String::NewFromUTF8("not base64!")); });
    EXPECT_EQ(raised.className, "System.FormatException");
    EXPECT_EQ(GameLog().size(), 2u);

    Game::ICloudSyncManager::Save(Bytes("saved"));
    std::string stored;
    ASSERT_TRUE(CloudKeyValueStore::Default().GetData("ProgressSaveData", stored));
    EXPECT_EQ(stored, "saved");
    QViCloudProgressSyncSave(nullptr, 5); // no bytes behind a length: ignored
    ASSERT_TRUE(CloudKeyValueStore::Default().GetData("ProgressSaveData", stored));
    EXPECT_EQ(stored, "saved");
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { Game::ICloudSyncManager::Save(nullptr); }).className,
        "System.NullReferenceException");
}

TEST_F(KitScripts, SharingAndRecordingReachTheKit)
{
    Game::SimpleSharing::Share(managed::String::NewFromUTF8("My run"), nullptr);
    ShareSheet* sheet = ShareSheet::Presented();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Items().size(), 2u);
    EXPECT_EQ(sheet->Items()[1].text, "My run");
    ShareSheet::Finish(false);

    // Capturing has to begin before the calls, and the exact comparison also fixes their order.
    testing::internal::CaptureStderr();
    Game::ReplayKitManager::StartRecording();
    Game::ReplayKitManager::StopRecordingAndDiscard();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "RKStartRecording\nRKStopRecordingAndDiscardIt\n");
}
