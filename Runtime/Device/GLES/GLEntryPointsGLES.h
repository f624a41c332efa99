/*
 * Defines the table of GL function pointers that the back end calls through, and the interface by
 * which it is filled. Two macro lists are the single record of the slots: the struct expands both
 * to declare its fields, while FillEntryPoints and FindMissingES2EntryPoint expand the core list
 * again to look names up and to check them. A line added to the core list therefore gains a field
 * and a lookup at once, whereas an extension-only line gains just the field. Addresses flow from a
 * GLEntryPointSource into the table, core names first and fallbacks after.
 */
#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

// Core entry points, in resolution order: X(name, function type, where the name is core).
// Groups: ES2 (required at every level), ES3, ES31, ES32, DESKTOP (desktop GL only).
#define GLES_CORE_ENTRY_POINTS(X) \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC, ES2) \
    X(glAttachShader, PFNGLATTACHSHADERPROC, ES2) \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC, ES2) \
    X(glBindBuffer, PFNGLBINDBUFFERPROC, ES2) \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, ES2) \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC, ES2) \
    X(glBindTexture, PFNGLBINDTEXTUREPROC, ES2) \
    X(glBlendEquation, PFNGLBLENDEQUATIONPROC, ES2) \
    X(glBlendEquationSeparate, PFNGLBLENDEQUATIONSEPARATEPROC, ES2) \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC, ES2) \
    X(glBufferData, PFNGLBUFFERDATAPROC, ES2) \
    X(glBufferSubData, PFNGLBUFFERSUBDATAPROC, ES2) \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC, ES2) \
    X(glClear, PFNGLCLEARPROC, ES2) \
    X(glClearColor, PFNGLCLEARCOLORPROC, ES2) \
    X(glClearDepthf, PFNGLCLEARDEPTHFPROC, ES2) \
    X(glClearStencil, PFNGLCLEARSTENCILPROC, ES2) \
    X(glColorMask, PFNGLCOLORMASKPROC, ES2) \
    X(glCompileShader, PFNGLCOMPILESHADERPROC, ES2) \
    X(glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC, ES2) \
    X(glCompressedTexSubImage2D, PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, ES2) \
    X(glCopyTexImage2D, PFNGLCOPYTEXIMAGE2DPROC, ES2) \
    X(glCopyTexSubImage2D, PFNGLCOPYTEXSUBIMAGE2DPROC, ES2) \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC, ES2) \
    X(glCreateShader, PFNGLCREATESHADERPROC, ES2) \
    X(glCullFace, PFNGLCULLFACEPROC, ES2) \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC, ES2) \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC, ES2) \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC, ES2) \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC, ES2) \
    X(glDeleteShader, PFNGLDELETESHADERPROC, ES2) \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC, ES2) \
    X(glDepthFunc, PFNGLDEPTHFUNCPROC, ES2) \
    X(glDepthMask, PFNGLDEPTHMASKPROC, ES2) \
    X(glDisable, PFNGLDISABLEPROC, ES2) \
    X(glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC, ES2) \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC, ES2) \
    X(glDrawElements, PFNGLDRAWELEMENTSPROC, ES2) \
    X(glIsEnabled, PFNGLISENABLEDPROC, ES2) \
    X(glEnable, PFNGLENABLEPROC, ES2) \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC, ES2) \
    X(glFinish, PFNGLFINISHPROC, ES2) \
    X(glFlush, PFNGLFLUSHPROC, ES2) \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC, ES2) \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC, ES2) \
    X(glFrontFace, PFNGLFRONTFACEPROC, ES2) \
    X(glGenBuffers, PFNGLGENBUFFERSPROC, ES2) \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC, ES2) \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC, ES2) \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC, ES2) \
    X(glGenTextures, PFNGLGENTEXTURESPROC, ES2) \
    X(glGetActiveAttrib, PFNGLGETACTIVEATTRIBPROC, ES2) \
    X(glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC, ES2) \
    X(glGetAttribLocation, PFNGLGETATTRIBLOCATIONPROC, ES2) \
    X(glGetError, PFNGLGETERRORPROC, ES2) \
    X(glGetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, ES2) \
    X(glGetIntegerv, PFNGLGETINTEGERVPROC, ES2) \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC, ES2) \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC, ES2) \
    X(glValidateProgram, PFNGLVALIDATEPROGRAMPROC, ES2) \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC, ES2) \
    X(glGetShaderSource, PFNGLGETSHADERSOURCEPROC, ES2) \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC, ES2) \
    X(glGetString, PFNGLGETSTRINGPROC, ES2) \
    X(glGetTexParameteriv, PFNGLGETTEXPARAMETERIVPROC, ES2) \
    X(glGetUniformiv, PFNGLGETUNIFORMIVPROC, ES2) \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC, ES2) \
    X(glGetVertexAttribfv, PFNGLGETVERTEXATTRIBFVPROC, ES2) \
    X(glGetVertexAttribiv, PFNGLGETVERTEXATTRIBIVPROC, ES2) \
    X(glGetVertexAttribPointerv, PFNGLGETVERTEXATTRIBPOINTERVPROC, ES2) \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC, ES2) \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC, ES2) \
    X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC, ES2) \
    X(glReadPixels, PFNGLREADPIXELSPROC, ES2) \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC, ES2) \
    X(glScissor, PFNGLSCISSORPROC, ES2) \
    X(glShaderSource, PFNGLSHADERSOURCEPROC, ES2) \
    X(glStencilFunc, PFNGLSTENCILFUNCPROC, ES2) \
    X(glStencilFuncSeparate, PFNGLSTENCILFUNCSEPARATEPROC, ES2) \
    X(glStencilMask, PFNGLSTENCILMASKPROC, ES2) \
    X(glStencilOp, PFNGLSTENCILOPPROC, ES2) \
    X(glStencilOpSeparate, PFNGLSTENCILOPSEPARATEPROC, ES2) \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC, ES2) \
    X(glTexParameterf, PFNGLTEXPARAMETERFPROC, ES2) \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC, ES2) \
    X(glTexParameteriv, PFNGLTEXPARAMETERIVPROC, ES2) \
    X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC, ES2) \
    X(glUniform1fv, PFNGLUNIFORM1FVPROC, ES2) \
    X(glUniform1i, PFNGLUNIFORM1IPROC, ES2) \
    X(glUniform1iv, PFNGLUNIFORM1IVPROC, ES2) \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC, ES2) \
    X(glUniform2iv, PFNGLUNIFORM2IVPROC, ES2) \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC, ES2) \
    X(glUniform3iv, PFNGLUNIFORM3IVPROC, ES2) \
    X(glUniform4fv, PFNGLUNIFORM4FVPROC, ES2) \
    X(glUniform4iv, PFNGLUNIFORM4IVPROC, ES2) \
    X(glUniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC, ES2) \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC, ES2) \
    X(glUseProgram, PFNGLUSEPROGRAMPROC, ES2) \
    X(glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC, ES2) \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC, ES2) \
    X(glViewport, PFNGLVIEWPORTPROC, ES2) \
    X(glGenQueries, PFNGLGENQUERIESPROC, ES3) \
    X(glDeleteQueries, PFNGLDELETEQUERIESPROC, ES3) \
    X(glBeginQuery, PFNGLBEGINQUERYPROC, ES3) \
    X(glEndQuery, PFNGLENDQUERYPROC, ES3) \
    X(glGetQueryObjectuiv, PFNGLGETQUERYOBJECTUIVPROC, ES3) \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC, ES3) \
    X(glIsVertexArray, PFNGLISVERTEXARRAYPROC, ES3) \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC, ES3) \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC, ES3) \
    X(glBeginTransformFeedback, PFNGLBEGINTRANSFORMFEEDBACKPROC, ES3) \
    X(glEndTransformFeedback, PFNGLENDTRANSFORMFEEDBACKPROC, ES3) \
    X(glTransformFeedbackVaryings, PFNGLTRANSFORMFEEDBACKVARYINGSPROC, ES3) \
    X(glBindTransformFeedback, PFNGLBINDTRANSFORMFEEDBACKPROC, ES3) \
    X(glDeleteTransformFeedbacks, PFNGLDELETETRANSFORMFEEDBACKSPROC, ES3) \
    X(glGenTransformFeedbacks, PFNGLGENTRANSFORMFEEDBACKSPROC, ES3) \
    X(glTexImage3D, PFNGLTEXIMAGE3DPROC, ES3) \
    X(glTexSubImage3D, PFNGLTEXSUBIMAGE3DPROC, ES3) \
    X(glTexStorage2D, PFNGLTEXSTORAGE2DPROC, ES3) \
    X(glTexStorage3D, PFNGLTEXSTORAGE3DPROC, ES3) \
    X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC, ES3) \
    X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, ES3) \
    X(glGetStringi, PFNGLGETSTRINGIPROC, ES3) \
    X(glGetIntegeri_v, PFNGLGETINTEGERI_VPROC, ES3) \
    X(glMapBufferRange, PFNGLMAPBUFFERRANGEPROC, ES3) \
    X(glUnmapBuffer, PFNGLUNMAPBUFFERPROC, ES3) \
    X(glFlushMappedBufferRange, PFNGLFLUSHMAPPEDBUFFERRANGEPROC, ES3) \
    X(glInvalidateFramebuffer, PFNGLINVALIDATEFRAMEBUFFERPROC, ES3) \
    X(glDrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC, ES3) \
    X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC, ES3) \
    X(glCopyBufferSubData, PFNGLCOPYBUFFERSUBDATAPROC, ES3) \
    X(glDrawBuffers, PFNGLDRAWBUFFERSPROC, ES3) \
    X(glReadBuffer, PFNGLREADBUFFERPROC, ES3) \
    X(glBindBufferBase, PFNGLBINDBUFFERBASEPROC, ES3) \
    X(glGetActiveUniformsiv, PFNGLGETACTIVEUNIFORMSIVPROC, ES3) \
    X(glGetUniformBlockIndex, PFNGLGETUNIFORMBLOCKINDEXPROC, ES3) \
    X(glGetActiveUniformBlockiv, PFNGLGETACTIVEUNIFORMBLOCKIVPROC, ES3) \
    X(glGetActiveUniformBlockName, PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC, ES3) \
    X(glUniformBlockBinding, PFNGLUNIFORMBLOCKBINDINGPROC, ES3) \
    X(glVertexAttribIPointer, PFNGLVERTEXATTRIBIPOINTERPROC, ES3) \
    X(glGetProgramBinary, PFNGLGETPROGRAMBINARYPROC, ES3) \
    X(glProgramBinary, PFNGLPROGRAMBINARYPROC, ES3) \
    X(glProgramParameteri, PFNGLPROGRAMPARAMETERIPROC, ES3) \
    X(glGenSamplers, PFNGLGENSAMPLERSPROC, ES3) \
    X(glDeleteSamplers, PFNGLDELETESAMPLERSPROC, ES3) \
    X(glBindSampler, PFNGLBINDSAMPLERPROC, ES3) \
    X(glSamplerParameteri, PFNGLSAMPLERPARAMETERIPROC, ES3) \
    X(glGetInternalformativ, PFNGLGETINTERNALFORMATIVPROC, ES3) \
    X(glFenceSync, PFNGLFENCESYNCPROC, ES3) \
    X(glClientWaitSync, PFNGLCLIENTWAITSYNCPROC, ES3) \
    X(glDeleteSync, PFNGLDELETESYNCPROC, ES3) \
    X(glProgramUniform1fv, PFNGLPROGRAMUNIFORM1FVPROC, ES31) \
    X(glProgramUniform1iv, PFNGLPROGRAMUNIFORM1IVPROC, ES31) \
    X(glProgramUniform2fv, PFNGLPROGRAMUNIFORM2FVPROC, ES31) \
    X(glProgramUniform2iv, PFNGLPROGRAMUNIFORM2IVPROC, ES31) \
    X(glProgramUniform3fv, PFNGLPROGRAMUNIFORM3FVPROC, ES31) \
    X(glProgramUniform3iv, PFNGLPROGRAMUNIFORM3IVPROC, ES31) \
    X(glProgramUniform4fv, PFNGLPROGRAMUNIFORM4FVPROC, ES31) \
    X(glProgramUniform4iv, PFNGLPROGRAMUNIFORM4IVPROC, ES31) \
    X(glProgramUniformMatrix2fv, PFNGLPROGRAMUNIFORMMATRIX2FVPROC, ES31) \
    X(glProgramUniformMatrix3fv, PFNGLPROGRAMUNIFORMMATRIX3FVPROC, ES31) \
    X(glProgramUniformMatrix4fv, PFNGLPROGRAMUNIFORMMATRIX4FVPROC, ES31) \
    X(glProgramUniformMatrix2x3fv, PFNGLPROGRAMUNIFORMMATRIX2X3FVPROC, ES31) \
    X(glProgramUniformMatrix3x2fv, PFNGLPROGRAMUNIFORMMATRIX3X2FVPROC, ES31) \
    X(glProgramUniformMatrix2x4fv, PFNGLPROGRAMUNIFORMMATRIX2X4FVPROC, ES31) \
    X(glProgramUniformMatrix4x2fv, PFNGLPROGRAMUNIFORMMATRIX4X2FVPROC, ES31) \
    X(glProgramUniformMatrix3x4fv, PFNGLPROGRAMUNIFORMMATRIX3X4FVPROC, ES31) \
    X(glProgramUniformMatrix4x3fv, PFNGLPROGRAMUNIFORMMATRIX4X3FVPROC, ES31) \
    X(glProgramUniform1uiv, PFNGLPROGRAMUNIFORM1UIVPROC, ES31) \
    X(glProgramUniform2uiv, PFNGLPROGRAMUNIFORM2UIVPROC, ES31) \
    X(glProgramUniform3uiv, PFNGLPROGRAMUNIFORM3UIVPROC, ES31) \
    X(glProgramUniform4uiv, PFNGLPROGRAMUNIFORM4UIVPROC, ES31) \
    X(glBindImageTexture, PFNGLBINDIMAGETEXTUREPROC, ES31) \
    X(glDispatchCompute, PFNGLDISPATCHCOMPUTEPROC, ES31) \
    X(glGetProgramInterfaceiv, PFNGLGETPROGRAMINTERFACEIVPROC, ES31) \
    X(glGetProgramResourceName, PFNGLGETPROGRAMRESOURCENAMEPROC, ES31) \
    X(glGetProgramResourceiv, PFNGLGETPROGRAMRESOURCEIVPROC, ES31) \
    X(glDrawArraysIndirect, PFNGLDRAWARRAYSINDIRECTPROC, ES31) \
    X(glMemoryBarrier, PFNGLMEMORYBARRIERPROC, ES31) \
    X(glTexStorage2DMultisample, PFNGLTEXSTORAGE2DMULTISAMPLEPROC, ES31) \
    X(glPatchParameteri, PFNGLPATCHPARAMETERIPROC, ES32) \
    X(glPatchParameterfv, PFNGLPATCHPARAMETERFVPROC, DESKTOP) \
    X(glQueryCounter, PFNGLQUERYCOUNTEREXTPROC, DESKTOP) \
    X(glGetQueryObjectui64v, PFNGLGETQUERYOBJECTUI64VEXTPROC, DESKTOP) \
    X(glDrawBuffer, PFNGLDRAWBUFFERPROC, DESKTOP) \
    X(glPolygonMode, PFNGLPOLYGONMODEPROC, DESKTOP) \
    X(glClearDepth, PFNGLCLEARDEPTHPROC, DESKTOP) \
    X(glDrawElementsBaseVertex, PFNGLDRAWELEMENTSBASEVERTEXPROC, ES32) \
    X(glDrawElementsInstancedBaseVertex, PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC, ES32) \
    X(glClearBufferData, PFNGLCLEARBUFFERDATAPROC, DESKTOP) \
    X(glClearBufferSubData, PFNGLCLEARBUFFERSUBDATAPROC, DESKTOP)

