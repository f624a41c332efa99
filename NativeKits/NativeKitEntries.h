#pragma once

#include <cstdint>

// The kit's script plug-in entries. Texts are zero-terminated UTF-8, the caller's for the call; a
// null text is the empty text, and a null identifier ignores the call. Nothing answers here:
// results come later as script messages. Main thread.
extern "C"
{
    void QVGameCenterInit();
    void QVGameCenterReportScore(const char* leaderboardID, int32_t score);
    void QVGameCenterReportAchievement(const char* achievementID, float percentComplete);
    void QVGameCenterShowGameCenter();
    void QVGameCenterShowLeaderboard(const char* leaderboardID);
    void QVGameCenterLoadAchievements();
    void QVGameCenterResetAchievements();
    void QVGameCenterRetrieveTop3Scores(const char* leaderboardID);
    void QVGameCenterRetrieve3ScoresAroundCurrentPlayer(const char* leaderboardID);
    void QViCloudProgressSyncInit();
    void QViCloudProgressSyncSynchronize();
    void QViCloudProgressSyncSave(const void* bytes, uint32_t length);
    void QVSimpleSharingShareScreenshot(const char* message, const char* url);
    void QVReplayKitStartRecordingWithMicrophone();
    void QVReplayKitStartRecording();
    void QVReplayKitStopRecordingAndPresentPreview();
    void QVReplayKitStopRecordingAndDiscard();
}
