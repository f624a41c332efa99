#include "Runtime/Mono/MonoScript.h"

#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(MonoScript)
RADIR_IMPLEMENT_RUN_TRANSFER(MonoScript)

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
{
}

MonoScript::~MonoScript() = default;

void MonoScript::CleanupBeforeDestroy()
{
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = nullptr;
    Super::CleanupBeforeDestroy();
}

// Resolved on the main thread: the script-cache registry takes no lock, so the loading thread's
// after-load pass leaves it alone.
void MonoScript::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if (GetScriptingManagerPtr() != nullptr)
        RebuildScriptCache();
}

void MonoScript::RebuildScriptCache()
{
    ScriptingClassPtr klass
        = ScriptingClassFromName(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    MonoScriptCache* cache = AcquireScriptCache(klass, this);
    RetainScriptCache(cache);
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = cache;
}

ScriptingClassPtr MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptKindUnresolved;
}

void MonoScript::Init(const CoreString& scriptText, const char* className, const char* namespaze,
    const char* assemblyName, bool isEditorScript)
{
    SetScriptText(scriptText);
    m_ClassName = className;
    m_Namespace = namespaze;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = Hash128 {};
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->RegisterMonoScript(GetInstanceID());
}

CoreString MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    CoreString name = m_Namespace;
    name += ".";
    name += m_ClassName;
    return name;
}

namespace
{
template<class Match> MonoScript* FindRegisteredScript(Match match)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    ScriptingManager::ScriptRegistry& scripts = manager->GetScriptRegistry();
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        MonoScript* script = Object::DynamicCast<MonoScript>(DereferencePPtr(*it));
        if (script == nullptr)
        {
            it = scripts.erase(it);
            continue;
        }
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}
} // namespace

MonoScript* FindMonoScriptByClassName(const char* className)
{
    return FindRegisteredScript([&](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* FindMonoScriptByClass(ScriptingClassPtr klass)
{
    return FindRegisteredScript([&](const MonoScript& script) { return klass != nullptr && script.GetClass() == klass; });
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    MonoScript* script = static_cast<MonoScript*>(
        Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    // The runtime's image names carry their ".dll" already.
    script->Init(CoreString(), ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass),
        ScriptingClassGetAssemblyName(klass), false);
    script->OnAfterLoad(kAwakeNewObject);
    return script;
}

void MonoScript::ConvertAssemblyIdentifier(const CoreString& identifier)
{
    if (identifier == "Radir Engine Special")
    {
        m_AssemblyName = "RadirEngine.dll";
        m_Namespace = "RadirEngine";
    }
    else if (identifier == "Radir Editor Special")
    {
        m_AssemblyName = "RadirEditor.dll";
        m_Namespace = "RadirEditor";
    }
    else
    {
        m_AssemblyName = "Assembly - ";
        m_AssemblyName += identifier;
        m_AssemblyName += ".dll";
    }
}

Hash128 ComputeScriptTypeID(const MonoScript& script)
{
    // The names are joined with NULs, which no name holds, so no two triples join alike.
    CoreString identity = script.GetAssemblyName();
    identity.push_back('\0');
    identity += script.GetNameSpace();
    identity.push_back('\0');
    identity += script.GetScriptClassName();
    Hash128 hash;
    SpookyHash::Hash128(identity.data(), identity.size(), &hash.u64[0], &hash.u64[1]);
    return hash;
}
