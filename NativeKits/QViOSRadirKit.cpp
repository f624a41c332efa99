/*
 * Carries text from the kit to the scripts and builds the error values and encodings the answers
 * use. A message is copied into checked UTF-8 strings, queued, and the copies are freed before
 * returning. Errors become JSON through the same writer that serves other objects.
 */
#include "NativeKits/QViOSRadirKit.h"

#include "Platform/AppKit/PlatformJson.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/System/UnicodeText.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"

#include <cstdlib>
#include <cstring>

KitError MakeKitError(const char* description)
{
    return KitError {kKitErrorDomain, 1, description};
}

KitError MakeGameServiceError(const std::string& description)
{
    return KitError {"GameService", 2, description};
}

std::string JSONString(const KitError& error)
{
    const PlatformValue::Ref object = PlatformValue::Dictionary({
        {PlatformValue::String("description"), PlatformValue::String(error.localizedDescription)},
        {PlatformValue::String("code"), PlatformValue::Int64(error.code)},
    });
    // An error that cannot be written as JSON becomes the empty text, so callers need no failure
    // path.
    return QViOSRadirKit::JSONStringFromJSONObject(*object).value_or(std::string());
}

char* createUTF8String(const std::string& text)
{
    if (!unicode::IsValidUTF8(text))
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return nullptr;
    // The extra byte is the terminator that c_str() guarantees. A zero inside the text is copied
    // too, but C readers stop there.
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void QViOSRadirKit::sendMessage(const char* message, const char* objectName, const char* methodName)
{
    if (objectName == nullptr || methodName == nullptr)
        return;
    char* object = createUTF8String(objectName);
    char* method = createUTF8String(methodName);
    char* text = createUTF8String(message != nullptr ? message : "");
    // A text without a UTF-8 form travels as the empty one, as a nil message would.
    if (object != nullptr && method != nullptr)
        EnqueueSendMessage(object, method, text != nullptr ? text : "");
    // Reached on every path past the null check, whichever copies failed; free accepts null.
    std::free(object);
    std::free(method);
    std::free(text);
}

std::optional<std::string> QViOSRadirKit::JSONStringFromJSONObject(const PlatformValue& object)
{
    std::string text;
    if (!WritePlatformJson(object, text))
        return std::nullopt;
    return text;
}

std::string QViOSRadirKit::base64String(const std::string& data)
{
    // The length is passed along, so zero bytes in the data are encoded like others.
    return managed::base64::Encode(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}
