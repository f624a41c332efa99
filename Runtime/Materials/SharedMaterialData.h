#pragma once

#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstdint>

class Shader;

// The runtime form of a material's properties with its keywords and state keys. Rendering may
// hold a reference past the material's next change, so a record shared by more than one holder
// is never written: the material copies it first. Allocated and released with kMemMaterial.
class SharedMaterialData : public ThreadSharedObject
{
public:
    enum Flag : uint8_t
    {
        kCachesStale = 1,
        kPropertiesBuilt = 2,
        kHashesStale = 4,
    };

    // Reference count 1, no shader, nothing built, hashes 0, no flag.
    static SharedMaterialData* Create();
    // A copy with its own reference count of 1 and its own property arrays.
    SharedMaterialData* Clone() const;
    void Release() { ThreadSharedObject::Release(kMemMaterial); }

    bool HasFlag(Flag flag) const { return (flags & flag) != 0; }
    void SetFlag(Flag flag) { flags = uint8_t(flags | flag); }
    void ClearFlag(Flag flag) { flags = uint8_t(flags & ~flag); }

    Shader* shader = nullptr; // the shader whose defaults the properties were built from
    ShaderPropertySheet properties {kMemMaterial};
    ShaderKeywordSet keywords;
    int32_t shadowCasterHash = 0; // of what the shadow-caster pass reads; 0 without one
    int32_t stateHash = 0; // of the properties the render state refers to
    uint8_t flags = 0;

private:
    SharedMaterialData() = default;
    SharedMaterialData(const SharedMaterialData& source);
    ~SharedMaterialData() override = default;
};
