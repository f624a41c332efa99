#include "Platform/MetalFake/MetalObjects.h"

#include <cstring>

namespace mtl
{
Buffer::Buffer(size_t length, uint32_t options)
    : m_Bytes(length, 0)
    , m_Options(options)
{
}

FunctionRef Library::newFunctionWithName(const char* name) const
{
    if (name == nullptr || *name == '\0' || source.find(name) == std::string::npos)
        return nullptr;
    return std::make_shared<Function>(name);
}

const Class* ClassNamed(const char* name)
{
    static const Class kClasses[] = {
        {"MTLDepthStencilDescriptor"},
        {"MTLStencilDescriptor"},
        {"MTLRenderPipelineDescriptor"},
        {"MTLRenderPipelineColorAttachmentDescriptor"},
        {"MTLRenderPassDescriptor"},
        {"MTLRenderPassAttachmentDescriptor"},
        {"MTLRenderPassColorAttachmentDescriptor"},
        {"MTLRenderPassDepthAttachmentDescriptor"},
        {"MTLRenderPassStencilAttachmentDescriptor"},
        {"MTLSamplerDescriptor"},
        {"MTLVertexDescriptor"},
        {"MTLVertexAttributeDescriptor"},
        {"MTLVertexBufferLayoutDescriptor"},
        {"MTLTextureDescriptor"},
    };
    if (name == nullptr)
        return nullptr;
    for (const Class& entry : kClasses)
    {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}
} // namespace mtl
