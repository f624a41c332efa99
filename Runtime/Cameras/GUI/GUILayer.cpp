/*
 * Draws the registered GUI elements for one camera and finds the element under a screen point.
 * Both paths take instance ids from the shared GUI manager, resolve them to live objects and
 * filter them by game object layer against the camera's culling mask. Rendering first applies the
 * queued changes and sorts by local z; hit testing changes nothing and keeps the greatest z, which
 * is the element drawn last. The class hooks create and destroy the manager, so it lives as long
 * as the class is set up.
 */
#include "Runtime/Cameras/GUI/GUILayer.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/GUI/GUIElement.h"
#include "Runtime/Cameras/GUI/GUIManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <algorithm>
#include <vector>

RADIR_IMPLEMENT_OBJECT_CLASS(GUILayer)

namespace
{
// The layer that scripts use for what the pointer must not hit.
constexpr uint32_t kIgnoreRaycastLayerMask = 1u << 2;

Camera* GUILayerCamera(const GUILayer& layer)
{
    // Looks only on the layer's own game object; without a camera there, rendering and hit testing
    // both end early.
    const Radir::GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->GetComponentExactClass(Camera::kClassID)) : nullptr;
}

GUIElement* ResolveGUIElement(int32_t instanceID)
{
    // Gives null when the id no longer names an object or names one of another type, so callers
    // must test the result.
    return Object::DynamicCast<GUIElement>(Object::IDToPointer(instanceID));
}

float GUIElementDepth(const GUIElement& element)
{
    const Radir::GameObject* gameObject = element.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // An element without a game object or transform sorts as if its z were 0.
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

// Nearer elements (smaller local z) draw first; equal depths keep no defined order.
bool CompareGUIElementDepth(const GUIElement* a, const GUIElement* b)
{
    return GUIElementDepth(*a) < GUIElementDepth(*b);
}

bool GUIElementOnLayers(const GUIElement& element, uint32_t mask)
{
    const Radir::GameObject* gameObject = element.GetGameObjectPtr();
    return gameObject != nullptr && (gameObject->GetLayerMask() & mask) != 0;
}
} // namespace

GUILayer::GUILayer(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void GUILayer::InitializeClass()
{
    GUIManager::Create();
}

void GUILayer::CleanupClass()
{
    GUIManager::Destroy();
}

void GUILayer::Render()
{
    GUIManager* manager = GUIManager::Get();
    Camera* camera = GUILayerCamera(*this);
    if (manager == nullptr || camera == nullptr)
        return;
    // Has to come before the elements are read, or one enabled since the last application would be
    // missing from this draw.
    manager->ApplyPendingChanges();
    if (manager->GetElements().empty())
        return;
    // Resolved into a separate list because the manager's set is ordered by id, not depth, and may
    // hold ids that no longer resolve.
    std::vector<GUIElement*> elements;
    for (int32_t id : manager->GetElements())
    {
        if (GUIElement* element = ResolveGUIElement(id))
            elements.push_back(element);
    }
    std::sort(elements.begin(), elements.end(), &CompareGUIElementDepth);
    const uint32_t mask = camera->GetCullingMask();
    const Rectf rect = camera->GetPixelRect();
    GfxDevice& device = *GetGfxDevice();
    // Remembers the device's sRGB write state, which is off while the elements draw and put back
    // after the loop.
    const bool srgbWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    for (GUIElement* element : elements)
    {
        if (GUIElementOnLayers(*element, mask))
            element->RenderGUIElement(rect);
    }
    device.SetSRGBWrite(srgbWrite);
}

GUIElement* GUILayer::HitTest(const Vector3f& screenPosition)
{
    GUIManager* manager = GUIManager::Get();
    Camera* camera = GUILayerCamera(*this);
    if (manager == nullptr || camera == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(screenPosition);
    // Written as a negated range test so that a NaN coordinate is rejected too; 1.0 itself already
    // lies outside.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const ScreenManager& screen = GetScreenManager();
    // Scales by the whole screen, not the camera's rectangle: viewport x 0.5 on a screen 800 wide
    // gives 400.
    const Vector2f point(viewport.x * float(screen.GetWidth()), viewport.y * float(screen.GetHeight()));
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerMask;
    const Rectf rect = camera->GetPixelRect();
    GUIElement* hit = nullptr;
    float hitDepth = 0.0f;
    for (int32_t id : manager->GetElements())
    {
        GUIElement* element = ResolveGUIElement(id);
        if (element == nullptr || !GUIElementOnLayers(*element, mask) || !element->HitTest(point, rect))
            continue;
        const float depth = GUIElementDepth(*element);
        // The null test lets a first hit with negative z, say -3, beat the initial depth of 0. The
        // strict comparison keeps the earlier element on a tie, which is the one with the lower
        // instance id.
        if (hit == nullptr || depth > hitDepth)
        {
            hit = element;
            hitDepth = depth;
        }
    }
    return hit;
}
