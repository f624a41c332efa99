#include "Platform/GLContext/GLContext.h"

#include <gtest/gtest.h>

#include <cstring>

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
