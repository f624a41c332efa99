/*
 * Holds one playable sound, either as float samples decoded up front or as a stream decoded piece
 * by piece through a small buffer. Raw memory and user callbacks enter through Initialize, single
 * files through OpenFile, and banks through OpenBank, which creates one child sound per bank
 * sample. A deferred open stores its arguments first and runs OpenBank later, with the open state
 * telling callers how far it is. Teardown goes through Destroy, which stops the channels under the
 * system's mix lock before any memory goes away. Loop points are inclusive frame indices.
 */
#include "Platform/AudioKit/Sound.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Banks/SoundBankDecoder.h"
#include "Platform/AudioKit/Banks/VorbisDecoder.h"
#include "Platform/AudioKit/MPEGFileSource.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/WavFileSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace AudioKit
{
namespace
{
constexpr unsigned int kSoundDefaultDecodeBytes = 16384;
constexpr int kSoundMaxChannels = 8;
} // namespace

Sound::Sound(System* system)
    : m_System(system)
{
}

// Frees what this object owns itself. Child sounds are not touched here; Destroy deletes them
// first.
Sound::~Sound()
{
    // One release for each key recorded by OpenBank, so the shared Vorbis setups are given back as
    // often as they were acquired, also after an open that failed halfway.
    for (int i = 0; i < m_SetupKeyCount; ++i)
        ReleaseVorbisSetup(m_SetupKeys[i]);
    Free(m_SetupKeys, kMemoryNormal);
    Free(m_Samples, kMemorySampleData);
    Free(m_StreamBuffer, kMemoryStreamDecode);
    Free(m_DeferredName, kMemoryNormal);
    if (m_File != nullptr)
        AudioKit::Delete(m_File, kMemoryNormal);
}

// Zero marks a format that Decode cannot handle; Initialize relies on this to refuse it before
// dividing by the frame size.
int Sound::BytesPerSample() const
{
    switch (m_Format)
    {
    case kFormatPCM8: return 1;
    case kFormatPCM16: return 2;
    case kFormatPCM24: return 3;
    case kFormatPCM32:
    case kFormatPCMFloat: return 4;
    default: return 0;
    }
}

// Converts interleaved PCM to floats, nominally from -1 to 1. `out` needs room for frames times
// channels values.
bool Sound::Decode(const void* data, unsigned int frames, float* out) const
{
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(m_Channels);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < count; ++i)
    {
        switch (m_Format)
        {
        // 8-bit PCM is unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 becomes
        // about 0.992.
        case kFormatPCM8: out[i] = (static_cast<int>(bytes[i]) - 128) / 128.0f; break;
        case kFormatPCM16:
        {
            int16_t value;
            // Copied rather than cast, since the source bytes need not be aligned for a 16-bit
            // read.
            std::memcpy(&value, bytes + i * 2, 2);
            out[i] = value / 32768.0f;
            break;
        }
        case kFormatPCM24:
        {
            // The three little-endian bytes go into the top of a 32-bit word, and the shift back
            // down extends the sign: 00 00 80 becomes 0x80000000, then -8388608, which scales to
            // -1.
            const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(bytes[i * 3]) << 8
                                      | static_cast<uint32_t>(bytes[i * 3 + 1]) << 16
                                      | static_cast<uint32_t>(bytes[i * 3 + 2]) << 24)
                >> 8;
            out[i] = static_cast<float>(value) / 8388608.0f;
            break;
        }
        case kFormatPCM32:
        {
            int32_t value;
            std::memcpy(&value, bytes + i * 4, 4);
            out[i] = static_cast<float>(static_cast<double>(value) / 2147483648.0);
            break;
        }
        case kFormatPCMFloat: std::memcpy(&out[i], bytes + i * 4, 4); break;
        default: return false;
        }
    }
    return true;
}

