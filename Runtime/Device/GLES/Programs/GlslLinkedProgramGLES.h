#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GLES/Programs/GlslUniformCacheGLES.h"
#include "Runtime/Device/VertexChannelBinding.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class GlslLinkedProgramCacheGLES;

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

// The GL objects one combined GLSL text was compiled and linked into. A pass hands its vertex
// and fragment program objects the same text; both hold this one record, so the text is compiled
// and linked once and the values sent to the GL program pass through one cache.
struct GlslLinkedProgramGLES
{
    GlslLinkedProgramGLES() = default;
    GlslLinkedProgramGLES(const GlslLinkedProgramGLES&) = delete;
    GlslLinkedProgramGLES& operator=(const GlslLinkedProgramGLES&) = delete;
    // Deletes the GL objects and leaves the cache of the interface that linked them.
    ~GlslLinkedProgramGLES();

    GLuint shaders[kGlslSlotCount] = {};
    GLuint program = 0;
    bool stagePresent[kGlslSlotCount] = {};
    int geometryInput = 0;
    int patchSize = 0;
    // The attribute channels the link bound, for every later holder's output.
    VertexChannelBinding binding;
    GlslUniformCacheGLES uniformCache;

    std::weak_ptr<GlslLinkedProgramCacheGLES> cache;
    std::string_view key;
};

// The successfully linked programs of one GL interface by their whole text. It holds no program
// alive: a record leaves it when its last holder is destroyed.
class GlslLinkedProgramCacheGLES : public std::enable_shared_from_this<GlslLinkedProgramCacheGLES>
{
public:
    std::shared_ptr<GlslLinkedProgramGLES> Find(std::string_view text) const;
    void Add(std::string_view text, const std::shared_ptr<GlslLinkedProgramGLES>& linked);
    void Remove(std::string_view text) { m_Programs.erase(std::string(text)); }
    size_t Count() const { return m_Programs.size(); }

private:
    std::unordered_map<std::string, std::weak_ptr<GlslLinkedProgramGLES>> m_Programs;
};
