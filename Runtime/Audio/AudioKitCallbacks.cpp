/*
 * Connects the audio kit to the engine's allocator, file system and log. The memory hooks turn the
 * kit's type into a label and pass the request on. The file hooks share one FileAccessor per open
 * file: open creates it and gives it to the kit as the handle, read and seek use it, close
 * destroys it. The device callback selects a driver again and leaves flags on AudioManager, which
 * its next update acts on.
 */
#include "Runtime/Audio/AudioKitCallbacks.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <new>

namespace
{
constexpr size_t kAudioKitAlignment = 16;

FileAccessor* AccessorOf(void* handle)
{
    return static_cast<FileAccessor*>(handle);
}

// The accessor is built by placement new in labelled memory, so it is torn down by hand:
// destructor first, then the free under the label it was allocated with.
void DestroyAccessor(FileAccessor* accessor)
{
    accessor->~FileAccessor();
    FreeLabeled(accessor, kMemAudio);
}
} // namespace

MemoryLabel AudioKitMemoryLabel(uint32_t type)
{
    switch (type & 0xFFFF)
    {
    case AudioKit::kMemoryStreamFile:
    case AudioKit::kMemoryStreamDecode:
        return kMemFMODStream;
    case AudioKit::kMemorySampleData:
        return kMemFMODSample;
    case AudioKit::kMemoryDSPBuffer:
        return kMemFMODExtraDSP;
    default:
        return kMemFMOD;
    }
}

void* AudioKitAlloc(unsigned int size, uint32_t type)
{
    return MallocLabeled(size, kAudioKitAlignment, AudioKitMemoryLabel(type), 0, __FILE__, __LINE__);
}

void* AudioKitRealloc(void* pointer, unsigned int size, uint32_t type)
{
    return ReallocLabeled(pointer, size, kAudioKitAlignment, AudioKitMemoryLabel(type), 0, __FILE__, __LINE__);
}

// The label is worked out again from the type, so the kit has to free a block with a type that
// maps to the label it was allocated under.
void AudioKitFree(void* pointer, uint32_t type)
{
    FreeLabeled(pointer, AudioKitMemoryLabel(type));
}

int AudioKitFileOpen(const char* name, int /*unicode*/, unsigned int* fileSize, void** handle, void** /*userData*/)
{
    void* memory = MallocLabeled(sizeof(FileAccessor), alignof(FileAccessor), kMemAudio, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return AudioKit::kResultMemory;
    FileAccessor* accessor = new (memory) FileAccessor();
    FileSystem* fileSystem = GetFileSystem();
    const CoreString path = fileSystem != nullptr ? fileSystem->ToAbsolutePath(name) : CoreString(name);
    const FileEntry entry(path.c_str());
    if (!accessor->Open(entry, kFileOpenRead))
    {
        // On failure the outputs stay unwritten and the accessor is gone, so the kit has nothing
        // to close.
        DestroyAccessor(accessor);
        return AudioKit::kResultFileNotFound;
    }
    *fileSize = static_cast<unsigned int>(accessor->Size());
    *handle = accessor;
    return AudioKit::kResultOK;
}

int AudioKitFileClose(void* handle, void* /*userData*/)
{
    if (handle == nullptr)
        return AudioKit::kResultFileBad;
    FileAccessor* accessor = AccessorOf(handle);
    const bool closed = accessor->Close();
    // Destroyed even when Close fails, so the handle is dead after this call whatever the result.
    DestroyAccessor(accessor);
    return closed ? AudioKit::kResultOK : AudioKit::kResultFileBad;
}

int AudioKitFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* /*userData*/)
{
    if (handle == nullptr)
        return AudioKit::kResultInvalidData;
    uint64_t read = 0;
    if (!AccessorOf(handle)->Read(size, buffer, read))
        return AudioKit::kResultFileBad;
    *bytesRead = static_cast<unsigned int>(read);
    // A short read is still delivered: asking for 4096 bytes with 1000 left sets bytesRead to 1000
    // and answers end of file. A read that ends exactly at the end of the file answers OK.
    return read < size ? AudioKit::kResultFileEOF : AudioKit::kResultOK;
}

int AudioKitFileSeek(void* handle, unsigned int position, void* /*userData*/)
{
    if (handle == nullptr)
        return AudioKit::kResultInvalidData;
    return AccessorOf(handle)->Seek(position, kFileSeekBegin) ? AudioKit::kResultOK : AudioKit::kResultFileBad;
}

int AudioKitSystemCallback(AudioKit::System* system, int type, void* /*data1*/, void* /*data2*/)
{
    if (type != AudioKit::kSystemCallbackDeviceListChanged)
        return AudioKit::kResultOK;
    int drivers = 0;
    int result = system->getNumDrivers(&drivers);
    bool selectionFailed = false;
    if (result == AudioKit::kResultOK && drivers > 0)
    {
        result = system->setDriver(0);
        selectionFailed = result != AudioKit::kResultOK;
    }
    // The manager may not exist when the kit calls. The change is marked even when the driver
    // count failed or was 0.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr)
        manager->MarkConfigurationChanged(true);
    // Only a default device that cannot be taken asks for a reset; a failed count is answered.
    if (selectionFailed)
    {
        const CoreString message = FormatString("Default audio device was changed, but the audio system failed to "
                                                "initialize it (%s). Attempting to reset sound system.",
            AudioKit::ErrorString(result));
        WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeScriptWarning, 0);
        if (manager != nullptr)
            manager->RequestReset();
    }
    return result;
}
