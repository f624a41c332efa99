#pragma once

#include <string>
#include <vector>

// The machine's side of the stand-in: the audio device it pretends to have, where the mix goes,
// and, for tests, refusals to inject and a record of the calls made.
namespace AudioKit
{
struct DeviceProfile
{
    int driverCount = 1;
    int sampleRate = 48000; // the device's own rate
    int maxSampleRate = 96000; // software formats above it are refused as invalid parameters
    int speakerMode = 2; // the control panel's speaker mode
    int maxSpeakerMode = 7; // speaker modes above it are refused
    // The caller steps the mix with System::mixFrames; no mixer thread runs.
    bool manualMixing = false;
    // The mix goes into this WAV file (16-bit PCM) instead of the null sink.
    std::string wavPath;
    // Seconds since an arbitrary origin, callable from the mixer thread: the mixer thread keeps
    // the mixed length equal to the time passed since init. Null is the monotonic real clock.
    double (*clock)() = nullptr;
};

// Applies to systems initialised afterwards.
void SetDeviceProfile(const DeviceProfile& profile);
DeviceProfile GetDeviceProfile();

// The next `count` calls of the named operation ("System::init", "DSP::addInput", ...) answer
// `result` without effect; a count of -1 refuses every call.
void FailCalls(const char* operation, int result, int count = 1);
void ClearFailedCalls();

// Every call of the kit's public operations while recording is on: the name, and for some a
// space and the object's name ("ChannelGroup::release FX_UseVol").
void SetCallRecording(bool on);
std::vector<std::string> GetRecordedCalls();
void ClearRecordedCalls();

// Records the call and answers a refusal injected for it (0 when none). Called by each operation.
// Calls the kit makes of itself, inside an InternalCallScope, are neither recorded nor refused.
int EnterCall(const char* operation, const char* detail = nullptr);

class InternalCallScope
{
public:
    InternalCallScope();
    ~InternalCallScope();
    InternalCallScope(const InternalCallScope&) = delete;
    InternalCallScope& operator=(const InternalCallScope&) = delete;
};
} // namespace AudioKit
