/*
 * Brings a GL interface to life and answers string queries about its context. The constructor only
 * clears the cache and records context and thread; Init must follow, to load entry points, detect
 * capabilities and build the tables, in that order. Init also publishes the object through a
 * file-wide pointer that the destructor withdraws. The string helpers branch on the API level that
 * Init stored.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GLES/GLCapsDetectGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Platform/GLContext/GLContext.h"

#include <cstring>

namespace
{
GLInterfaceGLES* s_CurrentGLInterface = nullptr;
} // namespace

GLInterfaceGLES* GetCurrentGLInterface()
{
    return s_CurrentGLInterface;
}

GLInterfaceGLES::~GLInterfaceGLES()
{
    // Another interface may have run Init since, and its registration must survive this
    // destruction.
    if (s_CurrentGLInterface == this)
        s_CurrentGLInterface = nullptr;
}

GLInterfaceGLES::GLInterfaceGLES()
{
    ResetCacheFields();
    m_PlatformContext = GetCurrentGraphicsContextGLES();
    m_Thread = Thread::GetCurrentThreadID();
}

// Touches memory only and makes no GL call, so the zeros record no knowledge of what GL has bound;
// m_Caching goes false for that reason.
void GLInterfaceGLES::ResetCacheFields()
{
    m_Caching = false;
    m_Program = 0;
    m_ProgramTessellation = 0;
    for (GLuint& framebuffer : m_Framebuffers)
        framebuffer = 0;
    std::memset(m_Buffers, 0, sizeof(m_Buffers));
    std::memset(m_UniformBuffers, 0, sizeof(m_UniformBuffers));
    std::memset(m_TransformFeedbackBuffers, 0, sizeof(m_TransformFeedbackBuffers));
    std::memset(m_StorageBuffers, 0, sizeof(m_StorageBuffers));
    std::memset(m_AtomicCounterBuffers, 0, sizeof(m_AtomicCounterBuffers));
    m_VertexArray = 0;
    m_Capabilities = 0;
    m_EnabledAttributes = 0;
    for (AttributeRecord& record : m_Attributes)
        record = AttributeRecord {};
    m_CullMode = 0;
    m_PatchVertices = 0;
    m_StencilState = nullptr;
    m_StencilReference = 0;
    m_DefaultVertexArray = 0;
    m_ActiveUnit = 0;
    for (TextureUnitCache& unit : m_Units)
        unit = TextureUnitCache {0, 2, 0};
}

bool GLInterfaceGLES::Init(int apiLevel, GLEntryPointSource* source)
{
    // Read again because a different context may have become current since construction.
    m_PlatformContext = GetCurrentGraphicsContextGLES();
    // Set before the steps that can fail, so the pointer stays on this object even when Init
    // returns false.
    s_CurrentGLInterface = this;
    m_ApiLevel = apiLevel;
    FillEntryPoints(*this, apiLevel, source);
    if (const char* missing = FindMissingES2EntryPoint(gl))
    {
        RADIR_LOG_ERROR(FormatString("OpenGL ES entry point %s is missing; the GL device cannot start", missing).c_str());
        return false;
    }
    DetectGraphicsCapsGLES(*this, m_ApiLevel);
    // Takes the detected capabilities as input, so it has to come after DetectGraphicsCapsGLES.
    tables.Init(GetGraphicsCaps(), m_ApiLevel);
    DetectRenderTextureFormatsGLES(*this, m_ApiLevel);
    return true;
}

bool HasGLExtension(GLInterfaceGLES& gl, const char* extension)
{
    if (HasCommandLineArgument("no-extensions"))
        return false;
    const size_t length = std::strlen(extension);
    // An empty name would match even at the terminator, and the search from at + 1 would then run
    // past the text.
    if (length == 0)
        return false;
    if (gl.ApiLevel() == 1)
    {
        const char* text = reinterpret_cast<const char*>(gl.gl.glGetString(GL_EXTENSIONS));
        if (text == nullptr)
            return false;
        // Whole space-separated names only: a name that begins a longer one, or ends it, is not it.
        for (const char* at = std::strstr(text, extension); at != nullptr; at = std::strstr(at + 1, extension))
        {
            // Looking for GL_OES_depth_texture in "GL_OES_depth_texture_cube_map
            // GL_OES_depth_texture", the hit at 0 is followed by '_' and fails; the next, at 30,
            // follows a space and ends the text, so it counts.
            const bool startsName = at == text || at[-1] == ' ';
            const bool endsName = at[length] == ' ' || at[length] == '\0';
            if (startsName && endsName)
                return true;
        }
        return false;
    }
    if (gl.gl.glGetStringi == nullptr)
        return false;
    const GLint count = gl.GetInteger(GL_NUM_EXTENSIONS);
    for (GLint i = 0; i < count; ++i)
    {
        const char* name = reinterpret_cast<const char*>(gl.gl.glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name != nullptr && std::strcmp(name, extension) == 0)
            return true;
    }
    return false;
}

CoreString GetGLExtensionString(GLInterfaceGLES& gl)
{
    if (gl.ApiLevel() == 1)
    {
        const char* text = reinterpret_cast<const char*>(gl.gl.glGetString(GL_EXTENSIONS));
        return CoreString(text != nullptr ? text : "");
    }
    CoreString result;
    const GLint count = gl.GetInteger(GL_NUM_EXTENSIONS);
    for (GLint i = 0; i < count; ++i)
    {
        // The space goes before each name, so two names A and B give " A B", with a leading space.
        result += ' ';
        const char* name = reinterpret_cast<const char*>(gl.gl.glGetStringi(GL_EXTENSIONS, GLuint(i)));
        result += name != nullptr ? name : "";
    }
    return result;
}

const char* GetGLString(GLInterfaceGLES& gl, int selector)
{
    // The four GL enums are consecutive, so selector 2 gives GL_VENDOR + 2, which is GL_VERSION;
    // selectors must stay within 0 to 3.
    return reinterpret_cast<const char*>(gl.gl.glGetString(GL_VENDOR + GLenum(selector)));
}