// Sets up a sound from raw memory or a read callback. Both need the creation info, because neither
// kind of data carries a header with its format, channels or rate.
int Sound::Initialize(const char* data, unsigned int mode, const CreateSoundInfo* info)
{
    // Files and banks are the codecs' business; raw and user data describe themselves here.
    if ((mode & (kModeOpenUser | kModeOpenRaw)) == 0 || info == nullptr)
        return kResultFormat;
    m_Mode = mode;
    m_Format = info->format;
    m_Channels = info->numChannels;
    m_Frequency = static_cast<float>(info->defaultFrequency);
    const int sampleBytes = BytesPerSample();
    if (sampleBytes == 0 || m_Channels < 1 || m_Channels > kSoundMaxChannels || info->defaultFrequency <= 0)
        return kResultInvalidParam;
    const unsigned int frameBytes = static_cast<unsigned int>(sampleBytes * m_Channels);
    // A trailing partial frame is dropped: 1003 bytes of 16-bit stereo give 250 frames, and the
    // default loop runs from 0 to 249.
    m_LengthFrames = info->length / frameBytes;
    m_LoopStart = 0;
    m_LoopEnd = m_LengthFrames > 0 ? m_LengthFrames - 1 : 0;
    m_UserData = info->userData;

    if ((mode & kModeOpenUser) != 0)
    {
        m_ReadCallback = info->pcmReadCallback;
        if (m_ReadCallback == nullptr)
            return kResultInvalidParam;
        unsigned int decodeBytes = info->decodeBufferSize != 0 ? info->decodeBufferSize : kSoundDefaultDecodeBytes;
        // Rounds down to whole frames but keeps at least one: 16384 bytes with 6-byte frames
        // become 16380. With a buffer smaller than a frame, the read loops would ask for zero
        // frames and never advance.
        decodeBytes = std::max(frameBytes, decodeBytes / frameBytes * frameBytes);
        m_StreamBuffer = Allocate(decodeBytes, kMemoryStreamDecode);
        if (m_StreamBuffer == nullptr)
            return kResultMemory;
        m_StreamBufferBytes = decodeBytes;
        m_IsStream = (mode & kModeCreateStream) != 0;
        // A user stream stops here without a sample buffer; its callback is first called when
        // ReadStream needs data.
        if (m_IsStream)
            return kResultOK;
    }
    else if (data == nullptr || (mode & kModeOpenMemory) == 0)
        return kResultInvalidParam;

    const size_t samples = static_cast<size_t>(m_LengthFrames) * static_cast<size_t>(m_Channels);
    // Asks for at least one float, so an empty sound still gets a buffer and a null result can
    // only mean that memory ran out.
    m_Samples = static_cast<float*>(Allocate(std::max<size_t>(samples, 1) * sizeof(float), kMemorySampleData));
    if (m_Samples == nullptr)
        return kResultMemory;
    // With no read callback this is raw memory, which is decoded in one go.
    if (m_ReadCallback == nullptr)
        return Decode(data, m_LengthFrames, m_Samples) ? kResultOK : kResultFormat;
    // A user sample is read whole, now.
    unsigned int done = 0;
    while (done < m_LengthFrames)
    {
        const unsigned int frames = std::min(m_LengthFrames - done, m_StreamBufferBytes / frameBytes);
        // Any result but success fails the whole sound, including "not ready", which a stream
        // would bridge with silence.
        if (m_ReadCallback(this, m_StreamBuffer, frames * frameBytes) != kResultOK)
            return kResultFileBad;
        Decode(m_StreamBuffer, frames, m_Samples + static_cast<size_t>(done) * static_cast<size_t>(m_Channels));
        done += frames;
    }
    return kResultOK;
}

