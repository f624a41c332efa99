/*
 * Registers the class and its transfer functions with the object system; construction is passed
 * straight on to Object, and no state is added.
 */
#include "Runtime/ObjectModel/EditorExtension.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(EditorExtension)
RADIR_IMPLEMENT_RUN_TRANSFER(EditorExtension)

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode mode)
    : Object(label, mode)
{
}

EditorExtension::~EditorExtension() = default;
