#pragma once

#include "Runtime/ObjectModel/Object.h"

// Base of game objects, components and named assets; adds nothing of its own.
class EditorExtension : public Object
{
    RADIR_OBJECT_CLASS(EditorExtension, Object, 18)

public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode);
    ~EditorExtension() override;
};
