#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Platform/GLContext/GLContext.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
enum class CoreGroup
{
    ES2,
    ES3,
    ES31,
    ES32,
    DESKTOP
};

struct CoreName
{
    const char* name;
    CoreGroup group;
    size_t offset;
};

const CoreName kCoreNames[] = {
#define GLES_TEST_CORE_NAME(name, type, group) {#name, CoreGroup::group, offsetof(GLEntryPointsGLES, name)},
    GLES_CORE_ENTRY_POINTS(GLES_TEST_CORE_NAME)
#undef GLES_TEST_CORE_NAME
};

void* SlotValue(const GLEntryPointsGLES& table, size_t offset)
{
    void* value = nullptr;
    std::memcpy(&value, reinterpret_cast<const char*>(&table) + offset, sizeof(value));
    return value;
}

// Answers every name with a distinct fake address and every extension as present, except the
// names and extensions it is told to lack. Its addresses are never called.
class FakeSource final : public GLEntryPointSource
{
public:
    std::set<std::string> missingNames;
    bool allExtensions = true;
    std::set<std::string> extensions;

    void* LookupCore(const char* name) override { return Address(name); }
    void* LookupExtension(const char* name) override { return Address(name); }
    bool HasExtension(const char* extension) override
    {
        return allExtensions || extensions.count(extension) != 0;
    }
    void* Address(const char* name)
    {
        if (missingNames.count(name) != 0)
            return nullptr;
        // Set elements keep their address, so each name has one stable fake address.
        return const_cast<std::string*>(&*m_Names.insert(name).first);
    }

private:
    std::set<std::string> m_Names;
};

// Delegates to the running GL but drops the entry points it is told to.
class DroppingSource final : public GLEntryPointSource
{
public:
    DroppingSource(GLInterfaceGLES& gl, std::set<std::string> dropped) : m_GL(gl), m_Dropped(std::move(dropped)) {}
    void* LookupCore(const char* name) override { return m_Dropped.count(name) ? nullptr : GetGLProcAddress(name); }
    void* LookupExtension(const char* name) override
    {
        return m_Dropped.count(name) ? nullptr : GetGLExtensionProcAddress(name);
    }
    bool HasExtension(const char* extension) override { return HasGLExtension(m_GL, extension); }

private:
    GLInterfaceGLES& m_GL;
    std::set<std::string> m_Dropped;
};

void ExpectEveryESCoreNameResolved(const GLInterfaceGLES& gl)
{
    for (const CoreName& core : kCoreNames)
    {
        if (core.group != CoreGroup::DESKTOP)
        {
            EXPECT_NE(SlotValue(gl.gl, core.offset), nullptr) << core.name;
        }
    }
}
} // namespace

TEST_F(GLInterfaceLevel1Test, EveryCoreNameOfGLESResolvesAndDesktopNamesStayNull)
{
    ExpectEveryESCoreNameResolved(*gl);
    // Desktop-only names are not exported by the ES library; a stub here would be called blindly.
    EXPECT_EQ(gl->gl.glPolygonMode, nullptr);
    EXPECT_EQ(gl->gl.glClearDepth, nullptr);
    EXPECT_EQ(gl->gl.glClearBufferData, nullptr);
    EXPECT_EQ(GetCurrentGLInterface(), gl);
    EXPECT_EQ(caps.gl.apiLevel, 1);
}

TEST_F(GLInterfaceLevel2Test, EveryCoreNameOfGLESResolvesAndUnadvertisedExtensionsStayNull)
{
    ExpectEveryESCoreNameResolved(*gl);
    // Mesa does not advertise multisampled render-to-texture; EGL would still hand out a stub.
    EXPECT_FALSE(HasGLExtension(*gl, "GL_EXT_multisampled_render_to_texture"));
    EXPECT_EQ(gl->gl.glFramebufferTexture2DMultisample, nullptr);
    EXPECT_EQ(gl->gl.glRenderbufferStorageMultisample, GetGLProcAddress("glRenderbufferStorageMultisample"));
    EXPECT_EQ(gl->gl.glTexPageCommitment, nullptr);
}

