// Storing live objects into a new serialized file.
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

// Gives the listed objects their identities in the new file, serializes them into a memory-held
// file, then writes that to the real path. Entries with a null object or path id 0 are skipped
// throughout. A failed object or a failed disk write makes the result false.
bool PersistentManager::WriteFile(const char* path, const WriteObjectEntry* objects, int count, uint32_t options)
{
    Mutex::ScopedLock lock(m_Mutex);
    // Tested before anything is changed, so a refused call leaves paths, streams and identities as
    // they were.
    if (m_ActiveReadFileIndex != -1 || m_ActiveWriteFileIndex != -1)
        return false;
    const int fileIndex = InsertPathName(path, true);
    // An open copy of the old file would go on answering for the new one.
    CloseStream(fileIndex, true);

    // The written objects become the file's objects, so references among them stay inside it.
    for (int i = 0; i < count; ++i)
    {
        if (objects[i].object != nullptr && objects[i].pathID != 0)
            m_Remapper.Assign(
                objects[i].object->GetInstanceID(), SerializedObjectIdentifier {fileIndex, objects[i].pathID});
    }

    SerializedFile* file = SerializedFile::Create(kMemSerialization);
    file->InitializeWrite(options);
    m_Streams[fileIndex].stream = file;
    // Local file id 0 is the file itself; externals start at 1.
    Enter(m_GlobalToLocalNameSpace[fileIndex], fileIndex, 0);
    Enter(m_LocalToGlobalNameSpace[fileIndex], 0, fileIndex);

    bool written = true;
    m_ActiveWriteFileIndex = fileIndex;
    for (int i = 0; i < count && written; ++i)
    {
        if (objects[i].object == nullptr || objects[i].pathID == 0)
            continue;
        written = file->WriteObject(*objects[i].object, objects[i].pathID);
    }
    // Reached after a failed object too; left set, it would make the check at the top refuse later
    // calls.
    m_ActiveWriteFileIndex = -1;
    // One failed object keeps the whole file from being written.
    if (written)
        written = file->WriteToFile(GetRealPath(path).c_str());
    CloseStream(fileIndex, true);
    m_Streams[fileIndex].loadResult = kSerializedFileLoadOK;

    for (int i = 0; i < count; ++i)
    {
        if (objects[i].object != nullptr && objects[i].pathID != 0)
            objects[i].object->SetIsPersistent(written);
    }
    if (!written)
    {
        RADIR_LOG_ERROR(FormatString("Failed to write the serialized file '%s'.", path).c_str());
    }
    return written;
}
