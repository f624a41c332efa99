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

// A RIFF WAVE file read through file callbacks: the format chunk on open, then the PCM bytes of
// the data chunk, forward. Every size comes from the file, so each is checked against the chunk
// it lies in before it is used.
//
// Threads: opened on the main thread; a streaming sound reads on the mixer thread.
class WavFileSource
{
public:
    WavFileSource() = default;
    ~WavFileSource() { Close(); }
    WavFileSource(const WavFileSource&) = delete;
    WavFileSource& operator=(const WavFileSource&) = delete;

    // Reads the headers up to the data chunk. Kit result: kResultFormat for anything but PCM or
    // float data of 1 to 8 channels; the callbacks' result when the headers have not arrived.
    int Open(const char* name, const FileCallbacks& callbacks);
    // Up to `size` bytes of the data chunk from the read position. Kit result of the read;
    // kResultFileEOF at the end of the chunk.
    int Read(void* buffer, unsigned int size, unsigned int* bytesRead);
    void Close();

    int Format() const { return m_Format; }
    int Channels() const { return m_Channels; }
    int Frequency() const { return m_Frequency; }
    uint32_t DataBytes() const { return m_DataBytes; }

private:
    int ReadExactly(void* buffer, unsigned int size);
    int Skip(uint64_t size);

    FileCallbacks m_Callbacks;
    void* m_Handle = nullptr;
    void* m_UserData = nullptr;
    bool m_Open = false;
    int m_Format = kFormatNone;
    int m_Channels = 0;
    int m_Frequency = 0;
    uint32_t m_DataBytes = 0;
    uint32_t m_DataRead = 0;
};
} // namespace AudioKit
