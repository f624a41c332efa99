/*
 * Wraps the platform's on-screen keyboard in a managed object. The Open variants fill in defaults
 * and end in the full Open, which allocates the object and lets Construct pass the options to the
 * native constructor helper. From then on the instance accessors hand the object itself to
 * internal calls, and Finalize releases the native side through Destroy. Support is decided apart
 * from any keyboard, from the platform number alone.
 */
#include "ScriptApi/Input/TouchScreenKeyboard.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/Core/Application.h"

namespace RadirEngine
{
void TouchScreenKeyboard::Construct(managed::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
    bool multiline, bool secure, bool alert, managed::String* textPlaceholder)
{
    // The flags travel as integers, 1 or 0, in a struct passed by address, while the two strings
    // go as separate arguments. A new option needs its field here, in the registration below and
    // on the native side.
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments {};
    arguments.keyboardType = int32_t(keyboardType);
    arguments.autocorrection = autocorrection ? 1 : 0;
    arguments.multiline = multiline ? 1 : 0;
    arguments.secure = secure ? 1 : 0;
    arguments.alert = alert ? 1 : 0;
    TouchScreenKeyboard_InternalConstructorHelper(&arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::Finalize()
{
    // A finalizer has no script caller to receive a managed exception, so one thrown by Destroy
    // ends here. Other C++ exception types are not caught.
    try
    {
        Destroy();
    }
    catch (const managed::ThrownException&)
    {
    }
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(managed::String* text, TouchScreenKeyboardType keyboardType,
    bool autocorrection, bool multiline, bool secure, bool alert, managed::String* textPlaceholder)
{
    // Allocation takes no options; the native constructor helper is reached only through
    // Construct, so the object must not be handed out before that call.
    auto* keyboard = managed::New<TouchScreenKeyboard>();
    keyboard->Construct(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}

TouchScreenKeyboard* TouchScreenKeyboard::OpenText(managed::String* text)
{
    // The short forms turn autocorrection on and leave multiline, secure and alert off, with an
    // empty placeholder.
    return Open(text, TouchScreenKeyboardType::Default, true, false, false, false, managed::String::NewFromUTF8(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::OpenWithType(managed::String* text, TouchScreenKeyboardType keyboardType)
{
    return Open(text, keyboardType, true, false, false, false, managed::String::NewFromUTF8(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::OpenSecure(
    managed::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure)
{
    // Takes secure from the caller but fixes alert to false; OpenWithOptions is the form that
    // takes both.
    return Open(text, keyboardType, autocorrection, multiline, secure, false, managed::String::NewFromUTF8(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::OpenMultiline(
    managed::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline)
{
    // Passes through OpenSecure with secure off, so its alert and placeholder defaults apply here
    // as well.
    return OpenSecure(text, keyboardType, autocorrection, multiline, false);
}

TouchScreenKeyboard* TouchScreenKeyboard::OpenWithOptions(managed::String* text,
    TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure, bool alert)
{
    return Open(text, keyboardType, autocorrection, multiline, secure, alert, managed::String::NewFromUTF8(""));
}

bool TouchScreenKeyboard::IsSupported()
{
    return IsSupportedOn(Application::get_platform());
}

// Kept apart from IsSupported so that the answer for a given platform number does not depend on
// the platform running the code.
bool TouchScreenKeyboard::IsSupportedOn(int32_t platform)
{
    switch (platform)
    {
    // The numbers are matched one by one and not as a range: 11 is supported, while 12 falls to
    // the default. A platform added later counts as unsupported until it is listed.
    case 8:
    case 11:
    case 21:
    case 22:
    case 23:
    case 26:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

managed::String* TouchScreenKeyboard::get_text()
{
    // The managed signature leaves out the instance, but the function pointer takes it as its
    // first parameter. The same holds for the other instance members below.
    return RADIR_INTERNAL_CALL(managed::String * (*)(TouchScreenKeyboard*), "RadirEngine.TouchScreenKeyboard::get_text()")(
        this);
}

void TouchScreenKeyboard::set_text(managed::String* text)
{
    RADIR_INTERNAL_CALL(void (*)(TouchScreenKeyboard*, managed::String*),
        "RadirEngine.TouchScreenKeyboard::set_text(System.String)")(this, text);
}

void TouchScreenKeyboard::set_hideInput(bool hide)
{
    // Static, so it takes no instance and the setting belongs to no single keyboard object.
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)")(hide);
}

bool TouchScreenKeyboard::get_active()
{
    return RADIR_INTERNAL_CALL(bool (*)(TouchScreenKeyboard*), "RadirEngine.TouchScreenKeyboard::get_active()")(this);
}

void TouchScreenKeyboard::set_active(bool active)
{
    RADIR_INTERNAL_CALL(void (*)(TouchScreenKeyboard*, bool),
        "RadirEngine.TouchScreenKeyboard::set_active(System.Boolean)")(this, active);
}

bool TouchScreenKeyboard::get_done()
{
    return RADIR_INTERNAL_CALL(bool (*)(TouchScreenKeyboard*), "RadirEngine.TouchScreenKeyboard::get_done()")(this);
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    return RADIR_INTERNAL_CALL(bool (*)(TouchScreenKeyboard*), "RadirEngine.TouchScreenKeyboard::get_wasCanceled()")(
        this);
}

void TouchScreenKeyboard::Destroy()
{
    // Private to scripts, so they cannot call it by name; Finalize is what calls it here.
    RADIR_INTERNAL_CALL(void (*)(TouchScreenKeyboard*), "RadirEngine.TouchScreenKeyboard::Destroy()")(this);
}

void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(
    TouchScreenKeyboard_InternalConstructorHelperArguments* arguments, managed::String* text,
    managed::String* textPlaceholder)
{
    // The ampersand in the signature stands for the pointer to the argument struct. The adjacent
    // literals join into one string, so a space added at a break would change the name that is
    // looked up.
    RADIR_INTERNAL_CALL(void (*)(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments*,
                            managed::String*, managed::String*),
        "RadirEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(RadirEngine."
        "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)")(
        this, arguments, text, textPlaceholder);
}

RADIR_MANAGED_ENUM(TouchScreenKeyboardType, "RadirEngine", "TouchScreenKeyboardType")

RADIR_MANAGED_STRUCT(TouchScreenKeyboard_InternalConstructorHelperArguments, "RadirEngine",
    "TouchScreenKeyboard_InternalConstructorHelperArguments")
{
    // Names and types registered here describe the struct to the runtime, so they have to follow
    // its declaration.
    RADIR_FIELD(keyboardType);
    RADIR_FIELD(autocorrection);
    RADIR_FIELD(multiline);
    RADIR_FIELD(secure);
    RADIR_FIELD(alert);
}

RADIR_MANAGED_CLASS(TouchScreenKeyboard, managed::Object, "RadirEngine", "TouchScreenKeyboard")
{
    builder.Sealed();
    RADIR_FIELD(keyboardWrapper).Private();
    RADIR_CONSTRUCTOR(Construct);
    // Replaces the base object's finalizer and stays visible only to derived types.
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(Open);
    // All six variants share the managed name Open and are told apart by parameter count: 7, 1, 2,
    // 6, 5 and 4. The distinct C++ names avoid the casts that overloads would need here.
    RADIR_METHOD_AS("Open", &TouchScreenKeyboard::OpenText);
    RADIR_METHOD_AS("Open", &TouchScreenKeyboard::OpenWithType);
    RADIR_METHOD_AS("Open", &TouchScreenKeyboard::OpenWithOptions);
    RADIR_METHOD_AS("Open", &TouchScreenKeyboard::OpenSecure);
    RADIR_METHOD_AS("Open", &TouchScreenKeyboard::OpenMultiline);
    // Registered under a getter name, unlike the C++ method, so renaming IsSupported does not
    // change what scripts call.
    RADIR_METHOD_AS("get_isSupported", &TouchScreenKeyboard::IsSupported);
    RADIR_METHOD(get_text);
    RADIR_METHOD(set_text);
    RADIR_METHOD(set_hideInput);
    RADIR_METHOD(get_active);
    RADIR_METHOD(set_active);
    RADIR_METHOD(get_done);
    RADIR_METHOD(get_wasCanceled);
    RADIR_METHOD(Destroy).Private();
}
} // namespace RadirEngine
