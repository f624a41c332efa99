/*
 * Passes reads, writes and seeks on an entry to the IFile stored as its open-file data. A derived
 * handler stores that object with SetFile; while there is none, FileOf gives null, the operations
 * return false and the position reads as 0.
 */
#include "Runtime/Serialization/Files/FileObjectHandler.h"

#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/IFile.h"

IFile* FileObjectHandler::FileOf(const FileEntry& entry)
{
    // The entry holds a plain void*, so the cast is right only for a pointer that was stored as an
    // IFile*, as SetFile does.
    return static_cast<IFile*>(entry.GetOpenFileData());
}

void FileObjectHandler::SetFile(FileEntry& entry, IFile* file)
{
    entry.SetOpenFileData(file);
}

bool FileObjectHandler::ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    // Zeroed before the null check, so a caller that adds up the count gets 0 when no file is
    // open.
    bytesRead = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->ReadAt(position, length, buffer, bytesRead);
}

bool FileObjectHandler::Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->Read(length, buffer, bytesRead);
}

bool FileObjectHandler::WriteAt(
    FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->WriteAt(position, length, data, bytesWritten);
}

bool FileObjectHandler::Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->Write(length, data, bytesWritten);
}

bool FileObjectHandler::Seek(FileEntry& entry, int64_t offset, int origin)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t FileObjectHandler::Position(const FileEntry& entry)
{
    IFile* file = FileOf(entry);
    return file != nullptr ? file->Position() : 0;
}
