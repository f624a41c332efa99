#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class Object;

// One asset of the engine's built-in resource file.
struct BuiltinResourceEntry
{
    const char* name;
    int32_t classID;
    int64_t pathID;
    InstanceID instanceID;
};

// The fixed registry of the assets that the engine ships in "Library/radir default resources",
// asked for by class id and name. Names are not unique ("Arial.ttf" is a font, its material and
// its texture), so the class id is part of the key. Main thread only.
class BuiltinResourceManager
{
public:
    static constexpr const char* kResourceFilePath = "Library/radir default resources";

    BuiltinResourceManager();

    // Once, during graphics initialisation: the entries get their instance ids (nothing is
    // loaded) and are sorted by name, then class id.
    void RegisterResources();
    bool IsRegistered() const { return m_Registered; }

    // 0 when there is no such entry; no loading, no message.
    InstanceID GetResourceInstanceID(int classID, const char* name) const;
    // The object, loaded from the file on first use; null with an error when it cannot be had.
    Object* GetResource(int classID, const char* name);
    template<class T> T* GetResource(const char* name) { return static_cast<T*>(GetResource(T::kClassID, name)); }

    // Destroys every live entry object and empties the list; the registered flag stays.
    void DestroyAllResources();

    const dynamic_array<BuiltinResourceEntry>& GetEntries() const { return m_Entries; }

private:
    const BuiltinResourceEntry* Find(int classID, const char* name) const;

    dynamic_array<BuiltinResourceEntry> m_Entries;
    CoreString m_FilePath;
    bool m_Registered = false;
};

// Created empty by the start-up table, destroyed by the shut-down table.
BuiltinResourceManager& GetBuiltinResourceManager();
