#include "Runtime/Mono/MonoManager.h"

#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(MonoManager)
RADIR_IMPLEMENT_RUN_TRANSFER(MonoManager)

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode)
    , m_AssemblyNames(label)
{
}

MonoManager::~MonoManager()
{
    SetLogEntryCallback(nullptr);
}

void MonoManager::SetAssemblyNames(std::initializer_list<const char*> names)
{
    m_AssemblyNames.clear();
    for (const char* name : names)
        m_AssemblyNames.push_back(CoreString(name));
}

void MonoManager::LoadAssemblies()
{
    m_AssemblyImages.resize(m_AssemblyNames.size(), nullptr);
    for (size_t index = 0; index < m_AssemblyNames.size(); ++index)
    {
        if (m_AssemblyNames[index].empty())
            continue;
        m_AssemblyImages[index] = managed::Runtime::OpenAssembly(ScriptingGetDomain(), m_AssemblyNames[index].c_str());
    }
}

void MonoManager::OnAfterLoad(AwakeFromLoadMode mode)
{
    ScriptingManager::OnAfterLoad(mode);
    LoadAssemblies();

    // Exceptions escaping script threads are reported through the script library's catcher.
    // Only the parameterless static form can be invoked without arguments.
    if (ScriptingClassPtr handler = GetScriptingClass("RadirEngine.dll", "RadirEngine", "UnhandledExceptionHandler"))
    {
        if (ScriptingMethodPtr method
            = ScriptingFindMethodWithFlags(handler, "RegisterUECatcher", 0, kScriptingMethodStaticOnly))
            InvokeAndLogException(method, nullptr, nullptr);
    }

    RebindManagedClasses(GetCommonClasses());
    RebuildClassIDToScriptingClass();
    SetLogEntryCallback(&LogEntryStackTraceCallback);
}

ScriptingClassPtr MonoManager::GetScriptingClass(const char*, const char* namespaze, const char* name) const
{
    if (ScriptingClassPtr klass = ScriptingClassFromImage(ScriptingGetCorlibImage(), namespaze, name))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = ScriptingClassFromImage(image, namespaze, name))
            return klass;
    }
    return nullptr;
}

int MonoManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    for (size_t index = 0; index < m_AssemblyImages.size(); ++index)
    {
        if (m_AssemblyImages[index] == image)
            return int(index);
    }
    return -1;
}

MonoManager& GetMonoManager()
{
    return *static_cast<MonoManager*>(GetGameManager(kMonoManagerSlot));
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetGameManagerPtr(kMonoManagerSlot));
}
