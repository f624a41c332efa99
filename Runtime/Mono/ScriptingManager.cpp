#include "Runtime/Mono/ScriptingManager.h"

#include "Runtime/ObjectModel/GameManagerTable.h"

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    SetGameManager(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager() = default;

ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int classID) const
{
    if (classID < 0 || size_t(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[classID];
}

void ScriptingManager::SetScriptingClassForClassID(int classID, ScriptingClassPtr klass)
{
    if (classID < 0)
        return;
    if (size_t(classID) >= m_ClassIDToClass.size())
        m_ClassIDToClass.resize_initialized(size_t(classID) + 1, nullptr);
    m_ClassIDToClass[classID] = klass;
}
