#include "Runtime/Serialization/CollectReferencedObjects.h"

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"

namespace
{
constexpr TransferMetaFlags kOwningReference = 0x40;
}

InstanceID IDCollectorFunctor::GenerateInstanceID(InstanceID instanceID, TransferMetaFlags metaFlags)
{
    if (!(metaFlags & kOwningReference))
        return instanceID;
    if (DereferencePPtr(instanceID) == nullptr)
        return instanceID;
    if (!m_Collected.insert(instanceID).second)
        return instanceID;
    m_Pending.push_back(instanceID);
    if (m_Walking)
        return instanceID;

    // The outermost call walks; the references it meets only queue their targets.
    m_Walking = true;
    while (!m_Pending.empty())
    {
        const InstanceID next = m_Pending.back();
        m_Pending.pop_back();
        if (Object* object = Object::IDToPointer(next))
        {
            PPtrRemapTransfer transfer(*this, false);
            object->RunTransfer(transfer);
        }
    }
    m_Walking = false;
    return instanceID;
}

void CollectReferencedObjects(Object& object, InstanceIDSet& collected)
{
    IDCollectorFunctor functor(collected);
    functor.GenerateInstanceID(object.GetInstanceID(), kOwningReference);
}
