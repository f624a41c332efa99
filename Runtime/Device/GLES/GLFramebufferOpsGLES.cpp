/*
 * Creates, checks, deletes and blits framebuffers, and reads the bit sizes of the bound one. Slot
 * 0 of the shared m_Framebuffers cache is the draw binding and slot 1 the read binding.
 * CheckFramebuffer and BlitFramebuffer borrow these bindings and put them back, whereas
 * DeleteFramebuffer moves them to a replacement.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/RenderTargetSetup.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

GLuint GLInterfaceGLES::GenFramebuffer()
{
    GLuint name = 0;
    gl.glGenFramebuffers(1, &name);
    return name;
}

void GLInterfaceGLES::DeleteFramebuffer(GLuint& framebuffer, GLuint replacement)
{
    if (!IsValidGLName(framebuffer))
        return;
    if (replacement == framebuffer)
        replacement = 0;
    // GL silently reverts the bindings of a deleted framebuffer to 0, so rebinding first keeps the
    // cache in step: with 7 in slot 0 and replacement 3, slot 0 ends at 3.
    if (m_Framebuffers[0] == framebuffer)
        BindFramebuffer(0, replacement);
    if (m_Framebuffers[1] == framebuffer)
        BindFramebuffer(1, replacement);
    gl.glDeleteFramebuffers(1, &framebuffer);
    framebuffer = kGLNoName;
}

bool GLInterfaceGLES::CheckFramebuffer(GLuint framebuffer)
{
    const GLuint previous = m_Framebuffers[0];
    BindFramebuffer(0, framebuffer);
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    BindFramebuffer(0, previous);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void GLInterfaceGLES::SetDrawBuffers(int count, const GLenum* buffers)
{
    gl.glDrawBuffers(count, buffers);
}

void GLInterfaceGLES::BlitFramebuffer(GLuint source, int readSelector, GLuint destination, int sourceX, int sourceY,
    int destinationX, int destinationY, int width, int height, int blitSelector)
{
    const GLuint previousRead = m_Framebuffers[1];
    const GLuint previousDraw = m_Framebuffers[0];
    // The read buffer belongs to the bound read framebuffer, so it is fetched before source is
    // bound and restored only once previousRead is back.
    const GLint previousReadBuffer = GetInteger(GL_READ_BUFFER);
    const bool setReadBuffer = readSelector != 1;

    BindFramebuffer(1, source);
    // Selector 1 keeps the source's own read buffer; framebuffer 0 has no colour attachments, so
    // selector 2 replaces the caller's choice there.
    if (setReadBuffer)
        gl.glReadBuffer(TranslateColorBufferSelector(source == 0 ? 2 : readSelector));
    BindFramebuffer(0, destination);
    // Both rectangles share one size, so nothing is scaled: sourceX 16 with width 64 spans 16 to
    // 80.
    gl.glBlitFramebuffer(sourceX, sourceY, sourceX + width, sourceY + height, destinationX, destinationY,
        destinationX + width, destinationY + height, TranslateBlitMask(blitSelector), GL_NEAREST);

    BindFramebuffer(1, previousRead);
    if (setReadBuffer)
        gl.glReadBuffer(GLenum(previousReadBuffer));
    BindFramebuffer(0, previousDraw);
}

void GLInterfaceGLES::BlitFramebufferSimple(
    GLuint source, int readSelector, GLuint destination, int width, int height, int blitSelector)
{
    if (!GetGraphicsCaps().gl.hasFramebufferBlit)
        return;
    BlitFramebuffer(source, readSelector, destination, 0, 0, 0, 0, width, height, blitSelector);
}

FramebufferBitsGLES GLInterfaceGLES::ReadFramebufferBits()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    FramebufferBitsGLES bits = {};
    bits.red = GetInteger(GL_RED_BITS);
    bits.green = GetInteger(GL_GREEN_BITS);
    bits.blue = GetInteger(GL_BLUE_BITS);
    bits.alpha = GetInteger(GL_ALPHA_BITS);
    bits.depth = GetInteger(GL_DEPTH_BITS);
    if (caps.hasStencil)
        bits.stencil = GetInteger(GL_STENCIL_BITS);
    if (caps.supportsRenderTextureMSAA)
    {
        bits.samples = GetInteger(GL_SAMPLES);
        bits.sampleBuffers = GetInteger(GL_SAMPLE_BUFFERS);
    }
    if (caps.gl.hasCoverageSample)
    {
        bits.coverageSamples = GetInteger(GL_COVERAGE_SAMPLES_NV);
        bits.coverageBuffers = GetInteger(GL_COVERAGE_BUFFERS_NV);
    }
    return bits;
}

void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Replacing the whole struct first drops whatever an earlier use left in it.
    setup = RenderTargetSetup();
    setup.color[0] = color;
    setup.depthSurface = depth;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    setup.flags = 0;
}
