/*
 * Skins vertices on the GPU by drawing them as points through a generated vertex program and
 * capturing its outputs into the destination buffer. UpdateSkinPoseBufferGLES packs a pose's
 * matrices into a TFMethod chosen by bone count. SkinOnGPUGLES then finds or builds the matching
 * program and queues a job, and a call with flush set runs the whole queue. Programs, the shared
 * fragment shader and the queue live in one process-wide cache. A pose must be updated before it
 * is skinned, since a pose without a method queues nothing.
 */
#include "Runtime/Device/GLES/Skinning/TransformFeedbackSkinning.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/VertexDeclarationGLES.h"
#include "Runtime/Device/GfxDevice.h"

#include <algorithm>
#include <map>
#include <new>

namespace
{
constexpr int kSkinBoneFloats = 12;
constexpr int kSkinVertexStage = 0;
constexpr int kSkinFragmentStage = 4;

struct TransformFeedbackProgram
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLint boneLocation = -1; // uniform location, or the block index for the uniform-block method
};

// Holds plain pointers until the queue is flushed. The destination and bone stream must live that
// long; a destroyed pose removes its own jobs.
struct TransformFeedbackJob
{
    GLuint sourceBuffer;
    uint32_t sourceStride;
    const TransformFeedbackProgram* program;
    VertexBufferGLES* boneStream;
    TransformFeedbackSkinPoseBuffer* pose;
    VertexBufferGLES* destination;
    int vertexCount;
    int bonesPerVertex;
    uint32_t channelFlags;
};

// Process-wide and unguarded: only the GL thread skins. Accounted under the skinning label.
struct TransformFeedbackProgramCache
{
    // Jobs point at entries in this map, which is sound because std::map never moves its nodes on
    // insertion.
    std::map<uint64_t, TransformFeedbackProgram, std::less<uint64_t>,
        LabelledAllocator<std::pair<const uint64_t, TransformFeedbackProgram>, kMemSkinning>>
        programs;
    GLuint fragmentShader = 0;
    // Ordered by GL program name, so jobs sharing a program run back to back; those with equal
    // names keep the order they were queued in.
    std::multimap<GLuint, TransformFeedbackJob, std::less<GLuint>,
        LabelledAllocator<std::pair<const GLuint, TransformFeedbackJob>, kMemSkinning>>
        jobs;
};

TransformFeedbackProgramCache& GetProgramCache()
{
    static TransformFeedbackProgramCache s_Cache;
    return s_Cache;
}

uint32_t RaiseToMultipleOf8(uint32_t count)
{
    // Turns 1 into 8, 8 into 8 and 9 into 16. The count is compiled into the program and is part
    // of its key, so rounding lets poses of similar size share one program.
    return (count + 7u) & ~7u;
}

void AppendLocation(CoreString& text, int location, const char* rest)
{
    text += "layout(location=";
    text += IntToString(location);
    text += rest;
}

TFMethod* ChooseMethod(uint32_t boneCount)
{
    // Preference runs from plain uniforms to a uniform block to a texture, the texture taking
    // whatever the first two refuse. Memory and construction are separate steps here, so
    // DestroyMethod must undo both with the same label.
    void* memory = nullptr;
    if (UniformTFMethodCanHandle(boneCount))
    {
        memory = AllocateForNew(sizeof(UniformTFMethod), kMemGfxDevice, 16, __FILE__, __LINE__);
        return new (memory) UniformTFMethod();
    }
    memory = AllocateForNew(sizeof(UniformBufferTFMethod), kMemGfxDevice, 16, __FILE__, __LINE__);
    TFMethod* uniformBuffer = new (memory) UniformBufferTFMethod();
    if (uniformBuffer->CanHandle(boneCount))
        return uniformBuffer;
    // The block method has to exist before CanHandle can be asked, so a refused one is destroyed
    // and freed before the texture method is allocated.
    uniformBuffer->~TFMethod();
    FreeLabeled(memory, kMemGfxDevice);
    memory = AllocateForNew(sizeof(TextureTFMethod), kMemGfxDevice, 16, __FILE__, __LINE__);
    return new (memory) TextureTFMethod();
}

void DestroyMethod(TFMethod*& method)
{
    if (method == nullptr)
        return;
    // The virtual destructor releases the GL objects while the memory is still valid. Nulling the
    // caller's pointer makes a second call harmless and lets the next pose update choose again.
    method->~TFMethod();
    FreeLabeled(method, kMemGfxDevice);
    method = nullptr;
}

