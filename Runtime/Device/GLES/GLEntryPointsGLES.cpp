/*
 * Fills the interface's table of GL function pointers and reports which required one is absent.
 * FillEntryPoints empties the table, looks up each core name, records the API level, then runs
 * three fallback passes that mostly touch slots still null. An EntryPointResolver applies the
 * rules for taking a name, while a GLEntryPointSource supplies addresses and extension answers,
 * either from the running GL or from the caller. The order of the fallback calls is their
 * priority, so moving one can change which driver function a slot ends up with.
 */
#include "Runtime/Device/GLES/GLEntryPointsGLES.h"

#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Platform/GLContext/GLContext.h"

#include <dlfcn.h>

void* GetGLProcAddress(const char* name)
{
    // The running program's global namespace, opened once even under concurrent first calls.
    static void* const s_GlobalNamespace = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY);
    // A null result from dlopen skips dlsym, so the GL library lookup still gets its turn. Symbols
    // already visible in the process win over those of the library.
    void* address = s_GlobalNamespace != nullptr ? dlsym(s_GlobalNamespace, name) : nullptr;
    return address != nullptr ? address : GetGLLibraryProcAddress(name);
}

namespace
{
// Answers from the live context. Its extension check goes through the interface, so it is useful
// only once the core pass has filled the slots that query GL.
class RunningGLSource final : public GLEntryPointSource
{
public:
    explicit RunningGLSource(GLInterfaceGLES& gl) : m_GL(gl) {}
    void* LookupCore(const char* name) override { return GetGLProcAddress(name); }
    void* LookupExtension(const char* name) override
    {
        // The extension lookup comes last because it may answer with a stub; an address that is
        // really exported is preferred.
        void* address = GetGLProcAddress(name);
        return address != nullptr ? address : GetGLExtensionProcAddress(name);
    }
    bool HasExtension(const char* extension) override { return HasGLExtension(m_GL, extension); }

private:
    GLInterfaceGLES& m_GL;
};

// One resolution pass over a source. Extension names are asked for only when one of the
// extensions that define them is advertised: EGL's lookup answers unknown names with stubs.
class EntryPointResolver
{
public:
    explicit EntryPointResolver(GLEntryPointSource& source) : m_Source(source) {}

    // Writes the result even when it is null, so a failed core lookup leaves the slot open for the
    // fallbacks.
    template<typename F> void Core(F& slot, const char* name)
    {
        slot = reinterpret_cast<F>(m_Source.LookupCore(name));
    }

    // Tried only while the slot is null; kept only when found.
    template<typename F> bool Fallback(F& slot, const char* name, const char* extension, const char* alternative = nullptr)
    {
        // False means either that the slot was already filled or that nothing was found. Callers
        // chaining a second name on false rely on this same check to keep a filled slot untouched.
        if (slot != nullptr)
            return false;
        return Override(slot, name, extension, alternative);
    }

    // Replaces the slot whenever found.
    template<typename F> bool Override(F& slot, const char* name, const char* extension, const char* alternative = nullptr)
    {
        // Either extension is enough. With only the alternative advertised, the name is still
        // looked up; with neither, the source is never asked for an address.
        if (!Has(extension) && (alternative == nullptr || !Has(alternative)))
            return false;
        void* address = m_Source.LookupExtension(name);
        // An advertised extension may still lack the function; returning here preserves what the
        // slot held, which matters when Override is called on a filled slot.
        if (address == nullptr)
            return false;
        slot = reinterpret_cast<F>(address);
        return true;
    }

    // Needs no extension check because the name carries no suffix and goes through the core
    // lookup.
    template<typename F> void CoreFallback(F& slot, const char* name)
    {
        if (slot == nullptr)
            slot = reinterpret_cast<F>(m_Source.LookupCore(name));
    }

