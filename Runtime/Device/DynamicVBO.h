#pragma once

// The device's per-frame vertex and index chunk allocator; the drawing services build it over
// a back end's buffers. The device owns it and destroys it through this base.
class DynamicVBO
{
public:
    DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;
    virtual ~DynamicVBO() = default;
};
