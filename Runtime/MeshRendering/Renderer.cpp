/*
 * Keeps the state a drawn component carries between frames: material slots with optional subset
 * indices, sorting, enabled flag, custom properties and scene handle. Setters store a value and
 * then refresh what depends on it, which is the sort key, the bounds mark or the queue of scene
 * updates. The material array and the subset array have to stay equal in length unless the subset
 * array is empty, so resizing and load checks both go through FixSubsetIndices. Teardown unhooks
 * the renderer from the pending queue, the LOD group and finally the scene, since those can refer
 * to it.
 */
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/RendererAnimationBinding.h"

#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/MeshRendering/RendererLODGroup.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <new>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Renderer)
RADIR_IMPLEMENT_RUN_TRANSFER(Renderer)

namespace
{
// The cast is unchecked; it relies on InitializeClass registering this handler under Renderer's
// own class id.
void RendererTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<Renderer*>(receiver)->OnTransformChangedMessage();
}

void RendererLayersChanged(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<Renderer*>(receiver)->OnLayersChangedMessage();
}

// The sorting value of a layer id; an id the tag manager does not hold (or no tag manager) is
// reported through `valid`. Id 0 is always the default layer.
int SortingLayerValueOf(int id, bool& valid)
{
    // Without a tag manager only id 0 is accepted, with value 0. A failed lookup also returns 0,
    // which can be a real layer's value, so callers must test `valid` and not the result.
    const TagManager* tags = GetTagManagerPtr();
    if (tags == nullptr)
    {
        valid = id == 0;
        return 0;
    }
    valid = id == 0 || tags->IsValidSortingLayerID(uint32_t(id));
    return valid ? tags->GetSortingLayerValueFromUniqueID(uint32_t(id)) : 0;
}
} // namespace

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, uint8_t rendererType)
    : Radir::Component(label, mode)
    , BaseRenderer(rendererType)
    , m_Materials(label)
    , m_SubsetIndices(label)
    , m_PendingNode(this)
{
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = 1;
    // Points the array at the inline slot and then empties it, so the count starts at 0 while the
    // first material still has storage inside the renderer. m_FirstMaterial is declared before
    // m_Materials and therefore outlives it during destruction.
    m_Materials.assign_external(m_FirstMaterial, m_FirstMaterial + 1);
    m_Materials.clear();
}

Renderer::~Renderer()
{
    // A renderer destroyed without being deactivated leaves no node pointing at it.
    if (m_SceneHandle != kInvalidSceneHandle)
    {
        // Goes straight to the scene because a virtual RemoveFromScene called from a destructor
        // would no longer reach a derived override. The handle is reset even when the scene itself
        // is already gone.
        if (RendererScene* scene = GetRendererScenePtr())
            scene->RemoveRenderer(m_SceneHandle);
        m_SceneHandle = kInvalidSceneHandle;
    }
}

void Renderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformChanged, &RendererTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kLayersChanged, &RendererLayersChanged, kMessageParameterNone);
    RegisterRendererAnimationBindings();
}

void Renderer::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    // Leaves the pending list now, so that a later update pass does not visit a renderer being
    // destroyed.
    SetPendingSceneUpdate(false);
    if (RendererLODGroup* group = m_LODGroup)
    {
        // Cleared before the call, so GetLODGroup already answers null while the group is removing
        // this renderer.
        m_LODGroup = nullptr;
        group->RemoveRenderer(*this);
    }
}

void Renderer::CheckConsistency()
{
    // Loaded data holds materials and subset indices as two separate arrays, so their lengths can
    // disagree until this runs.
    Super::CheckConsistency();
    FixSubsetIndices();
}

void Renderer::ResetAfterAdd()
{
    // A newly added renderer starts with one empty material slot.
    SetMaterialCount(1);
}

bool CalculateRendererBoundsInLocalSpace(const Radir::GameObject& gameObject, AABB& bounds)
{
    bounds = AABB::zero;
    auto* renderer = static_cast<Renderer*>(gameObject.GetComponentByClass(Renderer::kClassID));
    Transform* transform = gameObject.GetTransform();
    if (renderer == nullptr || transform == nullptr)
        return false;
    const AABB local = renderer->GetLocalAABB();
    // Only a box with zero extent on all three axes counts as empty. A flat one with extents (1,
    // 1, 0) still gives a result.
    if (local.m_Extent == Vector3f(0.0f, 0.0f, 0.0f))
        return false;
    // The renderer's local space to the world, then into the game object's.
    Matrix4x4f rendererToObject;
    // The renderer's matrix applies first, then the object's inverse. If both stand at x = 10 with
    // no other difference, +10 and -10 cancel and the local box comes back unchanged.
    MultiplyMatrices4x4(transform->GetWorldToLocalMatrix(), renderer->GetWorldMatrix(), rendererToObject);
    TransformAABB(local, rendererToObject, bounds);
    return true;
}

