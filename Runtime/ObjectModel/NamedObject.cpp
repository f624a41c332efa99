#include "Runtime/ObjectModel/NamedObject.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstring>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(NamedObject)
RADIR_IMPLEMENT_RUN_TRANSFER(NamedObject)

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
{
}

NamedObject::~NamedObject() = default;

void NamedObject::SetName(const char* name)
{
    if (std::strcmp(name, m_Name.c_str()) != 0)
        m_Name.assign(name, GetMemoryLabel());
}
