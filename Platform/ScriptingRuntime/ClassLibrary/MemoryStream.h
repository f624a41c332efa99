#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Stream.h"

namespace managed
{
// System.IO.MemoryStream: empty and growing, or starting with a copy of given bytes at position 0.
struct MemoryStream : Stream
{
    static MemoryStream* New();
    // Raises System.ArgumentNullException for null.
    static MemoryStream* New(ArrayOf<uint8_t>* bytes);

    void Construct();
    void Construct(ArrayOf<uint8_t>* bytes);
    // The bytes written, whatever the position; also once closed.
    ArrayOf<uint8_t>* ToArray();
};
RADIR_MANAGED_TYPE(MemoryStream);
} // namespace managed
