#pragma once

#include <cstdint>

// What the kit keeps as a sound's or a channel's user data: a type tag, the engine object, the
// type's name. The tags are the CRC-32 of the type texts, so a record of the wrong kind is known.
struct SoundUserData
{
    uint32_t tag;
    void* owner;
    const char* typeName;
};

extern const char* const kSoundInstanceTypeText;
extern const char* const kSoundChannelInstanceTypeText;
// Computed once, on first use.
uint32_t SoundInstanceUserDataTag();
uint32_t SoundChannelInstanceUserDataTag();

// Every sound and channel operation belongs to the main thread: from another thread this logs
// "Function <signature> may only be called from main thread!" and stops the program.
void CheckAudioMainThread(const char* signature);
