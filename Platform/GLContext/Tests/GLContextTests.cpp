#include "Platform/GLContext/GLContext.h"

#include "Platform/GLContext/DriverLeakScope.h"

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
