#pragma once

#include <cstddef>
#include <cstdint>

// The id of a shader property name. User names get 0, 1, 2 ... in order of first registration;
// the names of the device's built-in parameters get tagged ids whose top two bits give the kind
// and whose low 30 bits index that kind's table, so a lookup tells a built-in value from a
// material value without searching:
//
//   00 user name | 01 built-in vector | 10 built-in matrix | 11 built-in texture;  -1 never a name
//
// The registry lives from the start-up callbacks to the shut-down callbacks; it takes no lock
// (main thread).
struct FastPropertyName
{
    static constexpr int32_t kInvalid = -1;
    static constexpr uint32_t kBuiltinVectorTag = 0x40000000u;
    static constexpr uint32_t kBuiltinMatrixTag = 0x80000000u;
    static constexpr uint32_t kBuiltinTextureTag = 0xC0000000u;
    static constexpr uint32_t kTagMask = 0xC0000000u;
    static constexpr uint32_t kIndexMask = 0x3FFFFFFFu;
    // Requests held before the registry exists; further ones are refused with an error.
    static constexpr int kMaxPendingRequests = 500;

    // Writes the name's id into `id`, registering the name when it is new. Before the registry
    // exists the request is queued and `id` is written when the registry is created, so both the
    // variable and the text must outlive start-up (statics and literals).
    static void Init(int32_t& id, const char* name);
    // Whether the registry exists, so that Init answers at once.
    static bool IsRegistryCreated();
    // The registered text of an id (a built-in alias gives its table's primary name);
    // "<noninit>" for -1 or an id that names nothing.
    static const char* GetName(int32_t id);
    // How many user names are registered; 0 without a registry.
    static size_t GetUserNameCount();
    // The id of a registered name whose ComputePropertyNameHash equals `hash`; of several, the
    // one whose text sorts last. -1 when none matches or without a registry.
    static int32_t FindByNameHash(uint32_t hash);

    static bool IsBuiltin(int32_t id) { return id != kInvalid && (uint32_t(id) & kTagMask) != 0; }
    static bool IsBuiltinVector(int32_t id) { return id != kInvalid && (uint32_t(id) & kTagMask) == kBuiltinVectorTag; }
    static bool IsBuiltinMatrix(int32_t id) { return id != kInvalid && (uint32_t(id) & kTagMask) == kBuiltinMatrixTag; }
    static bool IsBuiltinTexture(int32_t id)
    {
        return id != kInvalid && (uint32_t(id) & kTagMask) == kBuiltinTextureTag;
    }
    static int BuiltinIndex(int32_t id) { return int(uint32_t(id) & kIndexMask); }
};

// CRC-32 (IEEE) of the name's bytes, low 28 bits: the form in which animation bindings store a
// material property name.
uint32_t ComputePropertyNameHash(const char* name);
