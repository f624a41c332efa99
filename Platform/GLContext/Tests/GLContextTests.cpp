#include "Platform/GLContext/GLContext.h"

#include "Platform/GLContext/DriverLeakScope.h"
#include "Platform/GLContext/DrawableLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{
using GetStringFunction = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGLVersion = 0x1F02;

bool s_Lost = false;
bool ReportLost()
{
    return s_Lost;
}
} // namespace

TEST(GLContext, MasterContextForEachApiVersion)
{
    for (int apiVersion : {2, 3})
    {
        DestroyMasterGraphicsContext();
        if (!CreateMasterGraphicsContext(apiVersion))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        ASSERT_NE(GetCurrentGraphicsContextGLES(), nullptr);
        auto getString = reinterpret_cast<GetStringFunction>(GetGLLibraryProcAddress("glGetString"));
        ASSERT_NE(getString, nullptr);
        const char* version = reinterpret_cast<const char*>(getString(kGLVersion));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(std::strncmp(version, "OpenGL ES ", 10), 0) << version;
        EXPECT_GE(version[10], apiVersion == 2 ? '2' : '3') << version;
    }
}

TEST(GLContext, CurrentContextCanBeClearedAndMadeCurrentAgain)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    void* master = GetCurrentGraphicsContextGLES();
    ClearCurrentContextGLES();
    EXPECT_EQ(GetCurrentGraphicsContextGLES(), nullptr);
    EXPECT_TRUE(MakeMasterContextCurrentGLES());
    EXPECT_EQ(GetCurrentGraphicsContextGLES(), master);
    EXPECT_TRUE(IsGraphicsContextValidGLES());
    EXPECT_EQ(GetMasterBackBufferWidthGLES(), 640);
    EXPECT_EQ(GetMasterBackBufferHeightGLES(), 360);
}

TEST(GLContext, LostContextHookAndUnknownApiVersion)
{
    bool lost = true;
    EXPECT_TRUE(QueryGraphicsContextLostGLES(lost));
    EXPECT_FALSE(lost);
    SetGraphicsContextLostHook(&ReportLost);
    s_Lost = true;
    EXPECT_TRUE(QueryGraphicsContextLostGLES(lost));
    EXPECT_TRUE(lost);
    // A loss seen by the validity check stays until it is queried, even when the hook moved on.
    EXPECT_FALSE(IsGraphicsContextValidGLES());
    s_Lost = false;
    EXPECT_FALSE(IsGraphicsContextValidGLES());
    EXPECT_TRUE(QueryGraphicsContextLostGLES(lost));
    EXPECT_TRUE(lost);
    EXPECT_TRUE(IsGraphicsContextValidGLES());
    SetGraphicsContextLostHook(nullptr);
    EXPECT_TRUE(QueryGraphicsContextLostGLES(lost));
    EXPECT_FALSE(lost);

    DestroyMasterGraphicsContext();
    EXPECT_FALSE(MakeMasterContextCurrentGLES());
    EXPECT_FALSE(CreateMasterGraphicsContext(4));
    EXPECT_NE(std::strlen(GetGraphicsContextFailureGLES()), 0u);
}

TEST(GLContext, LibraryExportsCoreNamesOnly)
{
    EXPECT_NE(GetGLLibraryProcAddress("glClear"), nullptr);
    EXPECT_EQ(GetGLLibraryProcAddress("glNoSuchEntryPoint"), nullptr);
}

#if defined(RADIR_DRIVER_LEAK_SCOPE)
namespace
{
// Blocks of ours lost for good: made in a frame of their own and only ever stored to a sink that
// is overwritten, so no stale copy of an address keeps one reachable.
void* volatile s_LeakSink = nullptr;
[[gnu::noinline]] void LoseBlocksOfOurOwn()
{
    for (int i = 0; i < 32; ++i)
        s_LeakSink = std::malloc(48);
    s_LeakSink = nullptr;
}

// Makes and ends a master context as the player does, optionally losing blocks of ours just
// before and after, then exits with the leak checker's verdict (1 when it found leaks).
[[noreturn]] void RunContextAndCheckLeaks(bool loseBlocksOfOurOwn)
{
    if (loseBlocksOfOurOwn)
        LoseBlocksOfOurOwn();
    if (CreateMasterGraphicsContext(3))
        MakeMasterContextCurrentGLES();
    ClearCurrentContextGLES();
    DestroyMasterGraphicsContext();
    if (loseBlocksOfOurOwn)
        LoseBlocksOfOurOwn();
    // _exit: the checker's own pass at exit would replace the status with its own.
    _exit(__lsan_do_recoverable_leak_check() != 0 ? 1 : 0);
}
} // namespace

// What the GL stack keeps while the master context is made and ended is not ours to report, but
// the scopes around those calls must not hide a leak of the code that calls them.
TEST(GLContextDeathTest, OnlyTheDriverIsKeptOutOfTheLeakReport)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunContextAndCheckLeaks(false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RunContextAndCheckLeaks(true), testing::ExitedWithCode(1), "Direct leak of [0-9]+ byte");
}
#endif