// Slots that no core name fills, only the extension fallbacks of FillEntryPoints. The last two
// stay null: nothing resolves a compressed 3D image upload nor a 64-bit vertex attribute pointer.
#define GLES_EXTENSION_ONLY_ENTRY_POINTS(X) \
    X(glBufferStorage, PFNGLBUFFERSTORAGEEXTPROC) \
    X(glFramebufferTexture2DMultisample, PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC) \
    X(glResolveMultisampleFramebuffer, PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC) \
    X(glDebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC) \
    X(glDebugMessageCallback, PFNGLDEBUGMESSAGECALLBACKPROC) \
    X(glDebugMessageInsert, PFNGLDEBUGMESSAGEINSERTPROC) \
    X(glObjectLabel, PFNGLOBJECTLABELPROC) \
    X(glGetObjectLabel, PFNGLGETOBJECTLABELPROC) \
    X(glPushDebugGroup, PFNGLPUSHDEBUGGROUPPROC) \
    X(glPopDebugGroup, PFNGLPOPDEBUGGROUPPROC) \
    X(glPushGroupMarker, PFNGLPUSHGROUPMARKEREXTPROC) \
    X(glPopGroupMarker, PFNGLPOPGROUPMARKEREXTPROC) \
    X(glLabelObjectEXT, PFNGLLABELOBJECTEXTPROC) \
    X(glGetObjectLabelEXT, PFNGLGETOBJECTLABELEXTPROC) \
    X(glMapBuffer, PFNGLMAPBUFFEROESPROC) \
    X(glTexPageCommitment, PFNGLTEXPAGECOMMITMENTEXTPROC) \
    X(glBlendBarrier, PFNGLBLENDBARRIERPROC) \
    X(glCompressedTexImage3D, PFNGLCOMPRESSEDTEXIMAGE3DPROC) \
    X(glVertexAttribLPointer, PFNGLVERTEXATTRIBIPOINTERPROC)