// Fills `out` with up to `frames` decoded frames and returns how many are valid. A count below the
// request means the source ended, failed or, for a file, has nothing more at the moment. Requests
// larger than the stream buffer are served in several rounds.
unsigned int Sound::ReadStream(float* out, unsigned int frames)
{
    const unsigned int frameBytes = static_cast<unsigned int>(BytesPerSample() * m_Channels);
    unsigned int done = 0;
    while (done < frames)
    {
        const unsigned int count = std::min(frames - done, m_StreamBufferBytes / frameBytes);
        if (m_File != nullptr)
        {
            // A file still arriving answers short or not ready: play what there is.
            unsigned int got = 0;
            const int result = m_File->Read(m_StreamBuffer, count * frameBytes, &got);
            // Only whole frames are decoded and counted, so `done` stays a valid frame offset into
            // `out`.
            const unsigned int read = got / frameBytes;
            Decode(m_StreamBuffer, read, out + static_cast<size_t>(done) * static_cast<size_t>(m_Channels));
            done += read;
            // The frames that did arrive are already counted, so a short or failed read still
            // plays its part before the loop ends.
            if (result != kResultOK || read < count)
                break;
            continue;
        }
        const int result = m_ReadCallback(this, m_StreamBuffer, count * frameBytes);
        if (result == kResultNotReady)
        {
            // A producer that has nothing yet starves the stream, which plays silence meanwhile.
            std::fill(out + static_cast<size_t>(done) * static_cast<size_t>(m_Channels),
                out + static_cast<size_t>(frames) * static_cast<size_t>(m_Channels), 0.0f);
            // Reports the full count although the tail is silence, so the caller does not take the
            // gap for the end of the stream.
            return frames;
        }
        if (result != kResultOK)
            break;
        Decode(m_StreamBuffer, count, out + static_cast<size_t>(done) * static_cast<size_t>(m_Channels));
        done += count;
    }
    return done;
}

int Sound::release()
{
    if (const int refused = EnterCall("Sound::release"))
        return refused;
    Destroy();
    return kResultOK;
}

// Ends the sound and deletes the object itself, so nothing may touch it afterwards. Children go
// before their bank.
void Sound::Destroy()
{
    System* system = m_System;
    // Held to the end of the function, so the mixer cannot use a channel of this sound while it is
    // taken apart. The lock is reached through the system rather than this object, so it can still
    // be released after the deletion below.
    std::lock_guard<std::recursive_mutex> lock(system->MixLock());
    for (int i = 0; i < m_SubSoundCount; ++i)
    {
        // Channels are stopped before the deletion, as they would otherwise go on reading freed
        // samples.
        system->StopChannelsOf(m_SubSounds[i]);
        AudioKit::Delete(m_SubSounds[i], kMemoryNormal);
    }
    Free(m_SubSounds, kMemoryNormal);
    m_SubSounds = nullptr;
    m_SubSoundCount = 0;
    system->StopChannelsOf(this);
    // Only a sound without a parent is reported to the system; a child is known through its bank's
    // table.
    if (m_Parent == nullptr)
        system->ForgetSound(this);
    else
    {
        // A subsound released alone leaves its bank.
        Sound* parent = m_Parent;
        for (int i = 0; i < parent->m_SubSoundCount; ++i)
        {
            // The slot is cleared but not closed up, so the other subsounds keep their indices.
            // getSubSound then refuses this index.
            if (parent->m_SubSounds[i] == this)
                parent->m_SubSounds[i] = nullptr;
        }
    }
    AudioKit::Delete(this, kMemoryNormal);
}

// Prepares a child of a bank: sets its format and allocates its float buffer, but leaves the
// samples unwritten. OpenBank decodes into the buffer right after.
int Sound::InitializeDecoded(Sound* parent, unsigned int mode, float frequency, int channels, unsigned int frames)
{
    m_Parent = parent;
    m_Mode = mode;
    m_Format = kFormatPCMFloat;
    m_Channels = channels;
    m_Frequency = frequency;
    m_LengthFrames = frames;
    m_LoopStart = 0;
    m_LoopEnd = frames > 0 ? frames - 1 : 0;
    const size_t samples = std::max<size_t>(size_t(frames) * size_t(channels), 1);
    m_Samples = static_cast<float*>(Allocate(samples * sizeof(float), kMemorySampleData));
    return m_Samples != nullptr ? kResultOK : kResultMemory;
}

