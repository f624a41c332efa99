#include "Runtime/Serialization/Transfer/FileCacherRead.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileOperations.h"

#include <algorithm>
#include <cstring>

FileCacherRead::FileCacherRead(const char* path, size_t blockSize)
    : m_BlockSize(blockSize)
    , m_FileSize(size_t(::GetFileLength(path)))
    , m_Path(path)
{
    ParkReleasedBlocks();
    for (int i = 0; i < 2; ++i)
    {
        m_Slots[i].buffer = static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemFile, blockSize, 16));
        m_Commands[i].filePath = m_Path;
        m_Commands[i].byteCount = 0;
    }
    m_DirectCommand.filePath = m_Path;
}

FileCacherRead::~FileCacherRead()
{
    for (int i = 0; i < 2; ++i)
        RADIR_FREE(kMemFile, m_Slots[i].buffer);
    AsyncReadCloseFile(m_Path.c_str());
}

// A failed read must not hand out the bytes of the block the buffer held before.
void FileCacherRead::IssueRead(int slot, int block)
{
    const size_t offset = size_t(block) * m_BlockSize;
    m_Slots[slot].block = block;
    AsyncReadCommand& command = m_Commands[slot];
    if (offset >= m_FileSize)
    {
        command.byteCount = 0;
        command.status = AsyncReadCommand::kStatusDone;
        return;
    }
    command.destination = m_Slots[slot].buffer;
    command.fileOffset = offset;
    command.byteCount = std::min(m_BlockSize, m_FileSize - offset);
    AsyncReadRunNow(command);
    if (command.status == AsyncReadCommand::kStatusFailed)
    {
        std::memset(m_Slots[slot].buffer, 0, m_BlockSize);
        command.status = AsyncReadCommand::kStatusDone;
        ReportFailedRead();
    }
}

// Reads finish before they are handed out, so no slot is ever in progress: a block not held
// goes into the last slot.
int FileCacherRead::ChooseSlot(int block)
{
    for (int i = 0; i < 2; ++i)
    {
        if (m_Slots[i].block == block)
            return i;
    }
    IssueRead(1, block);
    return 1;
}

void FileCacherRead::ReportFailedRead()
{
    CoreString message("The file '");
    message += m_Path.c_str();
    message += "' is corrupted! Remove it and launch radir again!";
    RADIR_LOG_ERROR(message.c_str());
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    // A caller that locks directly must not have the parked block's slot refilled under it.
    UnparkBlock();
    const int slot = ChooseSlot(block);
    const int other = 1 - slot;
    if (m_Slots[other].block != block + 1 && !m_Slots[other].locked)
        IssueRead(other, block + 1);
    m_Slots[slot].locked = true;
    *begin = m_Slots[slot].buffer;
    *end = *begin + m_Commands[slot].byteCount;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.block == block && slot.locked)
        {
            slot.locked = false;
            return;
        }
    }
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_FileSize || m_FileSize - position < size)
    {
        RADIR_LOG_ERROR("m_FileSize - position < size");
        // Only what the file holds is read; the rest is zeros rather than whatever was there.
        const size_t available = position < m_FileSize ? m_FileSize - position : 0;
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
        size = available;
    }
    if (size == 0)
        return;
    m_DirectCommand.destination = destination;
    m_DirectCommand.fileOffset = position;
    m_DirectCommand.byteCount = size;
    AsyncReadRunNow(m_DirectCommand);
    if (m_DirectCommand.status == AsyncReadCommand::kStatusFailed)
    {
        std::memset(destination, 0, size);
        ReportFailedRead();
    }
}
