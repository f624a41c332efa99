#include "Runtime/Serialization/PersistentManager/PathNamePersistentManager.h"

#include "Runtime/CoreServices/Strings/StringUtilities.h"

PathNamePersistentManager::PathNamePersistentManager() = default;

PathNamePersistentManager::~PathNamePersistentManager() = default;

int PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    Mutex::ScopedLock lock(m_Mutex);
    CoreString key = ToLowerASCII(path);
    std::map<CoreString, int>::iterator found = m_IndexByLowerCasePath.lower_bound(key);
    if (found != m_IndexByLowerCasePath.end() && found->first == key)
        return found->second;
    if (!create)
        return -1;
    const int fileIndex = int(m_Paths.size());
    m_IndexByLowerCasePath.emplace_hint(found, std::move(key), fileIndex);
    m_Paths.emplace_back(path);
    AddStreamEntry();
    return fileIndex;
}

int PathNamePersistentManager::InsertPathName(const CoreString& path, bool create)
{
    return InsertPathName(path.c_str(), create);
}

CoreString PathNamePersistentManager::GetPathName(int fileIndex) const
{
    Mutex::ScopedLock lock(m_Mutex);
    if (fileIndex < 0 || size_t(fileIndex) >= m_Paths.size())
        return CoreString();
    return m_Paths[fileIndex];
}
