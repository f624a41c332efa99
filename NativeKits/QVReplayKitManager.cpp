/*
 * Both recording calls have empty bodies; the shared instance is created on first use and not
 * deleted.
 */
#include "NativeKits/QVReplayKitManager.h"

QVReplayKitManager& QVReplayKitManager::sharedInstance()
{
    static QVReplayKitManager* instance = new QVReplayKitManager();
    return *instance;
}

void QVReplayKitManager::startRecordingWithMicrophoneEnabled(bool /*microphoneEnabled*/) { }

void QVReplayKitManager::stopRecordingAndPresentPreviewController() { }
