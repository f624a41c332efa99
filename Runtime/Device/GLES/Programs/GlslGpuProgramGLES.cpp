/*
 * Cuts one combined GLSL text into stage texts, compiles and links them, and leaves a program
 * object that is either ready to draw or still marked unsupported. The constructor drives the
 * work: SplitGlslStages gives the texts, CompileAndLinkGlsl builds the GL program from them, and
 * FillProgramParameters reflects the result into the output's parameter set. GL fixes the order,
 * since attribute locations take effect at the next link and reflection reads a linked program.
 * Shader and program names belong to the object until its destructor hands them to the current GL
 * interface.
 */
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslProgramReflectionGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"

#include <new>

namespace
{
// One vertex input: the two spellings a shader text may use, the GL location both share and the
// engine channel that feeds it.
struct GlslAttributeSlotGLES
{
    const char* legacyName;
    const char* modernName;
    int location; // -1 binds nothing
    const char* channelName;
};

// The row index is the slot number given to VertexChannelBinding, so rows must not be reordered.
// From row 4 on the location is the slot less one: TexCoord2 is slot 6 at location 5.
constexpr GlslAttributeSlotGLES kGlslAttributeSlots[] = {
    {"_glesVertex", "in_POSITION0", 0, "Vertex"},
    {"_glesColor", "in_COLOR0", 1, "Color"},
    {"_glesNormal", "in_NORMAL0", 2, "Normal"},
    {"_gles_unused__", "_gles_unused__", -1, ""},
    {"_glesMultiTexCoord0", "in_TEXCOORD0", 3, "TexCoord"},
    {"_glesMultiTexCoord1", "in_TEXCOORD1", 4, "TexCoord1"},
    {"_glesMultiTexCoord2", "in_TEXCOORD2", 5, "TexCoord2"},
    {"_glesMultiTexCoord3", "in_TEXCOORD3", 6, "TexCoord3"},
    {"_glesMultiTexCoord4", "in_TEXCOORD4", 7, "TexCoord4"},
    {"_glesMultiTexCoord5", "in_TEXCOORD5", 8, "TexCoord5"},
    {"_glesMultiTexCoord6", "in_TEXCOORD6", 9, "TexCoord6"},
    {"_glesMultiTexCoord7", "in_TEXCOORD7", 10, "TexCoord7"},
};
constexpr int kGlslUnusedAttributeSlot = 3;
constexpr int kGlslFirstTangentSlot = 6;
constexpr int kGlslLastTangentSlot = 11;

bool GlslTextContains(const CoreString& text, std::string_view what)
{
    return text.find(what) != CoreString::npos;
}

// Counts matches that do not overlap. `what` must not be empty, or the search would never advance.
int GlslCountOccurrences(const CoreString& text, std::string_view what)
{
    int count = 0;
    for (size_t at = text.find(what); at != CoreString::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

CoreString TrimGlslText(const CoreString& text)
{
    return TrimCharacters(text, " \n\t");
}

// Gives -1 for other inputs, such as the adjacency types, and CompileAndLinkGlsl then fails the
// build.
int EngineTopologyFromGeometryInput(GLint input)
{
    switch (input)
    {
        case GL_POINTS:
            return 5;
        case GL_LINES:
            return 3;
        case GL_LINE_STRIP:
            return 4;
        case GL_TRIANGLES:
            return 0;
        case GL_TRIANGLE_STRIP:
            return 1;
        default:
            return -1;
    }
}

GpuProgram* NewGlslGpuProgram(int, const char* source, size_t sourceSize, CreateGpuProgramOutput& output)
{
    return new GlslGpuProgramGLES(source, sourceSize, output);
}
} // namespace

// Each extraction works on what the one before left over, so the text remaining after the fifth
// belongs to no stage and is put in front of the stages as their shared part.
GlslStageTextsGLES SplitGlslStages(const CoreString& text)
{
    GlslStageTextsGLES stages;
    CoreString rest1, rest2, rest3, rest4, shared;
    stages.vertex = ExtractIfdefBlocks("VERTEX", text, &rest1);
    stages.fragment = ExtractIfdefBlocks("FRAGMENT", rest1, &rest2);
    stages.geometry = ExtractIfdefBlocks("GEOMETRY", rest2, &rest3);
    stages.domain = ExtractIfdefBlocks("DOMAIN", rest3, &rest4);
    stages.hull = ExtractIfdefBlocks("HULL", rest4, &shared);

    const auto withShared = [&shared](const CoreString& stage) {
        CoreString joined(shared);
        joined += stage;
        return joined;
    };
    // These two take the shared text even when their own block is missing; the optional stages
    // below must stay empty in that case, or they would be compiled from shared text alone.
    stages.vertex = withShared(stages.vertex);
    stages.fragment = withShared(stages.fragment);
    // A stage of a character or two is an empty block's line ends, not a stage.
    if (stages.hull.size() > 2)
        stages.hull = withShared(stages.hull);
    if (stages.domain.size() > 2)
        stages.domain = withShared(stages.domain);
    if (stages.geometry.size() > 2)
        stages.geometry = withShared(stages.geometry);

    // Trimming after the join turns a stage of nothing but blanks into an empty string, which
    // CompileAndLinkGlsl skips.
    for (CoreString* stage : {&stages.vertex, &stages.fragment, &stages.geometry, &stages.hull, &stages.domain})
        *stage = TrimGlslText(*stage);
    return stages;
}

// Both results are views into `text` and together cover it in full. For "#version 300 es\nvoid
// main()" the scan passes the # line, then the newline as white space, and stops at 'v', so the
// body starts at "void". A comment also ends the preamble.
void SplitGlslPreamble(std::string_view text, std::string_view& preamble, std::string_view& body)
{
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            ++at;
        else if (c == '#')
        {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r')
                ++at;
        }
        else
            break;
    }
    preamble = text.substr(0, at);
    body = text.substr(at);
}

bool InsertAdrenoES3Define(const CoreString& text, CoreString& patched)
{
    const GraphicsCapsGL& caps = GetGraphicsCaps().gl;
    if (!caps.isAdreno || caps.apiLevel != 2)
        return false;
    std::string_view preamble, body;
    SplitGlslPreamble(text, preamble, body);
    // GLSL wants #version ahead of other directives and code, so the define cannot simply go at
    // the front.
    patched = CoreString(preamble);
    patched += "#define RADIR_ADRENO_ES3 1\n";
    patched += body;
    return true;
}

GLuint CompileGlslFragment(GLInterfaceGLES& gl, const CoreString& text)
{
    const GraphicsCapsGL& caps = GetGraphicsCaps().gl;
    CoreString compiled;
    // GLSL ES has no default float precision in fragment shaders, so a text that states none gets
    // one here. The statement follows the preamble because #version and #extension lines have to
    // come before it.
    if (caps.apiLevel == 1)
    {
        std::string_view preamble, body;
        SplitGlslPreamble(text, preamble, body);
        compiled = CoreString(preamble);
        if (!GlslTextContains(text, "precision highp float") && !GlslTextContains(text, "precision mediump float"))
            compiled += caps.highPrecisionFragment ? "precision highp float;\n" : "precision mediump float;\n";
        compiled += body;
    }
    else if (!InsertAdrenoES3Define(text, compiled))
        compiled = text;
    // CompileShader counts stages 0 vertex, 1 hull, 2 domain, 3 geometry, 4 fragment; these are
    // not the GlslStageSlotGLES values, where fragment is 2.
    return gl.CompileShader(4, compiled.c_str());
}

// Has to run before LinkProgram, as glBindAttribLocation does not affect a program that is already
// linked. Names are found by plain text search, so a mention in a comment counts as a use.
bool BindGlslAttributeLocations(
    GLInterfaceGLES& gl, const CoreString& vertexText, VertexChannelBinding& binding, GLuint program)
{
    const int maxAttributes = GetGraphicsCaps().gl.maxVertexAttributes;
    for (int slot = 0; slot < int(std::size(kGlslAttributeSlots)); ++slot)
    {
        if (slot == kGlslUnusedAttributeSlot)
            continue;
        const GlslAttributeSlotGLES& entry = kGlslAttributeSlots[slot];
        for (const char* name : {entry.legacyName, entry.modernName})
        {
            if (!GlslTextContains(vertexText, name))
                continue;
            // The limit is tested only for names found in the text. With 8 attributes, TexCoord4
            // at location 7 passes and TexCoord5 at location 8 fails.
            if (entry.location >= maxAttributes)
            {
                RADIR_LOG_ERROR("Shader uses too many vertex attributes for this platform");
                return false;
            }
            gl.gl.glBindAttribLocation(program, GLuint(entry.location), name);
            const int channel = GetShaderChannelFromName(entry.channelName);
            if (channel >= 0)
                binding.Assign(channel, slot);
        }
    }

    // One mention alone does not count; with two or more, channel 0 feeds slot 0, the slot and
    // location that the plain vertex position otherwise uses.
    if (GlslCountOccurrences(vertexText, "INTERNALTESSPOS") >= 2)
    {
        binding.Assign(0, 0);
        gl.gl.glBindAttribLocation(program, 0,
            GlslTextContains(vertexText, "in_INTERNALTESSPOS0") ? "in_INTERNALTESSPOS0" : "_glesInternalTessPos");
    }

    // The tangent takes the first texture coordinate slot (2 to 7) the text left free; with none
    // free no tangent is bound, since slots beyond 11 feed generic locations of another numbering.
    if (GlslCountOccurrences(vertexText, "TANGENT") >= 2)
    {
        for (int slot = kGlslFirstTangentSlot; slot <= kGlslLastTangentSlot; ++slot)
        {
            // Relies on the loop above having filled the slots in use. A text with TexCoord,
            // TexCoord1 and TexCoord2 holds slots 4 to 6, so the tangent goes to slot 7 at
            // location 6.
            if (binding.channelPerSlot[slot] != -1)
                continue;
            const int location = slot - 1;
            // Locations grow with the slot, so no later slot could fit either. The function still
            // succeeds, without a tangent.
            if (location >= maxAttributes)
                break;
            binding.Assign(7, slot);
            gl.gl.glBindAttribLocation(program, GLuint(location),
                GlslTextContains(vertexText, "in_TANGENT0") ? "in_TANGENT0" : "_glesTANGENT");
            break;
        }
    }
    return true;
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const char* text, size_t length, CreateGpuProgramOutput& output)
{
    stageKind = kGpuProgramStageGlsl;
    // A program without text has nothing to run: it must not pass as supported.
    notSupported = true;
    if (length == 0)
        return;
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr)
        return;