FileCallbacks Sound::GetFileCallbacks(const CreateSoundInfo* info) const
{
    FileCallbacks callbacks;
    // The open callback decides for the whole set. Once the caller names one, its other callbacks
    // are taken too, even null ones, and never mixed with the system's.
    if (info != nullptr && info->fileOpen != nullptr)
    {
        callbacks.open = info->fileOpen;
        callbacks.close = info->fileClose;
        callbacks.read = info->fileRead;
        callbacks.seek = info->fileSeek;
    }
    else
        m_System->GetFileCallbacks(callbacks.open, callbacks.close, callbacks.read, callbacks.seek);
    return callbacks;
}

// Opens a single file, MPEG or else WAV, and either keeps the source for streaming or reads all of
// it into float samples. The source passes to m_File only when a stream is fully set up; on the
// other paths it is deleted at the end.
int Sound::OpenFile(int soundType, const char* name, unsigned int mode, const CreateSoundInfo* info)
{
    m_Mode = mode;
    m_UserData = info != nullptr ? info->userData : nullptr;
    PCMFileSource* file = soundType == kSoundTypeMpeg ? static_cast<PCMFileSource*>(New<MPEGFileSource>(kMemoryNormal))
                                                      : New<WavFileSource>(kMemoryNormal);
    if (file == nullptr)
        return kResultMemory;
    int result = file->Open(name, GetFileCallbacks(info));
    if (result == kResultOK)
    {
        m_Format = file->Format();
        m_Channels = file->Channels();
        m_Frequency = float(file->Frequency());
        const unsigned int frameBytes = unsigned(BytesPerSample() * m_Channels);
        // The length is what the source knew at open. For an MPEG download still arriving, a
        // stream can go on to deliver more frames than this.
        m_LengthFrames = file->DataBytes() / frameBytes;
        m_LoopStart = 0;
        m_LoopEnd = m_LengthFrames > 0 ? m_LengthFrames - 1 : 0;
        if ((mode & kModeCreateStream) != 0)
        {
            unsigned int decodeBytes = info != nullptr && info->decodeBufferSize != 0 ? info->decodeBufferSize
                                                                                       : kSoundDefaultDecodeBytes;
            decodeBytes = std::max(frameBytes, decodeBytes / frameBytes * frameBytes);
            m_StreamBuffer = Allocate(decodeBytes, kMemoryStreamDecode);
            if (m_StreamBuffer == nullptr)
                result = kResultMemory;
            else
            {
                m_StreamBufferBytes = decodeBytes;
                m_IsStream = true;
                // From here the destructor owns the source, so this path must return before the
                // deletion at the end.
                m_File = file;
                return kResultOK;
            }
        }
        else
        {
            const size_t bytes = size_t(m_LengthFrames) * frameBytes;
            // Both allocations are made before either is checked. On failure `data` is freed
            // below, while m_Samples stays with the object until its destructor runs.
            void* data = Allocate(std::max<size_t>(bytes, 1), kMemoryStreamFile);
            m_Samples = static_cast<float*>(
                Allocate(std::max<size_t>(size_t(m_LengthFrames) * size_t(m_Channels), 1) * sizeof(float), kMemorySampleData));
            unsigned int got = 0;
            if (data == nullptr || m_Samples == nullptr)
                result = kResultMemory;
            else
            {
                result = file->Read(data, unsigned(bytes), &got);
                // A sample needs the whole data chunk.
                if (got != bytes)
                    result = result == kResultOK || result == kResultFileEOF ? kResultFileBad : result;
                else
                    result = Decode(data, m_LengthFrames, m_Samples) ? kResultOK : kResultFormat;
            }
            Free(data, kMemoryStreamFile);
        }
    }
    AudioKit::Delete(file, kMemoryNormal);
    return result;
}

