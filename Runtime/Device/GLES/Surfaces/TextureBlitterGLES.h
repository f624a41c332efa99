#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

struct DeviceContextGLES;
class GfxDevice;
class GLInterfaceGLES;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

// Copies a texture, or a rectangle of it, into the bound framebuffer by drawing one triangle
// that covers the viewport with a tiny built-in program. Main thread only.
class TextureBlitterGLES
{
public:
    // Builds the program, buffers and states on the first call; later calls only answer whether
    // the program exists, so the first call's alpha choice stays. False, with the compiler's
    // log, when the program does not compile or link.
    bool Create(const DeviceContextGLES& context, bool keepAlpha);
    void Destroy(GLInterfaceGLES& gl);

    // Nothing is drawn for a texture id the texture map does not hold.
    void BlitTexture(const DeviceContextGLES& context, int32_t textureID);
    // Draws the source rectangle into the destination rectangle; viewport and scissor are
    // restored afterwards.
    void BlitTextureRect(const DeviceContextGLES& context, int sourceWidth, int sourceHeight, int32_t textureID,
        int sourceX, int sourceY, int width, int height, int destinationX, int destinationY, int destinationWidth,
        int destinationHeight);

    GLuint GetProgram() const { return m_Program; }

    // The shader texts for an API level: one text for GL ES 2, GL ES 3 and desktop GL.
    static CoreString VertexSource(int apiLevel);
    static CoreString FragmentSource(int apiLevel, bool keepAlpha);

private:
    void CreateStates(GfxDevice& device);
    void ApplyStates(GfxDevice& device) const;
    void DrawWithParameters(const DeviceContextGLES& context, int32_t textureID, const float (&uv)[4]);

    GLuint m_Program = 0;
    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    GLint m_TexLocation = -1;
    GLint m_UVOffsetAndScaleLocation = -1;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
};
