#pragma once

#include "Runtime/ShaderDef/ParserShader.h"
#include "Runtime/ShaderDef/PassState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ShaderDef
{
// One runtime pass, shared by reference count between subshaders (fallbacks and use-passes).
class Pass
{
public:
    enum Type : int32_t { kNormal = 0, kGrab = 2 };

    explicit Pass(Type type) : m_Type(type) {}
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++m_RefCount; }
    // Destroys the pass when the last reference goes.
    void Release();
    int32_t GetRefCount() const { return m_RefCount; }

    void SetupTags();
    // Whether the device can run the pass; `shaderName` names it in the console message.
    bool IsSupported(const std::string& shaderName) const;

    Type GetType() const { return m_Type; }
    PassState& GetState() { return m_State; }
    const PassState& GetState() const { return m_State; }
    TagMap& GetTags() { return m_Tags; }
    const TagMap& GetTags() const { return m_Tags; }
    int32_t GetTag(int32_t tag) const;
    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int32_t GetLightMode() const { return m_LightMode; }
    bool NeedsSoftVegetation() const { return m_NeedsSoftVegetation; }
    int32_t GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(int32_t id) { m_GrabTextureName = id; }
    std::vector<int32_t>& GetPassPropertyIds() { return m_PassPropertyIds; }

private:
    ~Pass() = default;

    Type m_Type;
    int32_t m_RefCount = 1;
    PassState m_State;
    std::string m_Name;
    TagMap m_Tags;
    int32_t m_LightMode = 0;
    bool m_NeedsSoftVegetation = false;
    int32_t m_GrabTextureName = -1;
    std::vector<int32_t> m_PassPropertyIds;
};
} // namespace ShaderDef
