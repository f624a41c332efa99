#pragma once

#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"

#include <cstdint>
#include <cstring>
#include <map>

// Component formats of a vertex channel.
enum VertexChannelFormat : uint8_t
{
    kVertexFormatFloat = 0,
    kVertexFormatFloat16 = 1,
    kVertexFormatUNorm8 = 2, // packed 8-bit colour: always 4 components
    kVertexFormatSNorm8 = 3,
    kVertexFormatUInt32 = 4,
};

// Bytes of one component of the format.
inline int VertexFormatComponentSize(int format)
{
    constexpr int kSizes[5] = {4, 2, 1, 1, 4};
    return format >= 0 && format < 5 ? kSizes[format] : 0;
}

// Where one shader channel (0 position, 1 normal, 2 colour, 3-6 texture coordinates 0-3,
// 7 tangent) lives in the vertex streams. Dimension 0: the channel is absent.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;
};

struct VertexChannelsLayout
{
    ChannelInfo channels[kShaderChannelCount];
};
static_assert(sizeof(VertexChannelsLayout) == 32);

// A back end's immutable description of a channel layout.
class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

// One declaration per distinct layout (compared bytewise); the back end makes and destroys them.
class VertexDeclarationCache
{
public:
    virtual ~VertexDeclarationCache() = default;

    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout)
    {
        const auto found = m_Declarations.find(layout);
        if (found != m_Declarations.end())
            return found->second;
        VertexDeclaration* declaration = CreateVertexDeclaration(layout);
        m_Declarations.emplace(layout, declaration);
        return declaration;
    }

    void Clear()
    {
        for (auto& entry : m_Declarations)
            DestroyVertexDeclaration(entry.second);
        m_Declarations.clear();
    }

    size_t Size() const { return m_Declarations.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    struct LayoutLess
    {
        bool operator()(const VertexChannelsLayout& a, const VertexChannelsLayout& b) const
        {
            return std::memcmp(&a, &b, sizeof(VertexChannelsLayout)) < 0;
        }
    };
    std::map<VertexChannelsLayout, VertexDeclaration*, LayoutLess> m_Declarations;
};
