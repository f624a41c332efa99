#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <map>
#include <string_view>

class ScriptMapper;

// Shaders by name. The references with their names are what is stored; the name index is rebuilt
// from them after every read. Main thread.
class NameToObjectMap
{
public:
    // Byte-wise, a common prefix sorting the shorter text first.
    struct NameLess
    {
        bool operator()(const CoreString& a, const CoreString& b) const
        {
            return std::string_view(a.c_str(), a.size()) < std::string_view(b.c_str(), b.size());
        }
    };
    using ObjectToName = std::map<PPtr<Shader>, CoreString>;
    // Equal names keep their insertion order.
    using NameIndex = std::multimap<CoreString, PPtr<Shader>, NameLess>;

    explicit NameToObjectMap(ScriptMapper* owner = nullptr)
        : m_Owner(owner)
    {
    }

    // Registers a shader under a name (a shader already present keeps its first name).
    void Add(PPtr<Shader> shader, const CoreString& name);
    // Of the loadable shaders registered under the name, the last one not hidden with all of the
    // bits of 61, else the first; null when none loads. No alternate names.
    Shader* Find(std::string_view name) const;
    void RebuildNameIndex();

    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }
    const NameIndex& GetNameIndex() const { return m_NameIndex; }
    ScriptMapper* GetOwner() const { return m_Owner; }

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        if constexpr (TransferFunction::kIsReading)
            RebuildNameIndex();
    }

private:
    ObjectToName m_ObjectToName;
    NameIndex m_NameIndex;
    ScriptMapper* m_Owner;
};
