/*
 * Reduces two fixed type texts to CRC-32 tags and stops the program when sound code runs off the
 * main thread. Each tag is a function-local static, so its text is hashed on the first call and
 * later calls return the stored value.
 */
#include "Runtime/Audio/sound/SoundUserData.h"

#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdlib>
#include <cstring>

// The tag comes from these exact characters, so any edit here changes it.
const char* const kSoundInstanceTypeText
    = "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
const char* const kSoundChannelInstanceTypeText
    = "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";

namespace
{
uint32_t TypeTextTag(const char* text)
{
    // strlen leaves the terminating zero out of the CRC.
    return CRCDone(UpdateCRC32(CRCBegin(), text, std::strlen(text)));
}
} // namespace

uint32_t SoundInstanceUserDataTag()
{
    static const uint32_t tag = TypeTextTag(kSoundInstanceTypeText);
    return tag;
}

uint32_t SoundChannelInstanceUserDataTag()
{
    static const uint32_t tag = TypeTextTag(kSoundChannelInstanceTypeText);
    return tag;
}

void CheckAudioMainThread(const char* signature)
{
    if (Thread::CurrentThreadIsMainThread())
        return;
    const CoreString message = FormatString("Function %s may only be called from main thread!", signature);
    RADIR_LOG_ERROR(message.c_str());
    std::abort();
}