// ---- Materials and subsets -------------------------------------------------------------------

InstanceID Renderer::GetMaterialInstanceID(int index) const
{
    return index >= 0 && size_t(index) < m_Materials.size() ? m_Materials[size_t(index)].GetInstanceID() : 0;
}

MaterialPPtr Renderer::GetMaterial(int index) const
{
    return MaterialPPtr(GetMaterialInstanceID(index));
}

Radir::Material* Renderer::GetInstantiatedMaterial(int index)
{
    if (index < 0)
        return nullptr;
    // A slot past the end is treated like an empty one: null is handed on as the source material.
    Radir::Material* current = size_t(index) < m_Materials.size() ? static_cast<Radir::Material*>(m_Materials[size_t(index)]) : nullptr;
    Radir::Material* instance = Radir::Material::GetInstantiatedMaterial(current, *this);
    if (instance != nullptr && instance != current)
    {
        // Stored only when a new instance was made. Asking for index 3 of a one-slot renderer
        // grows it to four slots and leaves 1 and 2 empty.
        if (size_t(index) >= m_Materials.size())
            SetMaterialCount(index + 1);
        m_Materials[size_t(index)] = MaterialPPtr(instance);
    }
    return instance;
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || size_t(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(size_t(count), MaterialPPtr());
    // The subset array must follow the new count at once, because lookups use the same index for
    // both arrays.
    FixSubsetIndices();
    MarkBoundsDirty();
}

uint32_t Renderer::GetSubsetIndex(int index) const
{
    // An empty array stands for the identity mapping, where slot 2 draws subset 2, so ordinary
    // renderers store nothing. An index outside a filled array falls back to the same rule.
    if (m_SubsetIndices.empty())
        return uint32_t(index);
    return index >= 0 && size_t(index) < m_SubsetIndices.size() ? m_SubsetIndices[size_t(index)] : uint32_t(index);
}

void Renderer::SetSubsetIndex(int index, uint32_t value)
{
    // The first write turns the implicit identity mapping into a real array, so the slots not
    // written keep their meaning. With three materials, setting slot 1 to 7 gives 0, 7, 2.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (index >= 0 && size_t(index) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(index)] = value;
    MarkBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear_dealloc();
    MarkBoundsDirty();
}

void Renderer::FixSubsetIndices()
{
    // An empty array is left empty, as it fits any material count. Otherwise existing entries are
    // kept and added slots map to themselves: 4, 5 grown to four materials becomes 4, 5, 2, 3, and
    // shrinking drops the tail.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    MarkBoundsDirty();
}

// ---- Sorting ---------------------------------------------------------------------------------

void Renderer::SetSortingLayerID(int id)
{
    if (id == m_SortingLayerID)
        return;
    bool valid = false;
    const int value = SortingLayerValueOf(id, valid);
    if (!valid)
    {
        RADIR_LOG_ERROR(
            "Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).");
        return;
    }
    m_SortingLayerID = id;
    m_SortingLayerValue = int16_t(value);
    // The sort key is built from layer value and order together, so a change to either has to
    // rebuild it.
    RecomputeSortKey();
}

void Renderer::SetSortingLayerName(const char* name)
{
    const TagManager* tags = GetTagManagerPtr();
    SetSortingLayerID(tags != nullptr ? int(tags->GetSortingLayerUniqueIDFromName(name)) : 0);
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    RecomputeSortKey();
}

// ---- Settings --------------------------------------------------------------------------------

void Renderer::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // If membership already agrees with the new flag, neither branch runs and an update that is
    // already queued stays queued.
    if (IsInScene() && !ShouldBeInScene())
    {
        RemoveFromScene();
        SetPendingSceneUpdate(false);
    }
    else if (!IsInScene() && ShouldBeInScene())
        SetPendingSceneUpdate(true);
}

ShaderPropertySheet& Renderer::GetOrCreateCustomProperties()
{
    // A reference count of 1 means no one else sees the sheet, so it can be edited in place.
    // Callers should ask again before later edits and not keep the reference: once the sheet is
    // shared, the next call returns a different one.
    if (m_CustomProperties != nullptr && m_CustomProperties->GetRefCount() == 1)
        return *m_CustomProperties;
    void* memory = AllocateForNew(sizeof(ShaderPropertySheet), kMemShader, alignof(ShaderPropertySheet), __FILE__, __LINE__);
    ShaderPropertySheet* sheet = m_CustomProperties != nullptr
        ? new (memory) ShaderPropertySheet(*m_CustomProperties, kMemShader)
        : new (memory) ShaderPropertySheet(kMemShader);
    // Released only after the copy is made, since giving up the reference could free the sheet
    // being copied.
    ReleaseCustomProperties();
    m_CustomProperties = sheet;
    return *sheet;
}
