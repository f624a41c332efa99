/*
 * Turns the culling masks of the scene's lights into a few stencil bits, so that a deferred light
 * can tell the objects on layers it leaves out. The excluded layers are gathered first, the table
 * is built from them, and a light's own mask is then looked up in that table.
 */
#include "Runtime/RenderLoops/LightLayerStencilTable.h"

#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/SceneLightList.h"

#include <vector>

uint32_t GetLightExcludedLayerMask(const uint32_t* cullingMasks, int count)
{
    uint32_t all = ~0u;
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        // A zero mask would turn the AND to zero and so report all 32 layers as excluded.
        if (cullingMasks[i] == 0)
            continue;
        all &= cullingMasks[i];
        any = true;
    }
    // Masks 0xFFFFFFFE and 0xFFFFFFFD AND to 0xFFFFFFFC, so the answer is 3: layers 0 and 1.
    return any ? ~all : 0u;
}

uint32_t GetLightExcludedLayerMask()
{
    const SceneLightList* lights = GetSceneLightListPtr();
    if (lights == nullptr)
        return 0;
    std::vector<uint32_t> masks;
    for (const ListNode<Light>* node = lights->First(); node != lights->End(); node = node->GetNext())
        masks.push_back(node->GetOwner()->GetSharedData().m_CullingMask);
    return GetLightExcludedLayerMask(masks.data(), int(masks.size()));
}

LightLayerStencilTable BuildLightLayerStencilTable(uint32_t excludedLayerMask)
{
    LightLayerStencilTable table;
    table.layerMask = excludedLayerMask;
    for (int layer = 0; layer < 32; ++layer)
    {
        table.bitOfLayer[layer] = -1;
        // For mask 3, layer 0 gets bit 3 and layer 1 gets bit 2, so a light with mask 0xFFFFFFFE
        // later looks up 8.
        if ((excludedLayerMask & (1u << layer)) != 0 && table.count < 4)
            table.bitOfLayer[layer] = int8_t(3 - table.count++);
    }
    return table;
}

uint32_t GetExcludedLayerStencilBits(uint32_t cullingMask, const LightLayerStencilTable& table)
{
    if (cullingMask == ~0u)
        return 0;
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((cullingMask & (1u << layer)) == 0 && table.bitOfLayer[layer] >= 0)
            bits |= 1u << table.bitOfLayer[layer];
    }
    return bits;
}
