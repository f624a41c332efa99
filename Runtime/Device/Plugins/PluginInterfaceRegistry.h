#pragma once

#include <cstdint>

// A 128-bit interface identifier as two unsigned halves; ordered by the first, then the second.
struct PluginInterfaceGUID
{
    uint64_t first = 0;
    uint64_t second = 0;

    friend bool operator==(const PluginInterfaceGUID&, const PluginInterfaceGUID&) = default;
};

// The form in which the engine hands its interface registry to native plug-ins.
struct PluginInterfaceRegistryFunctions
{
    void* (*GetInterface)(PluginInterfaceGUID guid);
    void (*RegisterInterface)(PluginInterfaceGUID guid, void* pointer);
};

// The engine's registry of interfaces for native plug-ins, from the first start-up entry to
// shut-down. Main thread; nothing is locked.
const PluginInterfaceRegistryFunctions& GetInterfaceRegistry();
// The registered pointer, or null (also before the registry exists).
void* GetInterface(PluginInterfaceGUID guid);
// Adds the pair; an identifier already registered keeps its first pointer.
void RegisterInterface(PluginInterfaceGUID guid, void* pointer);
// Run from the start-up table ahead of every other entry, and at shut-down.
void CreateInterfaceRegistry();
void DestroyInterfaceRegistry();