// Gets a bank's bytes, either borrowed from the caller's memory or read from a file into a new
// buffer. `owned` tells the caller whether to free `bytes`, and can be true even when the result
// is an error.
int Sound::ReadBankBytes(const char* nameOrData, unsigned int mode, const CreateSoundInfo* info, uint8_t*& bytes,
    size_t& size, bool& owned)
{
    owned = false;
    if ((mode & kModeOpenMemory) != 0)
    {
        if (nameOrData == nullptr || info == nullptr || info->length == 0)
            return kResultInvalidParam;
        // No copy is made, so the caller's memory must stay valid until the bank has been decoded.
        // The length has to come from the creation info.
        bytes = reinterpret_cast<uint8_t*>(const_cast<char*>(nameOrData));
        size = info->length;
        return kResultOK;
    }
    if (nameOrData == nullptr)
        return kResultInvalidParam;
    const unsigned int offset = info != nullptr ? info->fileOffset : 0;
    const unsigned int wanted = info != nullptr ? info->length : 0;
    // A caller's own callbacks read names that are no path (a download): never hand those to the
    // system's file callbacks.
    const FileCallbacks callbacks = GetFileCallbacks(info);
    const FileOpenCallback open = callbacks.open;
    const FileCloseCallback close = callbacks.close;
    const FileReadCallback read = callbacks.read;
    const FileSeekCallback seek = callbacks.seek;
    if (open == nullptr || close == nullptr || read == nullptr || seek == nullptr)
        return kResultFileNotFound;
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    if (const int result = open(nameOrData, 0, &fileSize, &handle, &userData))
        return result;
    int result = kResultOK;
    // Summed in 64 bits so that a large offset plus length cannot wrap. With a file of 1000 bytes
    // and offset 100, no length means 900 bytes up to the end, while a length of 950 would end at
    // 1050 and is refused.
    const uint64_t end = uint64_t(offset) + (wanted != 0 ? wanted : (fileSize > offset ? fileSize - offset : 0));
    if (offset >= fileSize || end > fileSize)
        result = kResultFileBad;
    else
    {
        size = size_t(end - offset);
        bytes = static_cast<uint8_t*>(Allocate(size, kMemoryStreamFile));
        // Set as soon as the buffer exists, so that a failed seek or read below still gets it
        // freed.
        owned = bytes != nullptr;
        if (bytes == nullptr)
            result = kResultMemory;
        else if ((result = seek(handle, offset, userData)) == kResultOK)
        {
            unsigned int got = 0;
            result = read(handle, bytes, unsigned(size), &got, userData);
            // The bank must arrive complete in this one read; a short count or an end-of-file
            // result is reported as a bad file.
            if (result == kResultFileEOF || (result == kResultOK && got != size))
                result = kResultFileBad;
        }
    }
    // Reached on success and failure alike, so each successful open is matched by a close.
    close(handle, userData);
    return result;
}

