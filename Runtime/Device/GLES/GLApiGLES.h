#pragma once

// GL types and enumerants. No prototypes are declared: every call goes through the entry-point
// table of GLInterfaceGLES, so nothing can link a GL symbol by accident.
#ifdef GL_GLES_PROTOTYPES
#undef GL_GLES_PROTOTYPES
#endif
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

// Enumerants of desktop GL and of extensions that the ES headers do not carry.
#define GL_R16 0x822A
#define GL_COLOR_LOGIC_OP 0x0BF2
#define GL_STEREO 0x0C33
#define GL_DEPTH_CLAMP 0x864F
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#define GL_LINE_SMOOTH 0x0B20
#define GL_MULTISAMPLE 0x809D
#define GL_POLYGON_OFFSET_LINE 0x2A02
#define GL_POLYGON_OFFSET_POINT 0x2A01
#define GL_POLYGON_SMOOTH 0x0B41
#define GL_PRIMITIVE_RESTART 0x8F9D
#define GL_SAMPLE_ALPHA_TO_ONE 0x809F
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F
#define GL_PROGRAM_POINT_SIZE 0x8642
#define GL_PARAMETER_BUFFER_ARB 0x80EE
#define GL_QUERY_BUFFER 0x9192
#define GL_VIRTUAL_PAGE_SIZE_X_ARB 0x9195
#define GL_VIRTUAL_PAGE_SIZE_Y_ARB 0x9196
#define GL_TEXTURE_SPARSE_ARB 0x91A6
#define GL_NUM_SPARSE_LEVELS_ARB 0x91AA
#define GL_TEXTURE_LOD_BIAS 0x8501
#define GL_MAX_TRANSFORM_FEEDBACK_BUFFERS 0x8E70

// Values the translation tables rely on, checked against the Khronos headers.
static_assert(GL_R16_EXT == GL_R16);
static_assert(GL_ALPHA8_EXT == 0x803C && GL_LUMINANCE8_EXT == 0x8040);
static_assert(GL_COVERAGE_COMPONENT4_NV == 0x8ED1);
static_assert(GL_DEPTH_COMPONENT16_NONLINEAR_NV == 0x8E2C);
static_assert(GL_TEXTURE_MAX_ANISOTROPY_EXT == 0x84FE);
static_assert(GL_ETC1_RGB8_OES == 0x8D64);
static_assert(GL_HALF_FLOAT_OES == 0x8D61 && GL_HALF_FLOAT == 0x140B);

// Entry points of desktop GL that the ES headers have no types for.
typedef void(GL_APIENTRYP PFNGLDRAWBUFFERPROC)(GLenum buf);
typedef void(GL_APIENTRYP PFNGLPOLYGONMODEPROC)(GLenum face, GLenum mode);
typedef void(GL_APIENTRYP PFNGLCLEARDEPTHPROC)(GLdouble depth);
typedef void(GL_APIENTRYP PFNGLCLEARBUFFERDATAPROC)(
    GLenum target, GLenum internalformat, GLenum format, GLenum type, const void* data);
typedef void(GL_APIENTRYP PFNGLCLEARBUFFERSUBDATAPROC)(GLenum target, GLenum internalformat, GLintptr offset,
    GLsizeiptr size, GLenum format, GLenum type, const void* data);
typedef void(GL_APIENTRYP PFNGLPATCHPARAMETERFVPROC)(GLenum pname, const GLfloat* values);