// Half grey written into an sRGB back buffer is stored encoded (about 188), into a plain one as
// given (128); switching back gives a plain back buffer again.
TEST(GLContext, SRGBBackBufferStoresEncodedColour)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    using ClearColorFunction = void (*)(float, float, float, float);
    using ClearFunction = void (*)(unsigned int);
    using ReadPixelsFunction = void (*)(int, int, int, int, unsigned int, unsigned int, void*);
    auto clearColor = reinterpret_cast<ClearColorFunction>(GetGLLibraryProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFunction>(GetGLLibraryProcAddress("glClear"));
    auto readPixels = reinterpret_cast<ReadPixelsFunction>(GetGLLibraryProcAddress("glReadPixels"));
    ASSERT_TRUE(clearColor != nullptr && clear != nullptr && readPixels != nullptr);
    const auto halfGreyReadsAs = [&]
    {
        constexpr unsigned int kColorBufferBit = 0x4000, kRGBA = 0x1908, kUnsignedByte = 0x1401;
        unsigned char pixel[4] = {};
        clearColor(0.5f, 0.5f, 0.5f, 1.0f);
        clear(kColorBufferBit);
        readPixels(0, 0, 1, 1, kRGBA, kUnsignedByte, pixel);
        return int(pixel[0]);
    };
    EXPECT_FALSE(IsMasterBackBufferSRGBGLES());
    EXPECT_EQ(halfGreyReadsAs(), 128);
    ASSERT_TRUE(SetMasterBackBufferSRGBGLES(true));
    EXPECT_TRUE(IsMasterBackBufferSRGBGLES());
    EXPECT_NEAR(halfGreyReadsAs(), 188, 1);
    ASSERT_TRUE(SetMasterBackBufferSRGBGLES(false));
    EXPECT_FALSE(IsMasterBackBufferSRGBGLES());
    EXPECT_EQ(halfGreyReadsAs(), 128);
}

TEST(GLContext, SharedContextsShareRenderbuffersAndLayersTakeTheirStorage)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    using GenFunction = void (*)(int, unsigned*);
    using BindFunction = void (*)(unsigned, unsigned);
    using IsFunction = unsigned char (*)(unsigned);
    using GetParameterFunction = void (*)(unsigned, unsigned, int*);
    const auto gen = reinterpret_cast<GenFunction>(GetGLLibraryProcAddress("glGenRenderbuffers"));
    const auto bind = reinterpret_cast<BindFunction>(GetGLLibraryProcAddress("glBindRenderbuffer"));
    const auto isRenderbuffer = reinterpret_cast<IsFunction>(GetGLLibraryProcAddress("glIsRenderbuffer"));
    const auto getParameter
        = reinterpret_cast<GetParameterFunction>(GetGLLibraryProcAddress("glGetRenderbufferParameteriv"));
    constexpr unsigned kRenderbuffer = 0x8D41, kWidth = 0x8D42, kHeight = 0x8D43;

    void* master = GetMasterGraphicsContextGLES();
    void* shared = CreateSharedGraphicsContextGLES();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(MakeGraphicsContextCurrentGLES(shared));
    EXPECT_EQ(GetCurrentGraphicsContextGLES(), shared);

    DrawableLayer layer;
    layer.SetBounds(50.4, 20.0);
    layer.SetContentsScale(2.0);
    unsigned renderbuffer = 0;
    gen(1, &renderbuffer);
    EXPECT_FALSE(DrawableLayer::PresentBoundRenderbuffer());
    bind(kRenderbuffer, renderbuffer);
    ASSERT_TRUE(DrawableLayer::SetRenderbufferStorage(&layer));
    EXPECT_EQ(layer.StorageRenderbuffer(), renderbuffer);
    EXPECT_TRUE(DrawableLayer::PresentBoundRenderbuffer());
    EXPECT_EQ(layer.PresentCount(), 1);

    // The master sees the same renderbuffer with the layer's pixel size.
    ASSERT_TRUE(MakeGraphicsContextCurrentGLES(master));
    EXPECT_TRUE(isRenderbuffer(renderbuffer));
    bind(kRenderbuffer, renderbuffer);
    int width = 0, height = 0;
    getParameter(kRenderbuffer, kWidth, &width);
    getParameter(kRenderbuffer, kHeight, &height);
    EXPECT_EQ(width, 101);
    EXPECT_EQ(height, 40);
    ASSERT_TRUE(DrawableLayer::SetRenderbufferStorage(nullptr));
    EXPECT_EQ(layer.StorageRenderbuffer(), 0u);
    EXPECT_FALSE(DrawableLayer::PresentBoundRenderbuffer());
    bind(kRenderbuffer, 0);
    EXPECT_FALSE(DrawableLayer::SetRenderbufferStorage(&layer));
    DestroySharedGraphicsContextGLES(shared);
    EXPECT_EQ(GetCurrentGraphicsContextGLES(), master);
}
