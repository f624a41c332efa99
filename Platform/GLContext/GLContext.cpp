/*
 * Keeps one master EGL context per process in a single static record, with a pbuffer as its back
 * buffer, and creates shared contexts from it. Creation fills the record step by step, and a
 * failing step stores its reason and tears down whatever exists so far. Shared contexts reuse the
 * master's display, configuration and surface, so the master must be made before them. Loss
 * reports and presents reach the host through two hooks, and GL entry points are looked up in the
 * GL library or through EGL.
 */
#include "Platform/GLContext/GLContext.h"

#include "Platform/GLContext/DriverLeakScope.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <dlfcn.h>

namespace
{
// The headless screen; a size set later applies to the next master context.
int s_BackBufferWidth = 640;
int s_BackBufferHeight = 360;

// Owned by the thread that creates and destroys the master context; EGL itself is thread-safe
// for making it current elsewhere.
struct MasterContext
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    bool srgb = false; // the back buffer stores sRGB-encoded colour
    // Points at string literals throughout this file, so it can be copied across a reset and needs
    // no freeing.
    const char* failure = "no master context was requested";
};
MasterContext s_Master;
GraphicsContextLostHook s_LostHook = nullptr;
// A loss the hook reported that the device has not asked about yet.
bool s_LossPending = false;
GraphicsPresentHook s_PresentHook = nullptr;

// The reason is stored before the teardown, which carries it over the reset of the record. The
// result is false in each case, so a failing step can return this call directly.
bool FailMasterContext(const char* why)
{
    s_Master.failure = why;
    DestroyMasterGraphicsContext();
    return false;
}

bool HasColorSpaceExtension()
{
    const char* extensions = eglQueryString(s_Master.display, EGL_EXTENSIONS);
    return extensions != nullptr && std::strstr(extensions, "EGL_KHR_gl_colorspace") != nullptr;
}

EGLSurface CreateBackBufferSurface(bool srgb)
{
    // Attribute lists are name and value pairs closed by EGL_NONE. The plain list leaves the
    // colour space out, so it does not need the extension.
    const EGLint plain[] = {EGL_WIDTH, s_BackBufferWidth, EGL_HEIGHT, s_BackBufferHeight, EGL_NONE};
    const EGLint encoded[] = {EGL_WIDTH, s_BackBufferWidth, EGL_HEIGHT, s_BackBufferHeight, EGL_GL_COLORSPACE_KHR,
        EGL_GL_COLORSPACE_SRGB_KHR, EGL_NONE};
    return eglCreatePbufferSurface(s_Master.display, s_Master.config, srgb ? encoded : plain);
}

EGLDisplay OpenSurfacelessDisplay()
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    return display;
}
} // namespace

bool CreateMasterGraphicsContext(int apiVersion)
{
    // Covers the whole function, including the teardown on failure, which opens a scope of its
    // own; the leak checker counts nested scopes per thread.
    const DriverLeakScope leakScope;
    // An existing context is only made current again and apiVersion is not looked at; changing the
    // version takes a destroy first.
    if (s_Master.context != EGL_NO_CONTEXT)
        return MakeMasterContextCurrentGLES();
    if (apiVersion != 2 && apiVersion != 3)
        return FailMasterContext("only GL ES API versions 2 and 3 exist");

    s_Master.display = OpenSurfacelessDisplay();
    if (s_Master.display == EGL_NO_DISPLAY)
        return FailMasterContext("EGL has no surfaceless display");
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return FailMasterContext("EGL cannot bind the GL ES API");

    // EGL treats the colour, depth and stencil sizes as minimums. The chosen configuration stays
    // in the record because shared contexts and later back buffers are made from it.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
        apiVersion == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLint configCount = 0;
    // EGL reports success even when no configuration matches, so the count is checked as well.
    if (!eglChooseConfig(s_Master.display, configAttributes, &s_Master.config, 1, &configCount) || configCount < 1)
        return FailMasterContext("EGL has no RGBA8 pbuffer configuration with depth and stencil");

    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, apiVersion, EGL_NONE};
    s_Master.context = eglCreateContext(s_Master.display, s_Master.config, EGL_NO_CONTEXT, contextAttributes);
    if (s_Master.context == EGL_NO_CONTEXT)
        return FailMasterContext("EGL cannot create a GL ES context of that version");

    // Starts plain, in step with the srgb flag of a fresh record.
    s_Master.surface = CreateBackBufferSurface(false);
    if (s_Master.surface == EGL_NO_SURFACE)
        return FailMasterContext("EGL cannot create the pbuffer back buffer");

    if (!MakeMasterContextCurrentGLES())
        return FailMasterContext("EGL cannot make the master context current");
    s_Master.failure = "";
    return true;
}

