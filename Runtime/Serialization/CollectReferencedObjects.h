#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

#include <functional>
#include <set>

class Object;

// An ordered set of instance ids.
using InstanceIDSet = std::set<InstanceID, std::less<InstanceID>, LabelledAllocator<InstanceID, kMemSerialization>>;

// Follows owning references (meta flag 0x40) and records every object it reaches, each once, so
// cycles end. Ids come back unchanged: the walk only reads. Objects found are walked from a work
// list rather than by recursion, so a deep owning chain (a long Transform hierarchy) cannot run
// the stack out.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(InstanceIDSet& collected)
        : m_Collected(collected)
    {
    }

    InstanceID GenerateInstanceID(InstanceID instanceID, TransferMetaFlags metaFlags) override;

private:
    InstanceIDSet& m_Collected;
    dynamic_array<InstanceID> m_Pending = dynamic_array<InstanceID>(kMemSerialization);
    bool m_Walking = false;
};

// Adds the object and everything it owns, directly or through owned objects, to the set; the set
// keeps what earlier calls collected. Objects that are stored but not loaded are loaded. Main
// thread only.
void CollectReferencedObjects(Object& object, InstanceIDSet& collected);
