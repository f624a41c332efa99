#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

#include <cstdint>

namespace AudioKit
{
// The file callbacks a file sound reads through: the creation info's when it names its own (a
// caller's data that is no file, such as a download still arriving), else the system's.
struct FileCallbacks
{
    FileOpenCallback open = nullptr;
    FileCloseCallback close = nullptr;
    FileReadCallback read = nullptr;
    FileSeekCallback seek = nullptr;
};

// A file that a file sound plays as PCM frames of one format, forward: a sample reads all of it
// once, a stream reads it while it plays.
//
// Threads: opened on the main thread; a streaming sound reads on the mixer thread.
class PCMFileSource
{
public:
    virtual ~PCMFileSource() = default;

    // Kit result: kResultFormat for data the source cannot play; the callbacks' result when the
    // file has not arrived far enough.
    virtual int Open(const char* name, const FileCallbacks& callbacks) = 0;
    // Up to `size` bytes of PCM from the read position. Kit result of the read; kResultFileEOF at
    // the end of the data.
    virtual int Read(void* buffer, unsigned int size, unsigned int* bytesRead) = 0;
    virtual void Close() = 0;

    virtual int Format() const = 0;
    virtual int Channels() const = 0;
    virtual int Frequency() const = 0;
    // The PCM bytes known at open: a sample's whole data.
    virtual uint32_t DataBytes() const = 0;

protected:
    // Opens the file through the callbacks (open, close and read are needed). Kit result.
    int OpenFile(const char* name, const FileCallbacks& callbacks)
    {
        if (callbacks.open == nullptr || callbacks.close == nullptr || callbacks.read == nullptr)
            return kResultFileNotFound;
        m_Callbacks = callbacks;
        unsigned int fileSize = 0;
        if (const int result = m_Callbacks.open(name, 0, &fileSize, &m_Handle, &m_UserData))
            return result;
        m_Open = true;
        return kResultOK;
    }
    void CloseFile()
    {
        if (m_Open)
            m_Callbacks.close(m_Handle, m_UserData);
        m_Open = false;
        m_Handle = nullptr;
        m_UserData = nullptr;
    }

    FileCallbacks m_Callbacks;
    void* m_Handle = nullptr;
    void* m_UserData = nullptr;
    bool m_Open = false;
};
} // namespace AudioKit
