#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(MonoScript)
RADIR_IMPLEMENT_RUN_TRANSFER(MonoScript)

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
{
}

MonoScript::~MonoScript() = default;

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