bool EnsureFragmentShader(GLInterfaceGLES& gl, TransformFeedbackProgramCache& cache)
{
    // One fragment shader serves every skinning program. It is stored only after a successful
    // compile, so a failure is tried again on the next program build.
    if (cache.fragmentShader != 0)
        return true;
    const CoreString source = TransformFeedbackFragmentSource(gl.ApiLevel());
    GLuint shader = gl.CompileShader(kSkinFragmentStage, source.c_str());
    if (!gl.CheckShaderCompiled(shader))
    {
        PrintToConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
        return false;
    }
    cache.fragmentShader = shader;
    return true;
}

// Builds and caches the program of a key; null when a step fails (the error is printed).
const TransformFeedbackProgram* BuildProgram(
    GLInterfaceGLES& gl, uint64_t key, uint32_t channelFlags, int bonesPerVertex, int methodKind, uint32_t boneCount)
{
    TransformFeedbackProgramCache& cache = GetProgramCache();
    if (!EnsureFragmentShader(gl, cache))
        return nullptr;
    const CoreString source
        = TransformFeedbackVertexSource(gl.ApiLevel(), channelFlags, bonesPerVertex, methodKind, boneCount);
    GLuint vertex = gl.CompileShader(kSkinVertexStage, source.c_str());
    if (!gl.CheckShaderCompiled(vertex))
    {
        PrintToConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    GLuint program = gl.CreateProgram(vertex, 0, 0, 0, cache.fragmentShader);
    // The order of names is the order of the captured data. Position, normal and tangent together
    // give 12 + 12 + 16 = 40 bytes per vertex, with no gap for a channel that is left out.
    const char* varyings[3];
    int varyingCount = 0;
    if ((channelFlags & kSkinCapturePosition) != 0)
        varyings[varyingCount++] = "out_pos";
    if ((channelFlags & kSkinHasNormals) != 0)
        varyings[varyingCount++] = "out_normal";
    if ((channelFlags & kSkinHasTangents) != 0)
        varyings[varyingCount++] = "out_tangent";
    // GL applies the varyings at link time, so they must be set before LinkProgram.
    gl.gl.glTransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    gl.LinkProgram(program);
    if (!gl.CheckProgramLinked(program))
    {
        PrintToConsole("ERROR: Unable to link Transform Feedback shader!\n");
        gl.DeleteShader(vertex);
        return nullptr;
    }
    TransformFeedbackProgram entry;
    entry.program = program;
    entry.vertexShader = vertex;
    if (methodKind == TFMethod::kUniformBuffer)
    {
        entry.boneLocation = GLint(gl.gl.glGetUniformBlockIndex(program, "MtxBlock"));
        // Block binding 0 is where UniformBufferTFMethod::Bind attaches its buffer.
        gl.gl.glUniformBlockBinding(program, GLuint(entry.boneLocation), 0);
    }
    else
    {
        entry.boneLocation = gl.gl.glGetUniformLocation(program, "bones");
        if (methodKind == TFMethod::kTexture)
        {
            // glUniform1i writes to the current program, so this one is made current first. The
            // sampler keeps unit 0 from then on, the unit TextureTFMethod binds to, and is not set
            // again per job.
            DeviceStateGLES* state = GetCurrentDeviceStateGLES();
            if (state != nullptr)
                SetDeviceProgram(gl, *state, program, 0, 0);
            else
                gl.UseProgram(program);
            gl.gl.glUniform1i(entry.boneLocation, 0);
        }
    }
    // The returned address stays valid until ClearTransformFeedbackPrograms empties the map.
    return &cache.programs.emplace(key, entry).first->second;
}

// Stream 0 is the source (position, then normal and tangent when flagged); stream 1 the
// influence records (weights, then indices).
void BindJobAttributes(GLInterfaceGLES& gl, const TransformFeedbackJob& job)
{
    const bool normals = (job.channelFlags & kSkinHasNormals) != 0;
    const bool tangents = (job.channelFlags & kSkinHasTangents) != 0;
    VertexChannelBinding binding;
    binding.Assign(0, 0);
    if (normals)
        binding.Assign(1, 2);
    if (tangents)
        binding.Assign(7, 4);
    binding.Assign(4, 5);
    if (job.bonesPerVertex > 1)
        binding.Assign(5, 6);

    VertexChannelsLayout layout;
    layout.channels[0] = {0, 0, kVertexFormatFloat, 3};
    if (normals)
        layout.channels[1] = {0, 12, kVertexFormatFloat, 3};
    // The tangent follows the position directly when there is no normal: offset 12 rather than 24.
    if (tangents)
        layout.channels[7] = {0, uint8_t(normals ? 24 : 12), kVertexFormatFloat, 4};
    // A record holds all weights, then all indices, 4 bytes each: four influences take 16 + 16 =
    // 32 bytes and two take 8 + 8 = 16. A single influence has no weight, only a 4-byte index.
    uint32_t boneStride = 1;
    if (job.bonesPerVertex == 4)
    {
        layout.channels[4] = {1, 16, kVertexFormatUInt32, 4};
        layout.channels[5] = {1, 0, kVertexFormatFloat, 4};
        boneStride = 32;
    }
    else if (job.bonesPerVertex == 2)
    {
        layout.channels[4] = {1, 8, kVertexFormatUInt32, 2};
        layout.channels[5] = {1, 0, kVertexFormatFloat, 2};
        boneStride = 16;
    }
    else
    {
        layout.channels[4] = {1, 0, kVertexFormatUInt32, 1};
        boneStride = job.bonesPerVertex == 1 ? 4 : 1;
    }
    const VertexDeclarationGLES declaration(layout);
    const DataBufferGLES* bones = job.boneStream->GetDataBuffer();
    const VertexStreamGLES streams[2] = {
        {job.sourceBuffer, job.sourceStride},
        {bones != nullptr ? bones->GetName() : 0, boneStride},
    };
    BindVertexAttributes(gl, nullptr, binding, declaration, streams, 0, 2, 0);
}

void RunJob(GLInterfaceGLES& gl, DeviceStateGLES* state, const TransformFeedbackJob& job)
{
    // Storage has to exist before the buffer's name can be read and bound as the capture target.
    job.destination->EnsureStorage(job.destination->size);
    DataBufferGLES* destination = job.destination->GetDataBuffer();
    gl.BindTransformFeedbackBufferBase(0, destination->GetName());
    if (state != nullptr)
        SetDeviceProgram(gl, *state, job.program->program, 0, 0);
    else
        gl.UseProgram(job.program->program);
    // Comes after the program switch because the plain-uniform method uploads into whichever
    // program is current.
    job.pose->GetMethod()->Bind(job.program->boneLocation);
    BindJobAttributes(gl, job);
    // Points map one input vertex to one captured record, so the output keeps the source's vertex
    // order and count.
    gl.DrawTransformFeedback(kPrimitivePoints, job.vertexCount);
    // Must follow the draw: the texture method unbinds its texture and moves to its next slot
    // here.
    job.pose->GetMethod()->AfterDraw();
    destination->MarkUpdated();
}

void RunQueuedJobs(GLInterfaceGLES& gl)
{
    TransformFeedbackProgramCache& cache = GetProgramCache();
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    // The draws exist only for their captured output, so rasterization is off for the whole batch.
    // It must be enabled again below, or later ordinary draws would produce no pixels.
    gl.EnableCapability(kCapRasterizerDiscardGLES);
    for (const auto& [program, job] : cache.jobs)
        RunJob(gl, state, job);
    cache.jobs.clear();
    gl.DisableCapability(kCapRasterizerDiscardGLES);
    // Slot 0 is cleared only where uniform buffer bindings exist at all.
    if (GetGraphicsCaps().gl.maxUniformBufferBindings > 0)
        gl.BindUniformBufferBase(0, 0);
    // Detaches the last destination, so that it is no longer a capture target when it is next used
    // for drawing.
    gl.BindTransformFeedbackBufferBase(0, 0);
}
} // namespace

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer()
{
    // Jobs still queued for this pose would read freed memory at the next flush.
    auto& jobs = GetProgramCache().jobs;
    // Erasing invalidates the iterator, so the loop continues from the one erase returns.
    for (auto it = jobs.begin(); it != jobs.end();)
        it = it->second.pose == this ? jobs.erase(it) : std::next(it);
    DestroyMethod(m_Method);
}

