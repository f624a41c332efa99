#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Behaviour.h"

class GUIElement;

// The behaviour on a camera's game object that draws the registered GUI elements after the
// camera's render loop and answers which element lies under a screen position. It takes no part
// in the per-frame updates.
class GUILayer : public Behaviour
{
    RADIR_OBJECT_CLASS(GUILayer, Behaviour, 92)

public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void AddToManager() override { }
    void RemoveFromManager() override { }

    // Applies the elements' queued changes and draws those on the camera's layers, nearest last.
    void Render();
    // The element under the screen position (x and y) with the greatest local z, or null; elements
    // on layer 2 never count.
    GUIElement* HitTest(const Vector3f& screenPosition);
};
