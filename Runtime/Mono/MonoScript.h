#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/TextAsset.h"

#include <cstdint>
#include <type_traits>

class TypeTreeReadTransfer;
struct MonoScriptCache;

// The asset through which a script component names its managed class: assembly, namespace and
// class name. Its stored form follows the name directly; the text fields of TextAsset are not
// stored for a script.
class MonoScript : public TextAsset
{
    RADIR_OBJECT_CLASS(MonoScript, TextAsset, 115)

public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    ~MonoScript() override;

    // Releases the script cache.
    void CleanupBeforeDestroy() override;
    // Resolves the class and takes its shared cache.
    void OnAfterLoad(AwakeFromLoadMode mode) override;

    // Sets the text and the names, clears the properties hash and enters the script into the
    // scripting manager's script registry.
    void Init(const CoreString& scriptText, const char* className, const char* namespaze, const char* assemblyName,
        bool isEditorScript);

    const CoreString& GetScriptClassName() const override { return m_ClassName; }
    const CoreString& GetNameSpace() const { return m_Namespace; }
    const CoreString& GetAssemblyName() const { return m_AssemblyName; }
    // "namespace.class", or the class name alone in the global namespace.
    CoreString GetScriptFullClassName() const;

    // The class by the three names, and the shared cache taken for it (the old one released).
    void RebuildScriptCache();
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // Null without cache or class; -1 without cache.
    ScriptingClassPtr GetClass() const;
    int GetScriptType() const;
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    // Version 1 stored one assembly identifier in place of the assembly name.
    void ConvertAssemblyIdentifier(const CoreString& identifier);

    int32_t m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache = nullptr;
    CoreString m_ClassName;
    CoreString m_Namespace;
    CoreString m_AssemblyName;
    bool m_IsEditorScript = false;
};

// The script registry's scripts, visited in order (stale ids are dropped as they are met): the
// first whose class name, or whose resolved class, matches; null when none.
MonoScript* FindMonoScriptByClassName(const char* className);
MonoScript* FindMonoScriptByClass(ScriptingClassPtr klass);
// A new script asset for a class that has none: empty text, the class's names, its image as the
// assembly; woken as an object created from code.
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);
// The id serialized files store for the script's type: a hash of its assembly, namespace and
// class names, so every file and build settings name one script alike.
Hash128 ComputeScriptTypeID(const MonoScript& script);

template<class TransferFunction> void MonoScript::Transfer(TransferFunction& transfer)
{
    // Past TextAsset: a script stores no text.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
    transfer.Transfer(m_ClassName, "m_ClassName", 16);
    transfer.Transfer(m_Namespace, "m_Namespace", 16);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersion(1))
        {
            CoreString identifier;
            transfer.Transfer(identifier, "m_AssemblyIdentifier");
            if (!identifier.empty())
                ConvertAssemblyIdentifier(identifier);
        }
    }
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
}
