/*
 * Shares linked GL programs by their text without keeping them alive: the cache holds weak
 * references, and a dying record takes out its own entry before its GL objects are deleted.
 */
#include "Runtime/Device/GLES/Programs/GlslLinkedProgramGLES.h"

#include "Runtime/Device/GLES/GLInterfaceGLES.h"

GlslLinkedProgramGLES::~GlslLinkedProgramGLES()
{
    if (std::shared_ptr<GlslLinkedProgramCacheGLES> owner = cache.lock())
        owner->Remove(key);
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr)
        return;
    for (GLuint& shader : shaders)
        gl->DeleteShader(shader);
    gl->DeleteProgram(program);
}

std::shared_ptr<GlslLinkedProgramGLES> GlslLinkedProgramCacheGLES::Find(std::string_view text) const
{
    const auto found = m_Programs.find(std::string(text));
    return found != m_Programs.end() ? found->second.lock() : nullptr;
}

void GlslLinkedProgramCacheGLES::Add(std::string_view text, const std::shared_ptr<GlslLinkedProgramGLES>& linked)
{
    const auto [entry, added] = m_Programs.insert_or_assign(std::string(text), linked);
    linked->cache = weak_from_this();
    // Views the string inside the map node, which rehashing does not move.
    linked->key = entry->first;
}
