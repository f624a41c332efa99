#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace managed
{
// System.IO.StringReader: reads a string line by line. A line ends at LF, CR or CR LF, none of
// which the line keeps; text after the last end is a line of its own.
struct StringReader : Object
{
    String* source;
    int32_t position;

    // Raises System.ArgumentNullException for null.
    static StringReader* New(String* text);

    void Construct(String* text);
    // The next line, or null at the end.
    String* ReadLine();
};
RADIR_MANAGED_TYPE(StringReader);
} // namespace managed
