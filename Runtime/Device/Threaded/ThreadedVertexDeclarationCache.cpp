/*
 * Allocates and frees declaration records through the matching threaded-record helpers, so label
 * and destructor call agree.
 */
#include "Runtime/Device/Threaded/ThreadedVertexDeclarationCache.h"

#include "Runtime/Device/Threaded/ThreadedRecords.h"

// The layout is unused here; the base class keeps it as the key.
VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelsLayout&)
{
    return NewThreadedRecord<ThreadedVertexDeclaration>();
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    DeleteThreadedRecord(static_cast<ThreadedVertexDeclaration*>(declaration));
}
