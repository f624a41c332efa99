#pragma once

#include <cstddef>
#include <cstdint>

// The id of a shader property name: user names get 0, 1, 2 ... in order of first registration;
// -1 is never a name. The registry lives from the start-up callbacks to the shut-down callbacks;
// it takes no lock (main thread).
struct FastPropertyName
{
    static constexpr int32_t kInvalid = -1;

    // Writes the name's id into `id`, registering the name when it is new. Before the registry
    // exists the request is queued and `id` is written when the registry is created, so both the
    // variable and the text must outlive start-up (statics and literals).
    static void Init(int32_t& id, const char* name);
    // Whether the registry exists, so that Init answers at once.
    static bool IsRegistryCreated();
    // The registered text of an id; "<noninit>" for -1 or an id that names nothing.
    static const char* GetName(int32_t id);
    // How many user names are registered; 0 without a registry.
    static size_t GetUserNameCount();
};