// One function pointer per GL entry point the back end calls; null when the running GL does not
// provide it. Fields are named as GL names the entry points.
struct GLEntryPointsGLES
{
// Turns a core line into a field that starts null: the glClear line becomes `PFNGLCLEARPROC
// glClear = nullptr;`. The group is dropped here, so the struct has the same fields at any API
// level, and a null test rather than the level tells whether a function exists. The type has to
// match the real GL signature, because the resolver casts a plain address to it: a wrong type in
// the list still compiles and fails only when the function is called. Marking a line ES2 makes a
// null slot count as missing in FindMissingES2EntryPoint.
#define GLES_DECLARE_CORE_SLOT(name, type, group) type name = nullptr;
// These lines carry no group, since FindMissingES2EntryPoint does not look at them and the core
// pass does not fill them. A new line here needs its own fallback call in the .cpp, or its field
// stays null. One field may be filled from different extensions: glBlendBarrier takes the KHR
// function or, failing that, the NV one, and glTexPageCommitment the ARB or the EXT one. The
// candidates must share a signature, because the pointer does not tell a caller which of them was
// taken.
#define GLES_DECLARE_EXTENSION_SLOT(name, type) type name = nullptr;
    // Both lists expand into the same struct, so a name may stand in only one of them; a duplicate
    // would be a repeated member and would not compile. The null initialisers are what
    // FillEntryPoints relies on when it assigns a fresh `GLEntryPointsGLES {}` to clear the table,
    // and what lets a fallback recognise an open slot. The two helper macros are undefined after
    // use, but the lists themselves stay defined because the .cpp expands the core list twice more
    // with macros of its own.
    GLES_CORE_ENTRY_POINTS(GLES_DECLARE_CORE_SLOT)
    GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_DECLARE_EXTENSION_SLOT)