    bool Has(const char* extension) { return m_Source.HasExtension(extension); }

private:
    GLEntryPointSource& m_Source;
};

void ResolveMultisampleAndDebugFallbacks(GLEntryPointsGLES& t, EntryPointResolver& r, int apiLevel)
{
    // The first name found wins: if the core pass left glPatchParameteri null and both extensions
    // are advertised, the OES function is taken and the EXT line does nothing.
    r.Fallback(t.glPatchParameteri, "glPatchParameteriOES", "GL_OES_tessellation_shader");
    r.Fallback(t.glPatchParameteri, "glPatchParameteriEXT", "GL_EXT_tessellation_shader");
    r.Fallback(t.glPatchParameterfv, "glPatchParameterfvOES", "GL_OES_tessellation_shader");
    r.Fallback(t.glPatchParameterfv, "glPatchParameterfvEXT", "GL_EXT_tessellation_shader");
    // This slot is not in the core list, so the unsuffixed name gets its first try here, ahead of
    // the EXT one.
    r.CoreFallback(t.glBufferStorage, "glBufferStorage");
    r.Fallback(t.glBufferStorage, "glBufferStorageEXT", "GL_EXT_buffer_storage");
    // Replaces even a resolved core function, so that renderbuffer storage comes from the same
    // extension as the multisampled texture attachment below. The IMG, APPLE and NV variants
    // further down only fill a slot that is still null.
    r.Override(t.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT",
        "GL_EXT_multisampled_render_to_texture");
    r.Fallback(t.glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT",
        "GL_EXT_multisampled_render_to_texture");
    r.Fallback(t.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG",
        "GL_IMG_multisampled_render_to_texture");
    r.Fallback(t.glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG",
        "GL_IMG_multisampled_render_to_texture");
    r.Fallback(t.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE",
        "GL_APPLE_framebuffer_multisample");
    r.Fallback(t.glResolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE",
        "GL_APPLE_framebuffer_multisample");
    r.Fallback(t.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV",
        "GL_NV_framebuffer_multisample");
    // GL_KHR_debug gives its functions the KHR suffix in ES only; desktop GL defines them without
    // it.
    if (IsApiLevelES(apiLevel))
    {
        r.Fallback(t.glDebugMessageControl, "glDebugMessageControlKHR", "GL_KHR_debug");
        r.Fallback(t.glDebugMessageCallback, "glDebugMessageCallbackKHR", "GL_KHR_debug");
        r.Fallback(t.glDebugMessageInsert, "glDebugMessageInsertKHR", "GL_KHR_debug");
        r.Fallback(t.glObjectLabel, "glObjectLabelKHR", "GL_KHR_debug");
        r.Fallback(t.glGetObjectLabel, "glGetObjectLabelKHR", "GL_KHR_debug");
        r.Fallback(t.glPushDebugGroup, "glPushDebugGroupKHR", "GL_KHR_debug");
        r.Fallback(t.glPopDebugGroup, "glPopDebugGroupKHR", "GL_KHR_debug");
    }
    // The ARB extension has callbacks and messages but no labels or groups, so it can fill only
    // these three slots.
    r.Fallback(t.glDebugMessageControl, "glDebugMessageControlARB", "GL_ARB_debug_output");
    r.Fallback(t.glDebugMessageCallback, "glDebugMessageCallbackARB", "GL_ARB_debug_output");
    r.Fallback(t.glDebugMessageInsert, "glDebugMessageInsertARB", "GL_ARB_debug_output");
    r.Fallback(t.glPushGroupMarker, "glPushGroupMarkerEXT", "GL_EXT_debug_marker");
    r.Fallback(t.glPopGroupMarker, "glPopGroupMarkerEXT", "GL_EXT_debug_marker");
    r.Fallback(t.glLabelObjectEXT, "glLabelObjectEXT", "GL_EXT_debug_label");
    r.Fallback(t.glGetObjectLabelEXT, "glGetObjectLabelEXT", "GL_EXT_debug_label");
}

void ResolveQueryFallbacks(GLEntryPointsGLES& t, EntryPointResolver& r)
{
    const char* occlusion = "GL_EXT_occlusion_query_boolean";
    const char* timer = "GL_EXT_disjoint_timer_query";
    // Both extensions define the basic query functions under the same names, so either one unlocks
    // them. Timestamps and 64-bit results belong to the timer extension alone and are asked for
    // without an alternative.
    r.Fallback(t.glGenQueries, "glGenQueriesEXT", occlusion, timer);
    r.Fallback(t.glDeleteQueries, "glDeleteQueriesEXT", occlusion, timer);
    r.Fallback(t.glBeginQuery, "glBeginQueryEXT", occlusion, timer);
    r.Fallback(t.glEndQuery, "glEndQueryEXT", occlusion, timer);
    r.Fallback(t.glQueryCounter, "glQueryCounterEXT", timer);
    r.Fallback(t.glGetQueryObjectui64v, "glGetQueryObjectui64vEXT", timer);
    r.Fallback(t.glGetQueryObjectuiv, "glGetQueryObjectuivEXT", occlusion, timer);
    r.Fallback(t.glQueryCounter, "glQueryCounterNV", "GL_NV_timer_query");
    r.Fallback(t.glGetQueryObjectui64v, "glGetQueryObjectui64vNV", "GL_NV_timer_query");
}

void ResolveExtensionFallbacks(GLEntryPointsGLES& t, EntryPointResolver& r)
{
    r.Fallback(t.glTexImage3D, "glTexImage3DOES", "GL_OES_texture_3D");
    r.Fallback(t.glTexSubImage3D, "glTexSubImage3DOES", "GL_OES_texture_3D");
    r.Fallback(t.glBindVertexArray, "glBindVertexArrayOES", "GL_OES_vertex_array_object");
    r.Fallback(t.glDeleteVertexArrays, "glDeleteVertexArraysOES", "GL_OES_vertex_array_object");
    r.Fallback(t.glGenVertexArrays, "glGenVertexArraysOES", "GL_OES_vertex_array_object");
    r.Fallback(t.glGenQueries, "glGenQueriesEXT", "GL_EXT_disjoint_timer_query");
    // When the slot is already filled this also returns false; the NV call then runs but leaves
    // the slot alone.
    if (!r.Fallback(t.glDrawBuffers, "glDrawBuffersEXT", "GL_EXT_draw_buffers"))
        r.Fallback(t.glDrawBuffers, "glDrawBuffersNV", "GL_NV_draw_buffers");
    r.Fallback(t.glReadBuffer, "glReadBufferNV", "GL_NV_read_buffer");
    r.Fallback(t.glBlitFramebuffer, "glBlitFramebufferNV", "GL_NV_framebuffer_blit");
    // glDiscardFramebufferEXT takes the same target, count and attachment list, so it can stand in
    // the invalidate slot.
    r.Fallback(t.glInvalidateFramebuffer, "glDiscardFramebufferEXT", "GL_EXT_discard_framebuffer");
    r.Fallback(t.glMapBufferRange, "glMapBufferRangeEXT", "GL_EXT_map_buffer_range");
    r.Fallback(t.glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT", "GL_EXT_map_buffer_range");
    r.Fallback(t.glUnmapBuffer, "glUnmapBufferOES", "GL_EXT_map_buffer_range");
    r.Fallback(t.glUnmapBuffer, "glUnmapBufferEXT", "GL_EXT_map_buffer_range");
    r.Fallback(t.glMapBuffer, "glMapBufferOES", "GL_OES_mapbuffer");
    // Repeated under the second extension for drivers that advertise GL_OES_mapbuffer but not
    // GL_EXT_map_buffer_range.
    r.Fallback(t.glUnmapBuffer, "glUnmapBufferOES", "GL_OES_mapbuffer");
    r.Fallback(t.glGetProgramBinary, "glGetProgramBinaryOES", "GL_OES_get_program_binary");
    r.Fallback(t.glProgramBinary, "glProgramBinaryOES", "GL_OES_get_program_binary");
    // The advertised extension picks the family for both slots, so OES and EXT functions are not
    // mixed. Once OES is advertised, a failed OES lookup does not lead to the EXT names.
    if (r.Has("GL_OES_draw_elements_base_vertex"))
    {
        r.Fallback(t.glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES", "GL_OES_draw_elements_base_vertex");
        r.Fallback(t.glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES",
            "GL_OES_draw_elements_base_vertex");
    }
    else
    {
        r.Fallback(t.glDrawElementsBaseVertex, "glDrawElementsBaseVertexEXT", "GL_EXT_draw_elements_base_vertex");
        r.Fallback(t.glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexEXT",
            "GL_EXT_draw_elements_base_vertex");
    }
    if (!r.Fallback(t.glTexPageCommitment, "glTexPageCommitmentARB", "GL_ARB_sparse_texture"))
        r.Fallback(t.glTexPageCommitment, "glTexPageCommitmentEXT", "GL_EXT_sparse_texture");
    r.Fallback(t.glTexStorage2D, "glTexStorage2DEXT", "GL_EXT_texture_storage");
    r.Fallback(t.glTexStorage3D, "glTexStorage3DEXT", "GL_EXT_texture_storage");
    if (!r.Fallback(t.glBlendBarrier, "glBlendBarrierKHR", "GL_KHR_blend_equation_advanced"))
        r.Fallback(t.glBlendBarrier, "glBlendBarrierNV", "GL_NV_blend_equation_advanced");
}
} // namespace

void FillEntryPoints(GLInterfaceGLES& gl, int apiLevel, GLEntryPointSource* source)
{
    RunningGLSource running(gl);
    EntryPointResolver resolver(source != nullptr ? *source : running);
    GLEntryPointsGLES& table = gl.gl;
    // Drops the pointers of an earlier fill; otherwise the fallbacks would see those slots as
    // taken and keep addresses from the previous source.
    table = GLEntryPointsGLES {};
// For glClear this expands to resolver.Core(table.glClear, "glClear"). The group is ignored, so
// desktop and ES 3.2 names are looked up at any `apiLevel`, and those not found stay null.
#define GLES_RESOLVE_CORE(name, type, group) resolver.Core(table.name, #name);
    GLES_CORE_ENTRY_POINTS(GLES_RESOLVE_CORE)
#undef GLES_RESOLVE_CORE
    // The fallbacks ask for extensions, which reads GL through the interface's level.
    gl.m_ApiLevel = apiLevel;
    ResolveMultisampleAndDebugFallbacks(table, resolver, apiLevel);
    ResolveQueryFallbacks(table, resolver);
    ResolveExtensionFallbacks(table, resolver);
}

const char* FindMissingES2EntryPoint(const GLEntryPointsGLES& table)
{
// Pasting the group onto GLES_IS_GROUP_ selects one of the constants below. A null glClear (ES2)
// returns "glClear", while a null glGenQueries (ES3) gives false and is passed over. A new group
// name in the list needs its own constant here, or the expansion will not compile. The returned
// text is a string literal, so nobody frees it.
#define GLES_CHECK_ES2(name, type, group)                                                                              \
    if (GLES_IS_GROUP_##group && table.name == nullptr)                                                                \
        return #name;
#define GLES_IS_GROUP_ES2 true
#define GLES_IS_GROUP_ES3 false
#define GLES_IS_GROUP_ES31 false
#define GLES_IS_GROUP_ES32 false
#define GLES_IS_GROUP_DESKTOP false
    GLES_CORE_ENTRY_POINTS(GLES_CHECK_ES2)
#undef GLES_CHECK_ES2
#undef GLES_IS_GROUP_ES2
#undef GLES_IS_GROUP_ES3
#undef GLES_IS_GROUP_ES31
#undef GLES_IS_GROUP_ES32
#undef GLES_IS_GROUP_DESKTOP
    return nullptr;
}