    // Filled while the program is being built, because the locations bound before the link and the
    // channels noted here must agree.
    VertexChannelBinding& binding = output.CreateChannelBinding();
    const GlslStageTextsGLES stages = SplitGlslStages(CoreString(text, length));
    const char* shaderName = output.shaderName != nullptr ? output.shaderName->c_str() : "<unknown>";
    if (!CompileAndLinkGlsl(*gl, stages, binding))
    {
        PrintToConsole("Note: Creation of internal variant of shader '%s' failed.\n", shaderName);
        return;
    }

    ProgramParameterSet& parameters = output.CreateParameters();
    FillProgramParameters(*gl, *this, parameters, output.usedNames);
    // The cache is sized from the parameter set, so this has to follow the reflection.
    m_UniformCache.Allocate(parameters);
    // Reflection gives each sampler its own unit, so the texture count is the number of units
    // needed. Returning here keeps the linked GL program, which the destructor deletes.
    if (int(parameters.GetTextures().size()) > GetGraphicsCaps().maxTextureImageUnits)
    {
        PrintToConsole(
            "Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n", shaderName);
        return;
    }
    notSupported = false;
}

// GL names can only be deleted through a current interface; with none, the object goes without any
// GL call. Slots never compiled still hold 0.
GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr)
        return;
    for (GLuint& shader : m_Shaders)
        gl->DeleteShader(shader);
    gl->DeleteProgram(m_Program);
}