#undef GLES_DECLARE_CORE_SLOT
#undef GLES_DECLARE_EXTENSION_SLOT
};

// Where FillEntryPoints finds entry points and extensions. The default reads the running GL;
// tests hand in their own to show the resolution rules.
class GLEntryPointSource
{
public:
    // Virtual so that an implementation can be deleted through a pointer to this base.
    // FillEntryPoints takes no ownership of the source: it binds a reference for the length of the
    // call, keeps no pointer to it and deletes nothing. A source on the caller's stack is
    // therefore enough, and it may go away once the call returns. The addresses it handed out stay
    // in the table, though, so whatever they point to must remain loaded for as long as the table
    // is used.
    virtual ~GLEntryPointSource() = default;
    // A core name, or a non-suffixed fallback name: null when not exported.
    virtual void* LookupCore(const char* name) = 0;
    // A name of an extension that the extension string advertises.
    virtual void* LookupExtension(const char* name) = 0;
    // Gates LookupExtension: while this returns false for the extensions that define a name, that
    // name is not looked up. A source that has glBindVertexArrayOES but denies
    // GL_OES_vertex_array_object thus leaves an empty glBindVertexArray slot null. Answers are not
    // remembered by the resolver, so the same question comes back often: at an ES level
    // GL_KHR_debug is asked for seven times, once for each debug slot it can fill. The questions
    // start only after the core pass, which lets an implementation use core functions from the
    // table to answer.
    virtual bool HasExtension(const char* extension) = 0;
};

class GLInterfaceGLES;

// Looks the name up in the running program's global symbol namespace, then in the GL library.
void* GetGLProcAddress(const char* name);

// Fills the table of the interface from the source (the running GL when null): every core name,
// then the fallbacks in their fixed order. Fallback names with an extension suffix are taken only
// when the extension string advertises their extension, since EGL answers every name with a stub.
void FillEntryPoints(GLInterfaceGLES& gl, int apiLevel, GLEntryPointSource* source = nullptr);

// The first ES 2 core name the table lacks, or null when all are there.
const char* FindMissingES2EntryPoint(const GLEntryPointsGLES& table);
