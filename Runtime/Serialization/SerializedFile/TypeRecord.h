#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstdint>
#include <memory>

// A stored tree belongs to its record and lives under the type-tree label.
struct TypeTreeDeleter
{
    void operator()(TypeTree* tree) const;
};
using TypeTreeOwner = std::unique_ptr<TypeTree, TypeTreeDeleter>;
TypeTreeOwner NewStoredTypeTree();

// What a serialized file stores about one class (or script type, for negative class ids).
struct TypeRecord
{
    enum LayoutState : int32_t
    {
        kLayoutUnknown = -1,
        kLayoutEqual = 0,
        kLayoutDiffers = 1,
    };

    Hash128 scriptID; // negative class ids only
    Hash128 typeHash;
    TypeTreeOwner tree; // null when the file stores no trees
    int32_t layoutState = kLayoutUnknown;
};