// Parses a bank and decodes all its samples into child sounds, after which the bank's bytes are no
// longer needed. On an error, the children and setup keys made so far stay attached for Destroy
// and the destructor to clean up.
int Sound::OpenBank(const char* nameOrData, unsigned int mode, const CreateSoundInfo* info)
{
    m_Mode = mode;
    uint8_t* bytes = nullptr;
    size_t size = 0;
    bool owned = false;
    int result = ReadBankBytes(nameOrData, mode, info, bytes, size, owned);
    SoundBankInfo bank;
    if (result == kResultOK)
        result = ParseSoundBank(bytes, size, mode, bank);
    if (result == kResultOK)
    {
        m_SubSounds = static_cast<Sound**>(Allocate(bank.samples.size() * sizeof(Sound*), kMemoryNormal));
        m_SetupKeys = static_cast<uint32_t*>(Allocate(bank.samples.size() * sizeof(uint32_t), kMemoryNormal));
        if (m_SubSounds == nullptr || m_SetupKeys == nullptr)
            result = kResultMemory;
    }
    // The Vorbis setups are all acquired before the first sample is decoded, so a bank with an
    // unusable setup fails early.
    for (size_t i = 0; result == kResultOK && bank.codec == kBankCodecVorbis && i < bank.samples.size(); ++i)
    {
        bool referenced = false;
        result = AcquireVorbisSetup(bytes, bank, bank.samples[i], referenced);
        // Recorded whatever the result was: a reference that was taken must be released by the
        // destructor. There is at most one key per sample, which is the size of the array.
        if (referenced)
            m_SetupKeys[m_SetupKeyCount++] = bank.samples[i].vorbisKey;
    }
    for (size_t i = 0; result == kResultOK && i < bank.samples.size(); ++i)
    {
        const SoundBankSample& sample = bank.samples[i];
        Sound* sub = New<Sound>(kMemoryNormal, m_System);
        if (sub == nullptr)
        {
            result = kResultMemory;
            break;
        }
        // Entered in the table before it is initialized, so a child whose decoding fails is still
        // found and deleted by Destroy.
        m_SubSounds[m_SubSoundCount++] = sub;
        result = sub->InitializeDecoded(this, mode, float(sample.frequency), bank.channels, sample.lengthFrames);
        if (result == kResultOK)
            result = DecodeBankSample(bytes, bank, sample, bank.channels, sub->m_Samples);
        // The guard keeps the length minus one from wrapping around for an empty sample. Loop
        // points beyond the data are pulled back to the last frame.
        if (sample.lengthFrames > 0)
        {
            sub->m_LoopStart = std::min(sample.loopStart, sample.lengthFrames - 1);
            sub->m_LoopEnd = std::min(sample.loopEnd, sample.lengthFrames - 1);
        }
        std::snprintf(sub->m_Name, sizeof(sub->m_Name), "%s", sample.name.c_str());
    }
    if (owned)
        Free(bytes, kMemoryStreamFile);
    if (result == kResultOK)
    {
        // The bank reports its first sample's rate; each child keeps its own.
        m_Channels = bank.channels;
        m_Frequency = bank.samples.empty() ? 0.0f : float(bank.samples[0].frequency);
    }
    return result;
}

// Stores the arguments of a bank open for CompleteDeferredOpen. The name is copied because the
// caller's string may be gone by then.
void Sound::DeferOpen(const char* nameOrData, unsigned int mode, const CreateSoundInfo* info)
{
    m_OpenState = kOpenStateLoading;
    m_DeferredMode = mode;
    if (info != nullptr)
        m_DeferredInfo = *info;
    if ((mode & kModeOpenMemory) != 0 || nameOrData == nullptr)
    {
        m_DeferredName = nullptr;
        // The userData field carries the data pointer until the open runs, so no extra member is
        // needed for it.
        m_DeferredInfo.userData = const_cast<char*>(nameOrData); // the caller's bytes, kept by the caller
        return;
    }
    const size_t length = std::strlen(nameOrData) + 1;
    m_DeferredName = static_cast<char*>(Allocate(length, kMemoryNormal));
    // A failed copy is not reported here. The null name later makes ReadBankBytes refuse, and the
    // sound ends in the error state.
    if (m_DeferredName != nullptr)
        std::memcpy(m_DeferredName, nameOrData, length);
}

void Sound::CompleteDeferredOpen()
{
    // Lets the open run only once; further calls find another state and return.
    if (m_OpenState != kOpenStateLoading)
        return;
    const char* source = (m_DeferredMode & kModeOpenMemory) != 0 ? static_cast<const char*>(m_DeferredInfo.userData)
                                                                 : m_DeferredName;
    // Cleared only after `source` has been taken from it, since it held the bank's address and not
    // a user pointer.
    m_DeferredInfo.userData = nullptr;
    const int result = OpenBank(source, m_DeferredMode, &m_DeferredInfo);
    // The state changes only after OpenBank has finished, and it keeps just success or failure,
    // not the result code.
    m_OpenState = result == kResultOK ? kOpenStateReady : kOpenStateError;
    Free(m_DeferredName, kMemoryNormal);
    m_DeferredName = nullptr;
}

int Sound::getNumSubSounds(int* count)
{
    if (count == nullptr)
        return kResultInvalidParam;
    // The count is not final while the bank is loading, so the caller is told to ask again instead
    // of being given zero.
    if (m_OpenState == kOpenStateLoading)
        return kResultNotReady;
    *count = m_SubSoundCount;
    return kResultOK;
}

