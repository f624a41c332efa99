#pragma once

#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"
#include "Runtime/Device/VertexDeclaration.h"

// One client's declarations, one per distinct 32-byte layout. The records start empty; the
// client fills them through GetVertexDeclaration commands. Clear before destruction.
class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override = default;

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
