/*
 * Turns a random lower-case UUID text from the platform helper into a managed string.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Guid.h"

#include "Platform/System/Uuid.h"

namespace managed
{
String* Guid::NewGuidText()
{
    const std::string text = RandomUuidText(UuidCase::kLower);
    return String::NewFromUTF8(text.data(), text.size());
}
} // namespace managed
