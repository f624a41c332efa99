/*
 * Turns an element's registration into queued requests to the GUI manager, keyed by instance id,
 * and tests points against its screen rectangle; without a manager, registration does nothing.
 */
#include "Runtime/Cameras/GUI/GUIElement.h"

#include "Runtime/Cameras/GUI/GUIManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GUIElement)

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void GUIElement::AddToManager()
{
    if (GUIManager* manager = GUIManager::Get())
        manager->QueueAdd(int32_t(GetInstanceID()));
}

void GUIElement::RemoveFromManager()
{
    if (GUIManager* manager = GUIManager::Get())
        manager->QueueRemove(int32_t(GetInstanceID()));
}

bool GUIElement::HitTest(const Vector2f& position, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    // With x = 10 and width = 5, 10 hits and 15 does not, so elements sharing an edge never both
    // claim a point.
    return position.x >= rect.x && position.y >= rect.y && position.x < rect.x + rect.width
        && position.y < rect.y + rect.height;
}