bool GlslGpuProgramGLES::CompileAndLinkGlsl(
    GLInterfaceGLES& gl, const GlslStageTextsGLES& texts, VertexChannelBinding& binding)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!texts.vertex.empty())
    {
        if (!caps.gl.hasVertexTextures && (GlslTextContains(texts.vertex, "texture2D") || GlslTextContains(texts.vertex, "tex2D")))
        {
            RADIR_LOG_ERROR("GLES20: vprog textures are used, but not supported.\n");
        }
        else
        {
            // Must outlive the CompileShader call, which may be given a pointer into it.
            CoreString patched;
            m_Shaders[kGlslSlotVertex]
                = gl.CompileShader(0, InsertAdrenoES3Define(texts.vertex, patched) ? patched.c_str() : texts.vertex.c_str());
        }
    }
    if (!texts.fragment.empty())
        m_Shaders[kGlslSlotFragment] = CompileGlslFragment(gl, texts.fragment);
    // A stage the device does not support keeps shader name 0 and is left out of the program.
    if (!texts.geometry.empty() && caps.gl.hasGeometryShaders)
        m_Shaders[kGlslSlotGeometry] = gl.CompileShader(3, texts.geometry.c_str());
    if (!texts.hull.empty() && caps.gl.hasTessellation)
        m_Shaders[kGlslSlotHull] = gl.CompileShader(1, texts.hull.c_str());
    if (!texts.domain.empty() && caps.gl.hasTessellation)
        m_Shaders[kGlslSlotDomain] = gl.CompileShader(2, texts.domain.c_str());

    // The loop goes on after a failure, so CheckShaderCompiled runs for each shader made. Slot 0
    // is no stage, hence the start at 1.
    bool compiled = true;
    for (int slot = 1; slot < kGlslSlotCount; ++slot)
        if (m_Shaders[slot] != 0 && !gl.CheckShaderCompiled(m_Shaders[slot]))
            compiled = false;
    if (!compiled)
        return false;

    // Turns an invalid shader name into 0, the value that also stands for a stage that was not
    // built.
    const auto usable = [](GLuint shader) { return IsValidGLName(shader) ? shader : 0u; };
    m_Program = gl.CreateProgram(usable(m_Shaders[kGlslSlotVertex]), usable(m_Shaders[kGlslSlotHull]),
        usable(m_Shaders[kGlslSlotDomain]), usable(m_Shaders[kGlslSlotGeometry]), usable(m_Shaders[kGlslSlotFragment]));
    // A program that cannot take its attributes would draw from the wrong inputs.
    if (!BindGlslAttributeLocations(gl, texts.vertex, binding, m_Program))
    {
        gl.DeleteProgram(m_Program);
        return false;
    }
    gl.LinkProgram(m_Program);
    // After a failed link the program name stays in m_Program for the destructor to delete.
    if (!gl.CheckProgramLinked(m_Program))
        return false;

    m_StagePresent[kGlslSlotVertex] = true;
    m_StagePresent[kGlslSlotFragment] = true;
    m_StagePresent[kGlslSlotGeometry] = !texts.geometry.empty();
    m_StagePresent[kGlslSlotHull] = !texts.hull.empty();
    m_StagePresent[kGlslSlotDomain] = !texts.domain.empty();
    if (m_StagePresent[kGlslSlotHull])
    {
        // The hull stage's output vertex count serves as the patch size that SetDeviceProgram
        // later receives. GL answers this query only for a linked program.
        GLint vertices = 0;
        gl.gl.glGetProgramiv(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &vertices);
        m_PatchSize = vertices;
    }
    if (m_StagePresent[kGlslSlotGeometry])
    {
        GLint input = 0;
        gl.gl.glGetProgramiv(m_Program, GL_GEOMETRY_INPUT_TYPE, &input);
        m_GeometryInput = EngineTopologyFromGeometryInput(input);
        if (m_GeometryInput < 0)
        {
            RADIR_LOG_ERROR("GLSL shader program has a geometry shader with unsupported primitive input type");
            gl.DeleteProgram(m_Program);
            return false;
        }
    }
    return true;
}

void InstallGlslGpuProgramFactoryGLES()
{
    SetGlslGpuProgramFactory(&NewGlslGpuProgram);
}