int Sound::getSubSound(int index, Sound** subSound)
{
    if (subSound == nullptr || index < 0 || index >= m_SubSoundCount || m_SubSounds[index] == nullptr)
        return kResultInvalidParam;
    *subSound = m_SubSounds[index];
    return kResultOK;
}

int Sound::getOpenState(int* state)
{
    if (state == nullptr)
        return kResultInvalidParam;
    *state = m_OpenState;
    return kResultOK;
}

int Sound::getName(char* name, int length)
{
    if (name == nullptr || length <= 0)
        return kResultInvalidParam;
    std::snprintf(name, size_t(length), "%s", m_Name);
    return kResultOK;
}

int Sound::getLength(unsigned int* length, unsigned int unit)
{
    if (length == nullptr)
        return kResultInvalidParam;
    switch (unit)
    {
    case kTimeUnitPCM: *length = m_LengthFrames; return kResultOK;
    case kTimeUnitPCMBytes:
        *length = m_LengthFrames * static_cast<unsigned int>(BytesPerSample() * m_Channels);
        return kResultOK;
    // Computed as a double because frames times 1000 would overflow 32 bits after about 89 seconds
    // at 48000 Hz. For example, 22050 frames at 44100 Hz give 500.
    case kTimeUnitMilliseconds:
        *length = static_cast<unsigned int>(static_cast<double>(m_LengthFrames) * 1000.0 / m_Frequency);
        return kResultOK;
    default: return kResultInvalidParam;
    }
}

int Sound::getDefaults(float* frequency, int* priority)
{
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (priority != nullptr)
        *priority = 128;
    return kResultOK;
}

int Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    if (type != nullptr)
        *type = 0;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = BytesPerSample() * 8;
    return kResultOK;
}

int Sound::setMode(unsigned int mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    // Replaces only the two loop bits and ignores other bits in `mode`, since the rest describe
    // how the sound was opened. Passing neither loop bit clears both.
    m_Mode = (m_Mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    return kResultOK;
}

int Sound::getMode(unsigned int* mode)
{
    if (mode == nullptr)
        return kResultInvalidParam;
    *mode = m_Mode;
    return kResultOK;
}

int Sound::setLoopPoints(unsigned int start, unsigned int startUnit, unsigned int end, unsigned int endUnit)
{
    // A bank holds no samples of its own: its loop points are those of the sounds it contains.
    if (m_LengthFrames == 0 && m_SubSoundCount > 0 && startUnit == kTimeUnitPCM && endUnit == kTimeUnitPCM)
    {
        int result = kResultOK;
        for (int i = 0; i < m_SubSoundCount; ++i)
        {
            // Success is zero, so the maximum lets one failing child show in the result. The
            // remaining children are still updated, and each call takes the lock for itself.
            if (m_SubSounds[i] != nullptr)
                result = std::max(result, m_SubSounds[i]->setLoopPoints(start, startUnit, end, endUnit));
        }
        return result;
    }
    if (startUnit != kTimeUnitPCM || endUnit != kTimeUnitPCM || m_LengthFrames == 0 || start > end)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    // Points past the end are clamped, not refused: with 1000 frames, 10 to 5000 becomes 10 to
    // 999. As start > end was refused above, the clamped pair stays in order.
    m_LoopStart = std::min(start, m_LengthFrames - 1);
    m_LoopEnd = std::min(end, m_LengthFrames - 1);
    return kResultOK;
}

int Sound::getLoopPoints(unsigned int* start, unsigned int startUnit, unsigned int* end, unsigned int endUnit)
{
    if (startUnit != kTimeUnitPCM || endUnit != kTimeUnitPCM)
        return kResultInvalidParam;
    if (start != nullptr)
        *start = m_LoopStart;
    if (end != nullptr)
        *end = m_LoopEnd;
    return kResultOK;
}

int Sound::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

int Sound::getUserData(void** userData)
{
    if (userData == nullptr)
        return kResultInvalidParam;
    *userData = m_UserData;
    return kResultOK;
}
} // namespace AudioKit
