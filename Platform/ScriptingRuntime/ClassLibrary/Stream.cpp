/*
 * Implements a stream held wholly in memory, as one managed byte array with a length and a
 * position. Writes go in at the position and replace the array when it is full; reads take the
 * unread bytes and then move the position past them. The shown code keeps 0 <= position <= length
 * <= the array's size, which the copies and subtractions depend on.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Stream.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace managed
{
namespace
{
void RaiseIfClosed(const Stream& stream)
{
    if (stream.closed)
        Raise(ClassOf<IOException>(), "Cannot access a closed Stream.");
}
} // namespace

int64_t Stream::get_Length()
{
    RaiseIfClosed(*this);
    return length;
}

int64_t Stream::get_Position()
{
    RaiseIfClosed(*this);
    return position;
}

void Stream::set_Position(int64_t value)
{
    RaiseIfClosed(*this);
    // Going past the end is refused, so a later write cannot leave a gap of undefined bytes.
    if (value < 0 || value > length)
        RaiseArgumentOutOfRange("value");
    position = static_cast<int32_t>(value);
}

void Stream::WriteBytes(const uint8_t* data, size_t size)
{
    RaiseIfClosed(*this);
    const size_t end = static_cast<size_t>(position) + size;
    if (end > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        Raise(ClassOf<IOException>(), "Stream was too long.");
    const size_t capacity = buffer != nullptr ? buffer->GetLength() : 0;
    if (end > capacity)
    {
        // At least doubles, with a floor of 256 bytes and the int32 maximum as the cap. With 256
        // bytes in use, writing 10 more needs 266 and allocates 512.
        const size_t grown = std::min(
            std::max({end, capacity * 2, size_t(256)}), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
        ArrayOf<uint8_t>* larger = ArrayOf<uint8_t>::New(static_cast<int64_t>(grown));
        if (length > 0)
            std::memcpy(larger->Data(), buffer->Data(), static_cast<size_t>(length));
        buffer = larger;
    }
    // An empty write to a new stream leaves the buffer null, so it must not be touched.
    if (size > 0)
        std::memcpy(buffer->Data() + position, data, size);
    position = static_cast<int32_t>(end);
    // Overwriting bytes in the middle moves the position but does not shorten the stream.
    length = std::max(length, position);
}

// Does not advance the position. The pointer refers to the current buffer, which a growing write
// replaces, so use it before writing again.
const uint8_t* Stream::Unread(size_t& size)
{
    RaiseIfClosed(*this);
    size = static_cast<size_t>(length - position);
    return buffer != nullptr ? buffer->Data() + position : nullptr;
}

void Stream::Skip(size_t size)
{
    // Clamped to what is left, so an oversized skip stops at the end.
    position += static_cast<int32_t>(std::min(size, static_cast<size_t>(length - position)));
}

void Stream::ReadExactly(uint8_t* data, size_t size)
{
    size_t available = 0;
    const uint8_t* from = Unread(available);
    // Checked before anything is copied, so a failed read changes neither `data` nor the position.
    if (size > available)
        Raise(ClassOf<IOException>(), "Unable to read beyond the end of the stream.");
    if (size > 0)
        std::memcpy(data, from, size);
    Skip(size);
}

// WriteBytes, Unread, Skip and ReadExactly are not registered here; they serve native callers.
RADIR_MANAGED_CLASS(Stream, Object, "System.IO", "Stream")
{
    builder.Abstract();
    RADIR_FIELD(buffer).Private();
    RADIR_FIELD(length).Private();
    RADIR_FIELD(position).Private();
    RADIR_FIELD(closed).Private();
    RADIR_METHOD(get_Length);
    RADIR_METHOD(get_Position);
    RADIR_METHOD(set_Position);
    RADIR_METHOD(get_CanRead);
    RADIR_METHOD(get_CanWrite);
    RADIR_METHOD(Close);
}
} // namespace managed