uint64_t TransformFeedbackProgramKey(uint32_t channelFlags, int bonesPerVertex, int methodKind, uint32_t boneCount)
{
    // Packs the inputs that shape the program: flags from bit 0, influences from bit 16, method
    // from bit 19, bone count from bit 25. Flags 3, 4 influences, method 1 and 64 bones give 3 +
    // 262144 + 524288 + 2147483648 = 2148270083. Keys stay distinct only while the flags fit 16
    // bits and the influences 3; a new flag or method must respect that.
    return uint64_t(channelFlags) + (uint64_t(uint32_t(bonesPerVertex)) << 16) + (uint64_t(uint32_t(methodKind)) << 19)
        + (uint64_t(boneCount) << 25);
}

CoreString TransformFeedbackFragmentSource(int apiLevel)
{
    // Rasterization is discarded while skinning, so this colour is never written; the shader is
    // there to complete the program. ES fragment shaders have no default float precision, hence
    // the extra line for ES.
    const bool es = IsApiLevelES(apiLevel);
    CoreString text("#version ");
    text += es ? "300 es" : "150";
    text += "\n\n";
    if (es)
        text += "precision lowp float;\n";
    text += "out vec4 outcol;\n";
    text += "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return text;
}

CoreString TransformFeedbackVertexSource(
    int apiLevel, uint32_t channelFlags, int bonesPerVertex, int methodKind, uint32_t boneCount)
{
    // The text must agree with its users elsewhere: BuildProgram looks up the output names,
    // "bones" and "MtxBlock" as strings, and BindJobAttributes supplies the inputs.
    const bool es = IsApiLevelES(apiLevel);
    const bool normals = (channelFlags & kSkinHasNormals) != 0;
    const bool tangents = (channelFlags & kSkinHasTangents) != 0;
    const char* precision = es ? " highp " : " ";
    CoreString text("#version ");
    text += es ? "300 es\n" : "150\n";
    text += "\n";
    // Desktop GLSL 1.50 lacks layout locations on vertex inputs without this extension; ES 3.00
    // has them built in.
    if (!es)
        text += "#extension GL_ARB_explicit_attrib_location : enable\n";
    text += "const int max_bone_count = ";
    text += IntToString(int(boneCount));
    text += ";\nconst";
    text += precision;
    // Used by the texture method to hit row centres. With 8 bones the inverse is 0.125 and the
    // half texel 0.0625, so bone 3 samples at 0.4375, which is 3.5 / 8.
    text += "float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst";
    text += precision;
    text += "float half_texel = 0.5 * max_bone_count_inv; \n";
    AppendLocation(text, 0, ") in vec3 in_vertex;\n");
    if (normals)
        AppendLocation(text, 2, ") in vec3 in_normal;\n");
    if (tangents)
        AppendLocation(text, 3, ") in vec4 in_tangent;\n");
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        const bool four = bonesPerVertex == 4;
        AppendLocation(text, 4, four ? ") in ivec4 in_boneIndices;\n" : ") in ivec2 in_boneIndices;\n");
        AppendLocation(text, 5, four ? ") in vec4  in_boneWeights;\n" : ") in vec2  in_boneWeights;\n");
    }
    else
    {
        AppendLocation(text, 4, ") in int in_boneIndices;\n");
    }
    text += "out vec3 out_pos;\n";
    if (normals)
        text += "out vec3 out_normal;\n";
    if (tangents)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    if (methodKind == TFMethod::kUniformBuffer)
        text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (methodKind == TFMethod::kTexture)
        // A vertex program's samplers default to low precision in ES, which would return the bones
        // at half precision or worse.
        text += es ? "uniform highp sampler2D bones;\n" : "uniform sampler2D bones;\n";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n";
    text += "#define GET_MATRIX(idx) ";
    if (methodKind == TFMethod::kUniformBuffer)
        text += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (methodKind == TFMethod::kTexture)
    {
        // The horizontal positions 0.166, 0.5 and 0.833 are the centres of the three texels in a
        // row, one texel per matrix row. Level 0 is named explicitly because a vertex program has
        // no derivatives to pick one.
        text += "mat4(";
        text += "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        text += "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        text += "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    }
    else
        text += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    // The three stored matrix rows become columns of the mat4, which makes it the transpose of the
    // bone matrix. That is why the vector stands on the left in every multiplication below.
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        // The first influence is always applied; later ones with zero weight are skipped, which
        // saves fetching their matrices.
        text += "\tif(in_boneWeights[1] > 0.0)\n";
        text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            text += "\tif(in_boneWeights[2] > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            text += "\tif(in_boneWeights[3] > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    else
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 keeps the bone's translation out of directions. The result's w is then 0 as well,
    // so normalizing the vec4 yields a unit xyz.
    if (normals)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // The tangent's own w is passed through unchanged, since it is not part of the direction.
    if (tangents)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    text += "}\n";
    return text;
}

void UpdateSkinPoseBufferGLES(TransformFeedbackSkinPoseBuffer* pose, const float* matrices, int boneCount)
{
    if (pose == nullptr || boneCount < 0)
        return;
    const uint32_t count = RaiseToMultipleOf8(uint32_t(boneCount));
    // A method is kept across a change of size as long as it can hold the new count, even if
    // ChooseMethod would now pick another.
    if (count != pose->m_BoneCount && pose->m_Method != nullptr && !pose->m_Method->CanHandle(count))
        DestroyMethod(pose->m_Method);
    pose->m_BoneCount = count;
    if (pose->m_Method == nullptr)
        pose->m_Method = ChooseMethod(count);
    float* out = pose->m_Method->Map(int(count) * kSkinBoneFloats);
    if (out == nullptr)
        return;
    // Only real bones are written. With 5 bones the count is 8, so 96 floats are mapped and 60
    // filled; influence records must not refer to the padding bones.
    const uint32_t written = std::min(count, uint32_t(boneCount));
    for (uint32_t bone = 0; bone < written; ++bone)
    {
        // Input matrices are 16 floats stored by column, output is three rows of four. The
        // translation in m[12], m[13] and m[14] therefore lands in floats 3, 7 and 11 of the bone,
        // and the fourth row is dropped because the shader adds it as a constant.
        const float* m = matrices + 16 * bone;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                out[kSkinBoneFloats * bone + 4 * row + column] = m[row + 4 * column];
    }
    pose->m_Method->Commit();
}

void SkinOnGPUGLES(const VertexStreamSource& source, VertexBuffer* destination, TransformFeedbackSkinPoseBuffer* pose,
    VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush)
{
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    TransformFeedbackProgramCache& cache = GetProgramCache();
    // An unusable request queues nothing, yet a flush asked for in the same call still runs the
    // earlier jobs.
    const bool usable = gl != nullptr && pose != nullptr && pose->GetMethod() != nullptr && destination != nullptr
        && boneStream != nullptr && source.buffer != nullptr && vertexCount > 0;
    if (usable)
    {
        const int kind = pose->GetMethod()->GetKind();
        // The key uses the pose's rounded bone count, the same number the shader is generated
        // with.
        const uint64_t key = TransformFeedbackProgramKey(channelFlags, bonesPerVertex, kind, pose->GetBoneCount());
        const auto found = cache.programs.find(key);
        const TransformFeedbackProgram* program = found != cache.programs.end()
            ? &found->second
            : BuildProgram(*gl, key, channelFlags, bonesPerVertex, kind, pose->GetBoneCount());
        const DataBufferGLES* sourceData = static_cast<VertexBufferGLES*>(source.buffer)->GetDataBuffer();
        if (program != nullptr && sourceData != nullptr)
        {
            // The source buffer's name is captured now, while the destination and bone stream are
            // resolved when the job runs. Replacing the source's data buffer before the flush
            // would not reach this job.
            const TransformFeedbackJob job {sourceData->GetName(), source.stride, program,
                static_cast<VertexBufferGLES*>(boneStream), pose, static_cast<VertexBufferGLES*>(destination),
                vertexCount, bonesPerVertex, channelFlags};
            cache.jobs.emplace(program->program, job);
        }
    }
    if (flush && gl != nullptr && !cache.jobs.empty())
        RunQueuedJobs(*gl);
}

void ClearTransformFeedbackPrograms()
{
    TransformFeedbackProgramCache& cache = GetProgramCache();
    // Jobs point into the program map, so they are dropped before it is emptied.
    cache.jobs.clear();
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl != nullptr)
    {
        gl->DeleteShader(cache.fragmentShader);
        for (auto& [key, entry] : cache.programs)
        {
            gl->DeleteProgram(entry.program);
            gl->DeleteShader(entry.vertexShader);
        }
    }
    // Without a GL interface the names are only forgotten. Zeroing this one makes
    // EnsureFragmentShader compile again on the next build.
    cache.fragmentShader = 0;
    cache.programs.clear();
}

size_t TransformFeedbackProgramCount()
{
    return GetProgramCache().programs.size();
}

size_t PendingTransformFeedbackJobCount()
{
    // Counts jobs queued since the last flush; running the queue or clearing the programs brings
    // it back to zero.
    return GetProgramCache().jobs.size();
}
