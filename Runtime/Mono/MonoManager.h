#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <vector>

// The global manager that names the build's script assemblies, loads them into the runtime and
// looks classes up by name. Its stored fields are read from the global managers file.
class MonoManager : public ScriptingManager
{
    RADIR_OBJECT_CLASS(MonoManager, GlobalGameManager, 116)

public:
    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Opens the named assemblies, runs the exception-catcher registration, readies the class
    // tables and installs the log stack-trace callback.
    void OnAfterLoad(AwakeFromLoadMode mode) override;

    // Corlib first, then each loaded assembly in index order; the assembly name is not used.
    ScriptingClassPtr GetScriptingClass(const char* assemblyName, const char* namespaze, const char* name) const;
    // Null for an index past the loaded images.
    ScriptingImagePtr GetAssemblyImage(int index) const
    {
        return size_t(index) < m_AssemblyImages.size() ? m_AssemblyImages[size_t(index)] : nullptr;
    }
    int GetAssemblyIndex(ScriptingImagePtr image) const;
    int GetAssemblyCount() const { return int(m_AssemblyNames.size()); }

    const std::vector<CoreString>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(std::vector<CoreString> names) { m_AssemblyNames = std::move(names); }

private:
    void LoadAssemblies();

    std::vector<CoreString> m_AssemblyNames;
    std::vector<ScriptingImagePtr> m_AssemblyImages;
};

MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
