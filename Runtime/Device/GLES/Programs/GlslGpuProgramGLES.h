#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GLES/Programs/GlslUniformCacheGLES.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class GLInterfaceGLES;
struct VertexChannelBinding;

// Stage slots of a GLSL program's shader names and presence flags.
enum GlslStageSlotGLES : int
{
    kGlslSlotVertex = 1,
    kGlslSlotFragment = 2,
    kGlslSlotGeometry = 3,
    kGlslSlotHull = 4,
    kGlslSlotDomain = 5,
    kGlslSlotCount = 6,
};

struct GlslStageTextsGLES
{
    CoreString vertex;
    CoreString fragment;
    CoreString geometry;
    CoreString hull;
    CoreString domain;
};

// The GPU program of the GL device: one GLSL text holding every stage of a pass, cut into
// stages, patched for the API level and GPU, compiled, linked and reflected into the output's
// parameter set. A failed build leaves the object alive and unsupported.
class GlslGpuProgramGLES : public GpuProgram
{
public:
    GlslGpuProgramGLES(const char* text, size_t length, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;

    // Values reach GL through the device's own upload path.
    void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
    GlslGpuProgramGLES* AsGlsl() { return this; }

    GLuint GetProgram() const { return m_Program; }
    GLuint GetShader(int slot) const { return m_Shaders[slot]; }
    bool HasStage(int slot) const { return slot > 0 && slot < kGlslSlotCount && m_StagePresent[slot]; }
    // Engine topology the geometry stage takes.
    int GetGeometryInputPrimitive() const { return m_GeometryInput; }
    int GetPatchSize() const { return m_PatchSize; }
    uint32_t GetTessellation() const { return m_StagePresent[kGlslSlotHull] ? 1u : 0u; }
    GlslUniformCacheGLES& GetUniformCache() { return m_UniformCache; }

private:
    bool CompileAndLinkGlsl(GLInterfaceGLES& gl, const GlslStageTextsGLES& texts, VertexChannelBinding& binding);

    GLuint m_Shaders[kGlslSlotCount] = {};
    GLuint m_Program = 0;
    bool m_StagePresent[kGlslSlotCount] = {};
    int m_GeometryInput = 0;
    int m_PatchSize = 0;
    GlslUniformCacheGLES m_UniformCache;
};

GlslStageTextsGLES SplitGlslStages(const CoreString& text);
// Binds the attribute locations of the fixed vertex input names the vertex text uses and notes
// their channels; false when a location is beyond the device's attribute count.
bool BindGlslAttributeLocations(
    GLInterfaceGLES& gl, const CoreString& vertexText, VertexChannelBinding& binding, GLuint program);
GLuint CompileGlslFragment(GLInterfaceGLES& gl, const CoreString& text);
// The leading white space and "#" lines, and the rest.
void SplitGlslPreamble(std::string_view text, std::string_view& preamble, std::string_view& body);
// The text with "#define RADIR_ADRENO_ES3 1" after its preamble on Adreno at OpenGL ES 3.0; false
// (nothing written) elsewhere.
bool InsertAdrenoES3Define(const CoreString& text, CoreString& patched);

// Installs the builder CreateGpuProgram uses for the GLSL types.
void InstallGlslGpuProgramFactoryGLES();
