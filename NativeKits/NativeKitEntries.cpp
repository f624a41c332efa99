/*
 * Turns C calls from the scripts into calls on the kit's shared instances for the game service,
 * progress sync, sharing and screen recording. Pointers are checked or copied into strings here,
 * before the kit's C++ methods see them. The entries keep no state of their own.
 */
#include "NativeKits/NativeKitEntries.h"

#include "NativeKits/QVGameCenter.h"
#include "NativeKits/QVReplayKitManager.h"
#include "NativeKits/QVSimpleSharing.h"
#include "NativeKits/QViCloudProgressSync.h"
#include "Platform/AppKit/PlatformConsole.h"

#include <string>

namespace
{
// Constructing a std::string from a null pointer is undefined, so null is replaced by the empty
// text first.
std::string KitText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

extern "C"
{
    void QVGameCenterInit()
    {
        // The returned instance is dropped; the entry exists for the access itself.
        QVGameCenter::sharedInstance();
    }

    void QVGameCenterReportScore(const char* leaderboardID, int32_t score)
    {
        if (leaderboardID != nullptr)
            QVGameCenter::sharedInstance().reportScore(score, leaderboardID);
    }

    void QVGameCenterReportAchievement(const char* achievementID, float percentComplete)
    {
        // The percentage is passed on as given; nothing here limits its range.
        if (achievementID != nullptr)
            QVGameCenter::sharedInstance().reportAchievementIdentifier(achievementID, percentComplete);
    }

    void QVGameCenterShowGameCenter()
    {
        QVGameCenter::sharedInstance().presentGameCenterViewController();
    }

    void QVGameCenterShowLeaderboard(const char* leaderboardID)
    {
        if (leaderboardID != nullptr)
            QVGameCenter::sharedInstance().presentLeaderboardViewController(leaderboardID);
    }

    void QVGameCenterLoadAchievements()
    {
        QVGameCenter::sharedInstance().loadAchievements();
    }

    void QVGameCenterResetAchievements()
    {
        QVGameCenter::sharedInstance().resetAchievements();
    }

    void QVGameCenterRetrieveTop3Scores(const char* leaderboardID)
    {
        if (leaderboardID != nullptr)
            QVGameCenter::sharedInstance().retrieveTop3ScoresInLeaderboard(std::string(leaderboardID));
    }

    void QVGameCenterRetrieve3ScoresAroundCurrentPlayer(const char* leaderboardID)
    {
        if (leaderboardID != nullptr)
            QVGameCenter::sharedInstance().retrieve3ScoresAroundCurrentPlayerInLeaderboard(std::string(leaderboardID));
    }

    void QViCloudProgressSyncInit()
    {
        QViCloudProgressSync::sharedInstance();
    }

    void QViCloudProgressSyncSynchronize()
    {
        QViCloudProgressSync::sharedInstance().synchronize();
    }

    void QViCloudProgressSyncSave(const void* bytes, uint32_t length)
    {
        // Null with length 0 is let through and saves empty data; null with a positive length
        // would make the copy below read from a null pointer.
        if (bytes == nullptr && length > 0)
            return;
        // The copy goes by length, so zero bytes within the progress data are kept.
        const std::string data = length > 0 ? std::string(static_cast<const char*>(bytes), length) : std::string();
        QViCloudProgressSync::sharedInstance().saveProgressData(data);
    }

    void QVSimpleSharingShareScreenshot(const char* message, const char* url)
    {
        // Unlike a null identifier, a null message or url does not cancel the call: the screenshot
        // is shared with empty text in its place.
        QVSimpleSharing::sharedInstance().shareScreenshotWithMessage(KitText(message), KitText(url));
    }

    void QVReplayKitStartRecordingWithMicrophone()
    {
        QVReplayKitManager::sharedInstance().startRecordingWithMicrophoneEnabled(true);
        // Written whatever came of the call above, so the line shows that a start was requested,
        // not that recording began.
        SystemLog("RKStartRecordingWithMicrophone\n");
    }

    void QVReplayKitStartRecording()
    {
        QVReplayKitManager::sharedInstance().startRecordingWithMicrophoneEnabled(false);
        SystemLog("RKStartRecording\n");
    }

    void QVReplayKitStopRecordingAndPresentPreview()
    {
        QVReplayKitManager::sharedInstance().stopRecordingAndPresentPreviewController();
        SystemLog("RKStopRecordingAndPresentPreviewController\n");
    }

    void QVReplayKitStopRecordingAndDiscard()
    {
        SystemLog("RKStopRecordingAndDiscardIt\n");
    }
}
