#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Serialization/AsyncReadCommand.h"
#include "Runtime/Serialization/Transfer/CacheReaderBase.h"

// Reads a file through two block buffers, the second filled ahead with the next block while the
// first is in use. The reads go through the asynchronous read manager's open files, run on the
// calling thread: the reader waits for every block it asks for, and a block handed over by the
// manager's thread costs more than reading it (it then also arrives in another core's cache).
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const char* path, size_t blockSize);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    size_t GetFileLength() const override { return m_FileSize; }

private:
    struct Slot
    {
        uint8_t* buffer = nullptr;
        int block = -1;
        bool locked = false;
    };

    int ChooseSlot(int block);
    void IssueRead(int slot, int block);
    void ReportFailedRead();

    size_t m_BlockSize;
    size_t m_FileSize;
    CoreString m_Path;
    Slot m_Slots[2];
    AsyncReadCommand m_Commands[2];
    AsyncReadCommand m_DirectCommand;
};
