#pragma once

#include "Classes/DisplayConnection.h"
#include "Classes/DisplayManager.h"
#include "Classes/Tests/GlesHostTest.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/SampleBuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <vector>

// The GL device on Mesa with the main display's surface record made, so that texture caches have the
// main display's context. Checks at the end that no frame buffer was leaked.
class VideoGlesTest : public GlesHostTest
{
protected:
    void SetUp() override
    {
        GlesHostTest::SetUp();
        if (!HasDevice())
            return;
        m_PixelBuffers = PixelBuffer::LiveCount();
        m_SampleBuffers = SampleBuffer::LiveCount();
        DisplayManager::Shutdown();
        // Only the surface's shared context: the caches need it, nothing here draws.
        DisplayManager::Instance().MainDisplay()->InitRendering();
        ASSERT_NE(GetMainDisplayContextGLES(), nullptr);
    }

    void TearDown() override
    {
        if (HasDevice())
        {
            DisplayManager::Shutdown();
            EXPECT_EQ(PixelBuffer::LiveCount(), m_PixelBuffers);
            EXPECT_EQ(SampleBuffer::LiveCount(), m_SampleBuffers);
        }
        GlesHostTest::TearDown();
    }

private:
    int m_PixelBuffers = 0;
    int m_SampleBuffers = 0;
};

// Pixel (x, y) of frame `seed`, as B, G, R, A bytes.
inline uint32_t VideoTestPixel(int x, int y, int seed)
{
    return uint32_t((x * 7 + seed) & 0xFF) | uint32_t(((y * 5 + seed * 3) & 0xFF) << 8)
        | uint32_t(((x + y + seed * 11) & 0xFF) << 16) | 0xFF000000u;
}

// A frame of the pattern above at the time value / 600 s; the caller releases it.
inline SampleBuffer* MakeVideoTestFrame(int width, int height, int seed, int64_t timeValue = 0)
{
    PixelBuffer* pixels = PixelBuffer::Create(width, height);
    uint8_t* data = pixels->Data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t bgra = VideoTestPixel(x, y, seed);
            for (int c = 0; c < 4; ++c)
                data[(size_t(y) * width + x) * 4 + c] = uint8_t(bgra >> (8 * c));
        }
    SampleBuffer* sample = SampleBuffer::Create(pixels, MakeMediaTime(timeValue, 600));
    pixels->Release();
    return sample;
}

struct VideoTestGL
{
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLREADPIXELSPROC ReadPixels;
    PFNGLGETINTEGERVPROC GetIntegerv;
    PFNGLBINDTEXTUREPROC BindTexture;
    PFNGLGENTEXTURESPROC GenTextures;
    PFNGLDELETETEXTURESPROC DeleteTextures;
    PFNGLGETTEXPARAMETERIVPROC GetTexParameteriv;
    PFNGLISTEXTUREPROC IsTexture;
};

inline const VideoTestGL& VideoGl()
{
    static const VideoTestGL gl = []
    {
        VideoTestGL t;
#define VIDEO_TEST_RESOLVE(field, name) t.field = reinterpret_cast<decltype(t.field)>(GetGLLibraryProcAddress(name))
        VIDEO_TEST_RESOLVE(GenFramebuffers, "glGenFramebuffers");
        VIDEO_TEST_RESOLVE(DeleteFramebuffers, "glDeleteFramebuffers");
        VIDEO_TEST_RESOLVE(BindFramebuffer, "glBindFramebuffer");
        VIDEO_TEST_RESOLVE(FramebufferTexture2D, "glFramebufferTexture2D");
        VIDEO_TEST_RESOLVE(CheckFramebufferStatus, "glCheckFramebufferStatus");
        VIDEO_TEST_RESOLVE(ReadPixels, "glReadPixels");
        VIDEO_TEST_RESOLVE(GetIntegerv, "glGetIntegerv");
        VIDEO_TEST_RESOLVE(BindTexture, "glBindTexture");
        VIDEO_TEST_RESOLVE(GenTextures, "glGenTextures");
        VIDEO_TEST_RESOLVE(DeleteTextures, "glDeleteTextures");
        VIDEO_TEST_RESOLVE(GetTexParameteriv, "glGetTexParameteriv");
        VIDEO_TEST_RESOLVE(IsTexture, "glIsTexture");
#undef VIDEO_TEST_RESOLVE
        return t;
    }();
    return gl;
}

// The texture's pixels read back through a framebuffer, as R, G, B, A bytes; empty when the
// texture cannot be a colour attachment.
inline std::vector<uint8_t> ReadVideoTestTexture(uint32_t name, int width, int height)
{
    const VideoTestGL& gl = VideoGl();
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<uint8_t> pixels;
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        pixels.resize(size_t(width) * height * 4);
        gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    gl.DeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// The frame pattern of `seed` as R, G, B, A bytes; the buffer's first row is the texture's first.
inline std::vector<uint8_t> ExpectedVideoTestPixels(int width, int height, int seed)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t bgra = VideoTestPixel(x, y, seed);
            uint8_t* out = &pixels[(size_t(y) * width + x) * 4];
            out[0] = uint8_t(bgra >> 16);
            out[1] = uint8_t(bgra >> 8);
            out[2] = uint8_t(bgra);
            out[3] = uint8_t(bgra >> 24);
        }
    return pixels;
}
