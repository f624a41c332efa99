#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <map>

// The persistent manager over plain path names. Paths compare ignoring ASCII case; each keeps the
// spelling it was first inserted with. Guarded by the manager's main mutex.
class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager();
    ~PathNamePersistentManager() override;

    int InsertPathName(const char* path, bool create) override;
    int InsertPathName(const CoreString& path, bool create) override;
    CoreString GetPathName(int fileIndex) const override;

private:
    std::map<CoreString, int> m_IndexByLowerCasePath;
    dynamic_array<CoreString> m_Paths = dynamic_array<CoreString>(kMemSerialization);
};