void DestroyMasterGraphicsContext()
{
    const DriverLeakScope leakScope;
    if (s_Master.display != EGL_NO_DISPLAY)
    {
        // EGL puts off destroying a surface or context while it is current, so the calling thread
        // lets go first. Each handle is tested because a failed creation can arrive here with only
        // some of them made.
        eglMakeCurrent(s_Master.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s_Master.surface != EGL_NO_SURFACE)
            eglDestroySurface(s_Master.display, s_Master.surface);
        if (s_Master.context != EGL_NO_CONTEXT)
            eglDestroyContext(s_Master.display, s_Master.context);
        eglTerminate(s_Master.display);
    }
    // Resetting the record clears all handles and the srgb flag; only the failure text is carried
    // over, so it can still be asked for afterwards.
    const char* failure = s_Master.failure;
    s_Master = MasterContext();
    s_Master.failure = failure;
}

const char* GetGraphicsContextFailureGLES()
{
    return s_Master.failure;
}

bool IsGraphicsContextValidGLES()
{
    // Remembers a reported loss, so the context stays invalid even if the hook answers false next
    // time. While a loss is pending the hook is not asked again.
    if (!s_LossPending && s_LostHook != nullptr && s_LostHook())
        s_LossPending = true;
    return !s_LossPending;
}

bool QueryGraphicsContextLostGLES(bool& lost)
{
    // Tells of a remembered loss or of one the hook reports now, then forgets it. If the hook said
    // true during a validity check and false since, this query still gives true and the next one
    // gives false.
    lost = s_LossPending || (s_LostHook != nullptr && s_LostHook());
    s_LossPending = false;
    return true;
}

bool MakeMasterContextCurrentGLES()
{
    if (s_Master.context == EGL_NO_CONTEXT)
        return false;
    const DriverLeakScope leakScope;
    return eglMakeCurrent(s_Master.display, s_Master.surface, s_Master.surface, s_Master.context) == EGL_TRUE;
}

