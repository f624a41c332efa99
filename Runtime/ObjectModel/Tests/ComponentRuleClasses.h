#pragma once

#include "Runtime/ObjectModel/Tests/StandInClasses.h"

// Further classes of the higher layers that the component rules name, with their real ids and
// bases; registered once by RegisterComponentRuleClasses in every registry built afterwards.
namespace rule_stand_in
{
#define RULE_STAND_IN_CLASS(Name, Base, ID)                                                                            \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        RADIR_OBJECT_CLASS(Name, Base, ID)                                                                             \
                                                                                                                       \
    public:                                                                                                            \
        Name(MemoryLabel label, ObjectCreationMode mode)                                                               \
            : Base(label, mode)                                                                                        \
        {                                                                                                              \
        }                                                                                                              \
    };

RULE_STAND_IN_CLASS(MeshFilter, Radir::Component, 33)
RULE_STAND_IN_CLASS(SpringJoint2D, stand_in::AnchoredJoint2D, 231)
RULE_STAND_IN_CLASS(Camera, stand_in::Behaviour, 20)

#undef RULE_STAND_IN_CLASS
} // namespace rule_stand_in

// Registers the classes above that the registry lacks, rebuilds it and refills the component
// requirement tables.
void RegisterComponentRuleClasses();
