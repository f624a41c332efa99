/*
 * Keeps the list that links a motion with the objects depending on it, and empties that list
 * before the base class cleans up.
 */
#include "Runtime/AnimationClips/Clip/Motion.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Motion)

Motion::Motion(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Dependents(this)
{
}

Motion::~Motion() = default;

void Motion::CleanupBeforeDestroy()
{
    ObjectLinkList::Clear(m_Dependents);
    Super::CleanupBeforeDestroy();
}

void Motion::LinkDependency(ObjectLinkList& other)
{
    ObjectLinkList::Link(other, m_Dependents);
}
