/*
 * Pairs creation and destruction of stored trees: both use kMemTypeTree, and a tree built by
 * placement new needs its destructor run before FreeLabeled.
 */
#include "Runtime/Serialization/SerializedFile/TypeRecord.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

void TypeTreeDeleter::operator()(TypeTree* tree) const
{
    tree->~TypeTree();
    FreeLabeled(tree, kMemTypeTree);
}

TypeTreeOwner NewStoredTypeTree()
{
    void* memory = AllocateForNew(sizeof(TypeTree), kMemTypeTree, alignof(TypeTree), __FILE__, __LINE__);
    return TypeTreeOwner(new (memory) TypeTree(kMemTypeTree));
}