void ClearCurrentContextGLES()
{
    const DriverLeakScope leakScope;
    // Asks EGL for this thread's display instead of using the record, so it does not depend on a
    // master context existing.
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* GetCurrentGraphicsContextGLES()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

void* CreateSharedGraphicsContextGLES()
{
    if (s_Master.context == EGL_NO_CONTEXT)
        return nullptr;
    const DriverLeakScope leakScope;
    EGLint apiVersion = 3;
    // The shared context is requested with the same ES version as the master.
    eglQueryContext(s_Master.display, s_Master.context, EGL_CONTEXT_CLIENT_VERSION, &apiVersion);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, apiVersion, EGL_NONE};
    // Uses the master's configuration because the new context is later made current on the
    // master's surface, and EGL requires the two to be compatible.
    const EGLContext context = eglCreateContext(s_Master.display, s_Master.config, s_Master.context, attributes);
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

void DestroySharedGraphicsContextGLES(void* context)
{
    // The master's handle is ignored here; it is released only together with its surface and
    // display in DestroyMasterGraphicsContext.
    if (context == nullptr || context == s_Master.context || s_Master.display == EGL_NO_DISPLAY)
        return;
    const DriverLeakScope leakScope;
    if (eglGetCurrentContext() == context)
        eglMakeCurrent(s_Master.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(s_Master.display, static_cast<EGLContext>(context));
}

bool MakeGraphicsContextCurrentGLES(void* context)
{
    if (context == nullptr)
    {
        ClearCurrentContextGLES();
        return true;
    }
    if (s_Master.display == EGL_NO_DISPLAY)
        return false;
    const DriverLeakScope leakScope;
    // Every context made current here draws into and reads from the one master back buffer.
    return eglMakeCurrent(s_Master.display, s_Master.surface, s_Master.surface, static_cast<EGLContext>(context))
        == EGL_TRUE;
}

void* GetMasterGraphicsContextGLES()
{
    return s_Master.context == EGL_NO_CONTEXT ? nullptr : s_Master.context;
}

void SetGraphicsContextLostHook(GraphicsContextLostHook hook)
{
    s_LostHook = hook;
    // A loss remembered from the previous hook does not carry over to the new one.
    s_LossPending = false;
}

void SetMasterBackBufferSizeGLES(int width, int height)
{
    // Both sizes must be positive, otherwise neither changes: 800 by 0 keeps the old width too.
    if (width > 0 && height > 0)
    {
        s_BackBufferWidth = width;
        s_BackBufferHeight = height;
    }
}

int GetMasterBackBufferWidthGLES()
{
    return s_BackBufferWidth;
}

int GetMasterBackBufferHeightGLES()
{
    return s_BackBufferHeight;
}

bool SetMasterBackBufferSRGBGLES(bool srgb)
{
    if (s_Master.context == EGL_NO_CONTEXT)
        return false;
    if (s_Master.srgb == srgb)
        return true;
    if (srgb && !HasColorSpaceExtension())
        return false;
    const DriverLeakScope leakScope;
    // The new surface is made before the old one is touched, so a refusal leaves the back buffer
    // and the flag as they were.
    const EGLSurface surface = CreateBackBufferSurface(srgb);
    if (surface == EGL_NO_SURFACE)
        return false;
    const EGLSurface previous = s_Master.surface;
    s_Master.surface = surface;
    s_Master.srgb = srgb;
    // The back buffer is replaced under whichever context draws into it now.
    if (eglGetCurrentSurface(EGL_DRAW) == previous)
        eglMakeCurrent(s_Master.display, surface, surface, eglGetCurrentContext());
    // Comes after the rebinding above, so this thread no longer draws into the surface being
    // destroyed.
    eglDestroySurface(s_Master.display, previous);
    return true;
}

bool IsMasterBackBufferSRGBGLES()
{
    return s_Master.srgb;
}

void PresentFrameGLES()
{
    if (s_Master.surface != EGL_NO_SURFACE)
    {
        const DriverLeakScope leakScope;
        // EGL defines a swap on a pbuffer as having no effect, so the hook below is what makes a
        // present noticeable. The hook runs even when there is no back buffer.
        eglSwapBuffers(s_Master.display, s_Master.surface);
    }
    if (s_PresentHook != nullptr)
        s_PresentHook();
}

void SetGraphicsPresentHook(GraphicsPresentHook hook)
{
    s_PresentHook = hook;
}

GraphicsPresentHook GetGraphicsPresentHook()
{
    return s_PresentHook;
}

void ReleaseHostBlitResourcesGLES() { }

void* GetGLLibraryProcAddress(const char* name)
{
    // Opened once, also under concurrent first calls; never closed (entry points outlive callers).
    static void* const s_Library = []() -> void* {
        // Tries the versioned library name first and falls back to the plain one. RTLD_LOCAL keeps
        // the library's symbols out of the global lookup, so they are reached through this handle.
        void* library = dlopen("libGLESv2.so.2", RTLD_LOCAL | RTLD_LAZY);
        return library != nullptr ? library : dlopen("libGLESv2.so", RTLD_LOCAL | RTLD_LAZY);
    }();
    // Null means either that neither library name could be opened or that the library does not
    // export the name.
    return s_Library != nullptr ? dlsym(s_Library, name) : nullptr;
}

void* GetGLExtensionProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
