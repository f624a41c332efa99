#pragma once

#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

class GfxDevice;
class GLInterfaceGLES;

class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelsLayout& layout)
        : channels(layout)
    {
    }

    VertexChannelsLayout channels;
};

class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

struct VertexStreamGLES
{
    GLuint buffer = 0;
    uint32_t stride = 0;
};

// Points the program's attribute locations at the declared channels of the streams. A channel
// whose stream index equals `streamCount` reads the device's default vertex buffer, sized for
// `defaultVertexCount` (none when 0 or without a device).
void BindVertexAttributes(GLInterfaceGLES& gl, GfxDevice* device, const VertexChannelBinding& binding,
    const VertexDeclarationGLES& declaration, const VertexStreamGLES* streams, int firstVertex, int streamCount,
    int defaultVertexCount);
