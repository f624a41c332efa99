/*
 * Keeps a table of interface pointers, sorted by identifier, for native plug-ins. The start-up
 * table creates it and shut-down destroys it; outside that span lookups give null and
 * registrations are ignored. Lookup and registration share one binary search.
 */
#include "Runtime/Device/Plugins/PluginInterfaceRegistry.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <algorithm>
#include <new>

namespace
{
struct RegisteredPluginInterface
{
    PluginInterfaceGUID guid;
    void* pointer;
};

bool PluginGUIDLess(const PluginInterfaceGUID& a, const PluginInterfaceGUID& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

// Sorted by identifier.
using PluginInterfaceTable = dynamic_array<RegisteredPluginInterface>;
// Raw storage delays the table's construction until start-up instead of static initialisation, and
// the pointer below tells whether a table exists.
alignas(PluginInterfaceTable) unsigned char s_PluginInterfaceStorage[sizeof(PluginInterfaceTable)];
PluginInterfaceTable* s_PluginInterfaces = nullptr;

// Returns the first entry not less than the identifier, possibly the end, so callers must still
// check for equality. The table must exist.
RegisteredPluginInterface* FindPluginInterfaceSlot(PluginInterfaceGUID guid)
{
    return std::lower_bound(s_PluginInterfaces->begin(), s_PluginInterfaces->end(), guid,
        [](const RegisteredPluginInterface& entry, const PluginInterfaceGUID& key) {
            return PluginGUIDLess(entry.guid, key);
        });
}

void CreatePluginInterfaceRegistry(void*)
{
    CreateInterfaceRegistry();
}

void DestroyPluginInterfaceRegistry(void*)
{
    DestroyInterfaceRegistry();
}

// Order -1 puts the registry ahead of entries at 0 that register interfaces.
const StartupShutdownRegistration s_PluginInterfaceRegistration(
    &CreatePluginInterfaceRegistry, &DestroyPluginInterfaceRegistry, -1);
const PluginInterfaceRegistryFunctions s_PluginInterfaceRegistryFunctions {&GetInterface, &RegisterInterface};
} // namespace

const PluginInterfaceRegistryFunctions& GetInterfaceRegistry()
{
    return s_PluginInterfaceRegistryFunctions;
}

void* GetInterface(PluginInterfaceGUID guid)
{
    if (s_PluginInterfaces == nullptr)
        return nullptr;
    const RegisteredPluginInterface* slot = FindPluginInterfaceSlot(guid);
    return slot != s_PluginInterfaces->end() && slot->guid == guid ? slot->pointer : nullptr;
}

void RegisterInterface(PluginInterfaceGUID guid, void* pointer)
{
    if (s_PluginInterfaces == nullptr)
        return;
    RegisteredPluginInterface* slot = FindPluginInterfaceSlot(guid);
    if (slot != s_PluginInterfaces->end() && slot->guid == guid)
        return;
    // Inserting at the lower bound keeps the table sorted, which the binary search depends on.
    s_PluginInterfaces->insert(slot, RegisteredPluginInterface {guid, pointer});
}

void CreateInterfaceRegistry()
{
    if (s_PluginInterfaces == nullptr)
        s_PluginInterfaces = new (s_PluginInterfaceStorage) PluginInterfaceTable(kMemPermanent);
}

void DestroyInterfaceRegistry()
{
    if (s_PluginInterfaces == nullptr)
        return;
    // The table was built with placement new, so its destructor is called directly and no memory
    // is freed for the object itself. Clearing the pointer allows a later creation.
    s_PluginInterfaces->~PluginInterfaceTable();
    s_PluginInterfaces = nullptr;
}
