/*
 * Hands out a renderer's cached bounds, refreshing them on demand when the transform or bounds
 * flag is set, and releases the custom property sheet it holds.
 */
#include "Runtime/Cameras/BaseRenderer.h"

#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

BaseRenderer::BaseRenderer(uint8_t rendererType)
    : m_RendererType(rendererType)
{
    m_WorldMatrix.SetIdentity();
}

BaseRenderer::~BaseRenderer()
{
    ReleaseCustomProperties();
}

void BaseRenderer::RenderMultiple(const BatchInstance*, int, const VertexChannelBinding&) { }

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        // Has to refresh both boxes: clearing the shared flags here also stops GetLocalAABB from
        // updating.
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_WorldAABB;
}

const AABB& BaseRenderer::GetLocalAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_LocalAABB;
}

void BaseRenderer::ReleaseCustomProperties()
{
    if (m_CustomProperties != nullptr)
    {
        m_CustomProperties->Release(kMemShader);
        // Cleared so that a later call, such as the destructor's, does not release twice.
        m_CustomProperties = nullptr;
    }
}
