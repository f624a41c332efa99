#pragma once

// The kit's screen-recording service: its recording calls do nothing, so it never records.
class QVReplayKitManager
{
public:
    static QVReplayKitManager& sharedInstance();

    void startRecordingWithMicrophoneEnabled(bool microphoneEnabled);
    void stopRecordingAndPresentPreviewController();
    bool recording() const { return m_Recording; }

private:
    bool m_Recording = false; // nothing sets it
};
