#pragma once

#include "Runtime/ObjectModel/TempRemapTable.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

// Redirects references to members of a cloned set to their clones; every other reference stays.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table)
        : m_Table(table)
    {
    }

    InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags /*metaFlags*/) override
    {
        const InstanceID clone = m_Table.Find(oldInstanceID);
        return clone != 0 ? clone : oldInstanceID;
    }

private:
    const TempRemapTable& m_Table;
};
