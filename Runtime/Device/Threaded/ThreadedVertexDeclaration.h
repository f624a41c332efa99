#pragma once

#include "Runtime/Device/VertexDeclaration.h"

// The client's declaration of one channel layout. The real declaration belongs to the real
// device's own cache, so destroying this record releases nothing.
class ThreadedVertexDeclaration : public VertexDeclaration
{
public:
    ~ThreadedVertexDeclaration() override = default;

    VertexDeclaration* realDeclaration = nullptr;
    // Set once the client has asked the real device for the declaration.
    bool created = false;
};
