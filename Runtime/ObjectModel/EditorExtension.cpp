#include "Runtime/ObjectModel/EditorExtension.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_OBJECT_CLASS(EditorExtension)

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode mode)
    : Object(label, mode)
{
}

EditorExtension::~EditorExtension() = default;
