#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

class TypeTreeBuildTransfer;
class TypeTreeReadTransfer;
class PPtrRemapTransfer;

// The global manager that names the build's script assemblies, loads them into the runtime and
// looks classes up by name. Its stored fields are read from the global managers file.
class MonoManager : public ScriptingManager
{
    RADIR_OBJECT_CLASS(MonoManager, GlobalGameManager, 116)

public:
    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Opens the named assemblies, runs the exception-catcher registration, fills the class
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

    const dynamic_array<CoreString>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(std::initializer_list<const char*> names);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    void LoadAssemblies();

    dynamic_array<CoreString> m_AssemblyNames;
    std::vector<ScriptingImagePtr> m_AssemblyImages;
};

// The script registry as stored: a "set" of PPtr<MonoScript> in ascending id order; in the
// streamed kinds an int32 count and then each reference.
struct StoredScriptSet
{
    ScriptingManager::ScriptRegistry& scripts;

    static const char* GetTypeString() { return CommonString::kSet; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

template<class TransferFunction> void StoredScriptSet::Transfer(TransferFunction& transfer)
{
    // The fewest bytes one streamed reference takes: file id and path id.
    constexpr size_t kStreamedReferenceSize = 12;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
    {
        int32_t count = 0;
        transfer.BeginArrayTransfer("Array", "Array", &count, 0);
        PPtr<MonoScript> element;
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        int32_t count = int32_t(scripts.size());
        if (!transfer.BeginArrayTransfer("Array", "Array", count))
            return;
        scripts.clear();
        for (int32_t i = 0; i < count; ++i)
        {
            PPtr<MonoScript> element;
            transfer.Transfer(element, "data");
            scripts.insert(element.GetInstanceID());
        }
        transfer.EndArrayTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        ScriptingManager::ScriptRegistry remapped;
        for (InstanceID script : scripts)
        {
            PPtr<MonoScript> element(script);
            transfer.Transfer(element, "data");
            remapped.insert(element.GetInstanceID());
        }
        if (transfer.IsWritingBack())
            scripts.swap(remapped);
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        int32_t count = 0;
        transfer.Transfer(count, "size");
        // A count the rest of the object cannot hold marks the data corrupted and reads nothing.
        auto& cursor = transfer.GetCursor();
        if (count < 0 || size_t(count) > cursor.GetBytesLeft() / kStreamedReferenceSize)
        {
            const size_t position = cursor.GetPosition();
            cursor.CheckBounds(position, count < 0 ? ~size_t(0) - position : size_t(count) * kStreamedReferenceSize);
            count = 0;
        }
        scripts.clear();
        for (int32_t i = 0; i < count; ++i)
        {
            PPtr<MonoScript> element;
            transfer.Transfer(element, "data");
            scripts.insert(element.GetInstanceID());
        }
    }
    else
    {
        int32_t count = int32_t(scripts.size());
        transfer.Transfer(count, "size");
        for (InstanceID script : scripts)
        {
            PPtr<MonoScript> element(script);
            transfer.Transfer(element, "data");
        }
    }
}

template<class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    StoredScriptSet scripts {m_Scripts};
    transfer.Transfer(scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
