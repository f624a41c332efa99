/*
 * Supplies the default for writers without one contiguous memory address: log an error, return
 * null.
 */
#include "Runtime/Serialization/Transfer/CacheWriterBase.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    RADIR_LOG_ERROR("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
