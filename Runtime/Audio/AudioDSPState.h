#pragma once

#include <atomic>
#include <cstdint>

// The process-wide record that the master unit and native effects read while they mix.
//
// Threads: after start-up the master unit's process callback (mixer thread) is the only writer of
// the clock; the main thread writes the rest. Every field is atomic, since the mixer thread reads
// them all while the main thread writes.
struct AudioDSPState
{
    std::atomic<uint64_t> dspClock {0}; // output sample frames
    std::atomic<uint32_t> flags {0};
    std::atomic<int32_t> sampleRate {0};
    std::atomic<int32_t> dspBufferSize {0};
};

enum AudioDSPStateFlags : uint32_t
{
    kAudioDSPStateRunning = 0x1,
    kAudioDSPStatePlayerPaused = 0x2,
};

AudioDSPState& GetAudioDSPState();
