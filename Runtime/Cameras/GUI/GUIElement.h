#pragma once

#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/Behaviour.h"

// The abstract base of the legacy screen-space GUI elements: an enabled element on an active game
// object is registered with the GUI manager, and a GUI layer on a camera draws and hit-tests it.
class GUIElement : public Behaviour
{
    RADIR_OBJECT_CLASS(GUIElement, Behaviour, 133)

public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode);

    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // Where the element lies, in pixels, inside a camera of that pixel rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Left and bottom edges inside, right and top edges outside; NaN never hits.
    bool HitTest(const Vector2f& position, const Rectf& cameraRect);
};