TEST(GLEntryPoints, FallbackRulesOnAFakeSource)
{
    GLInterfaceGLES gl;
    FakeSource everything;
    FillEntryPoints(gl, 2, &everything);
    // The EXT name overrides the core one when both exist; other fallbacks leave found core names.
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glRenderbufferStorageMultisample),
        everything.Address("glRenderbufferStorageMultisampleEXT"));
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glTexStorage2D), everything.Address("glTexStorage2D"));
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glLabelObjectEXT), everything.Address("glLabelObjectEXT"));
    EXPECT_EQ(gl.gl.glCompressedTexImage3D, nullptr);
    EXPECT_EQ(gl.gl.glVertexAttribLPointer, nullptr);

    FakeSource noCore;
    noCore.missingNames = {"glDrawBuffers", "glDrawBuffersEXT", "glDrawElementsBaseVertex", "glTexPageCommitmentARB"};
    FillEntryPoints(gl, 2, &noCore);
    // The first fallback of a chain that is found wins; an absent one hands over to the next.
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glDrawBuffers), noCore.Address("glDrawBuffersNV"));
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glDrawElementsBaseVertex), noCore.Address("glDrawElementsBaseVertexOES"));
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glTexPageCommitment), noCore.Address("glTexPageCommitmentEXT"));

    FakeSource noExtensions;
    noExtensions.allExtensions = false;
    noExtensions.missingNames = {"glDrawBuffers", "glRenderbufferStorageMultisample"};
    FillEntryPoints(gl, 2, &noExtensions);
    EXPECT_EQ(gl.gl.glDrawBuffers, nullptr);
    EXPECT_EQ(gl.gl.glRenderbufferStorageMultisample, nullptr);
    EXPECT_EQ(gl.gl.glLabelObjectEXT, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(gl.gl.glBufferStorage), noExtensions.Address("glBufferStorage"));
}

TEST_F(GLInterfaceLevel2Test, NoExtensionsOptionAnswersFalseForEveryName)
{
    static const char* const argv[] = {"tests", "-no-extensions"}; // kept: the command line is not copied
    SetupCommandLineArguments(2, argv);
    const bool anyFound = HasGLExtension(*gl, "GL_EXT_debug_label") || HasGLExtension(*gl, "GL_OES_texture_3D") ||
        HasGLExtension(*gl, "GL_KHR_debug");
    GLInterfaceGLES bare;
    ASSERT_TRUE(bare.Init(2));
    SetupCommandLineArguments(1, argv);
    EXPECT_FALSE(anyFound);
    // Only core names and unconditional non-suffixed fallbacks filled the table.
    EXPECT_EQ(bare.gl.glLabelObjectEXT, nullptr);
    EXPECT_EQ(bare.gl.glDebugMessageControl, nullptr);
    EXPECT_NE(bare.gl.glTexStorage2D, nullptr);
    EXPECT_FALSE(GetGraphicsCaps().gl.hasDebugLabels);
    EXPECT_TRUE(HasGLExtension(*gl, "GL_EXT_debug_label"));
}

namespace
{
const char* s_ExtensionText = "";
const GLubyte* GL_APIENTRY FakeGetString(GLenum name)
{
    if (name == GL_EXTENSIONS)
        return reinterpret_cast<const GLubyte*>(s_ExtensionText);
    return GLCallRecorder::Real().glGetString(name);
}
} // namespace

TEST_F(GLInterfaceLevel1Test, ExtensionNamesMatchOnlyAsWholeTokens)
{
    GLCallRecorder recorder(*gl);
    gl->gl.glGetString = &FakeGetString;
    s_ExtensionText = "GL_EXT_foo_bar XGL_EXT_baz GL_EXT_foo GL_OES_last";
    struct Case
    {
        const char* name;
        bool expected;
    } cases[] = {
        {"GL_EXT_foo", true}, // first occurrence begins a longer name
        {"GL_OES_last", true}, // at the very end
        {"GL_EXT_baz", false}, // only as the end of a longer name
        {"GL_EXT_fo", false},
        {"GL_EXT_foo_bar", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasGLExtension(*gl, c.name), c.expected) << c.name;
}

TEST_F(GLInterfaceLevel2Test, ExtensionStringListsEveryNameAfterASpace)
{
    const CoreString text = GetGLExtensionString(*gl);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], ' ');
    EXPECT_NE(std::string(text.c_str()).find(" GL_EXT_debug_label"), std::string::npos);
    EXPECT_NE(std::string(GetGLString(*gl, 2)).find("OpenGL ES"), std::string::npos);
}

TEST_F(GLInterfaceLevel2Test, MissingES2CoreNameFailsInitNamingIt)
{
    GLInterfaceGLES broken;
    DroppingSource source(*gl, {"glBindBuffer"});
    ConsoleCapture console;
    EXPECT_FALSE(broken.Init(2, &source));
    EXPECT_NE(console.Text().find("glBindBuffer"), std::string::npos) << console.Text();
}

TEST_F(GLInterfaceLevel2Test, NullExtensionEntryPointTurnsItsCapabilityOffAndIsNeverCalled)
{
    GLInterfaceGLES partial;
    DroppingSource source(*gl, {"glLabelObjectEXT", "glDrawElementsBaseVertex", "glDrawElementsBaseVertexOES",
                                   "glDrawElementsBaseVertexEXT"});
    ASSERT_TRUE(partial.Init(2, &source));
    EXPECT_FALSE(caps.gl.hasDebugLabels);
    EXPECT_FALSE(caps.gl.hasBaseVertex);
    // Would call through null if the capability had stayed on.
    partial.SetObjectLabel(8, 1, 4, "name");
}
