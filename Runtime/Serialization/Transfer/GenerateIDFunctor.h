#pragma once

#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Visits the object references of an object (PPtrRemapTransfer); returns the id to store back.
class GenerateIDFunctor
{
public:
    virtual InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
