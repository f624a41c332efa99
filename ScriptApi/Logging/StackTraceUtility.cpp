/*
 * Turns call stacks and exceptions into log text. Frames come from the running thread's invoke
 * list, one per line; an exception's inner chain is unwound and joined with that list; raw traces
 * are split, thinned out and rewritten to the same location style. The project folder is shared
 * state that shortens paths in formatted and raw traces alike. Uncaught exceptions are logged as
 * errors through `ScriptLog` before the engine's own handler is called.
 */
#include "ScriptApi/Logging/StackTraceUtility.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace RadirEngine
{
namespace
{
// The texts of a formatted frame.
constexpr const char* kTraceNamespaceSeparator = ".";
constexpr const char* kTraceMethodSeparator = ":";
constexpr const char* kTraceParameterSeparator = ",";
constexpr const char* kTraceOpen = "(";
constexpr const char* kTraceClose = ")";
constexpr const char* kTraceLocation = " (at ";
constexpr const char* kTraceLineEnd = "\n";

// Frames of the logging plumbing itself, which name no script location.
constexpr std::pair<const char*, const char*> kTraceFramesWithoutLocation[] = {
    {"ScriptLog", "RadirEngine"},
    {"ScriptLogger", "RadirEngine"},
    {"DebugLogHandler", "RadirEngine"},
    {"StackTraceUtility", "RadirEngine"},
};

// Raw lines of the class library's own code, as they read once trimmed.
constexpr const char* kTraceSystemPrefixes[] = {
    "at System.Collections.Generic.",
    "at System.Reflection.",
    "at System.Runtime.",
    "at System.Threading.",
    "at System.Linq.",
    "at Mono.",
};

// Raw-line rules of PostprocessStacktrace.
constexpr const char* kTraceSkippedPrefix = "(wrapper "; // runtime thunks
constexpr const char* kTraceEndPrefix = "RadirEngine.SetupCoroutine"; // the engine's invoke plumbing
constexpr const char* kTraceILOffsetCut = " [0x"; // cut a system line before it
constexpr const char* kTraceSkippedTexts[] = {"RadirEngine.ScriptLog:", "RadirEngine.ScriptLogger:",
    "RadirEngine.DebugLogHandler:"};
constexpr const char* kTraceBracketOpen = "[";
constexpr const char* kTraceBracketClose = "]";
constexpr const char* kTraceAtPrefix = "at ";
constexpr const char* kTraceAddressMarker = " [0x"; // an IL offset, up to its bracket
constexpr const char* kTraceRemovedText = "(at <unknown>)";
constexpr const char* kTraceFileMarker = " in: "; // five characters, before "path:line"

constexpr const char* kExceptionRethrowPrefix = "Rethrow as ";
constexpr const char* kUnhandledTitle = "Unhandled Exception: ";
constexpr const char* kUnhandledInnerTitle = "Inner Exception: ";

bool TraceStartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A line of only white space comes back empty. The casts are needed because `isspace` is undefined
// for negative values, which UTF-8 bytes can be in a signed `char`.
std::string TrimTraceLine(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

void RemoveAll(std::string& text, std::string_view part)
{
    // An empty part is found at every position and would never let the loop end.
    if (part.empty())
        return;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

std::string ProjectFolder()
{
    return StackTraceUtility::s_ProjectFolder != nullptr ? StackTraceUtility::s_ProjectFolder->ToUTF8() : std::string();
}

std::string ManagedText(managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}
} // namespace

void StackTraceUtility::StaticConstruct()
{
    s_ProjectFolder = managed::String::NewFromUTF8("");
}

void StackTraceUtility::SetProjectFolder(managed::String* folder)
{
    s_ProjectFolder = folder;
}

std::string StackTraceUtility::FormatFrame(const managed::Method* method, const char* file, int line)
{
    if (method == nullptr || method->GetClass() == nullptr)
        return {};
    const managed::Class* klass = method->GetClass();
    std::string text;
    if (klass->GetNamespace()[0] != '\0')
        text += std::string(klass->GetNamespace()) + kTraceNamespaceSeparator;
    text += std::string(klass->GetName()) + kTraceMethodSeparator + method->GetName() + kTraceOpen;
    for (int i = 0; i < method->GetParameterCount(); ++i)
    {
        if (i > 0)
            text += kTraceParameterSeparator;
        const managed::Type* type = method->GetParameterType(i);
        text += type != nullptr && type->GetClass() != nullptr ? type->GetClass()->GetName() : "";
    }
    text += kTraceClose;
    // Name and namespace must both match, so a script class that merely shares a name keeps its
    // location.
    const bool plumbing = std::any_of(std::begin(kTraceFramesWithoutLocation), std::end(kTraceFramesWithoutLocation),
        [klass](const auto& pair)
        { return std::strcmp(klass->GetName(), pair.first) == 0 && std::strcmp(klass->GetNamespace(), pair.second) == 0; });
    if (file != nullptr && file[0] != '\0' && !plumbing)
    {
        std::string path = file;
        const std::string folder = ProjectFolder();
        // Cut only at the start of the path, while `PostprocessText` removes the folder anywhere
        // in a line.
        if (!folder.empty() && TraceStartsWith(path, folder))
            path = path.substr(folder.size());
        text += kTraceLocation + path + kTraceMethodSeparator + std::to_string(line) + kTraceClose;
    }
    return text + kTraceLineEnd;
}

// `skip` drops that many frames from the innermost outwards, counting even those that format to
// nothing. Without a thread record the text is empty.
std::string StackTraceUtility::FormatFrames(int skip)
{
    std::string text;
    text.reserve(255);
    const managed::ThreadRecord* thread = managed::ThreadRecord::Current();
    int index = 0;
    // The runtime keeps no file positions for compiled script code: no frame has a location.
    for (const managed::InvokeFrame* frame = thread != nullptr ? thread->GetTopFrame() : nullptr; frame != nullptr;
         frame = frame->parent, ++index)
    {
        if (index >= skip)
            text += FormatFrame(frame->method, nullptr, 0);
    }
    return text;
}

managed::String* StackTraceUtility::ExtractStackTrace()
{
    // This method's own frame is the first.
    return managed::String::NewFromUTF8(FormatFrames(1));
}

// Takes the message from the innermost exception and the trace from the whole chain. For A
// wrapping B, the message is B's description, and the trace holds B's frames, "Rethrow as" with
// A's description, A's frames, then the current stack. Both outputs are written at the very end,
// so a raise from the checks leaves them unchanged.
void StackTraceUtility::ExtractStringFromExceptionInternal(
    managed::Object* exceptionObject, managed::String*& message, managed::String*& stackTrace)
{
    if (exceptionObject == nullptr)
        managed::RaiseArgument("ExtractStringFromExceptionInternal called with null exception");
    if (!exceptionObject->klass->IsSubclassOf(managed::ClassOf<managed::Exception>(), false))
        managed::RaiseArgument("ExtractStringFromExceptionInternal called with an exceptoin that was not of type "
                               "System.Exception");
    auto* exception = static_cast<managed::Exception*>(exceptionObject);
    std::string builder;
    builder.reserve(exception->stackTrace != nullptr ? size_t(exception->stackTrace->GetLength()) * 2 : 512);
    std::string messageText;
    std::string trace;
    for (managed::Exception* current = exception; current != nullptr; current = current->innerException)
    {
        const std::string own = ManagedText(current->stackTrace);
        // Each inner trace goes in front, because the loop runs from the outermost exception
        // inwards while the text starts at the origin.
        trace = trace.empty() ? own : own + kTraceLineEnd + trace;
        std::string description = current->klass->GetName();
        const std::string text = ManagedText(current->message);
        // A message of only white space is left out, so the class name stands alone.
        if (!TrimTraceLine(text).empty())
            description += kExceptionSeparator + text;
        messageText = description;
        if (current->innerException != nullptr)
            trace = kExceptionRethrowPrefix + description + kTraceLineEnd + trace;
    }
    builder += trace + kTraceLineEnd + FormatFrames(1);
    message = managed::String::NewFromUTF8(messageText);
    stackTrace = managed::String::NewFromUTF8(builder);
}

bool StackTraceUtility::HasSystemPrefix(managed::Object* line)
{
    // The parameter is a plain object, so its class is checked before the cast below. Null passes
    // the check and yields false, since its empty text matches no prefix.
    if (line != nullptr && line->klass != managed::ClassOf<managed::String>())
        managed::RaiseInvalidCast("Specified cast is not valid.");
    const std::string text = ManagedText(static_cast<managed::String*>(line));
    return std::any_of(std::begin(kTraceSystemPrefixes), std::end(kTraceSystemPrefixes),
        [&text](const char* prefix) { return TraceStartsWith(text, prefix); });
}

// Rewrites a raw trace line by line. Blank lines, wrapper thunks and logging frames always go;
// with `strip`, runs of system lines shrink, bracketed lines go and the trace ends at the
// coroutine setup. The tests come before the rewriting, because their prefixes describe the lines
// as they arrive.
std::string StackTraceUtility::PostprocessText(const std::string& raw, bool strip)
{
    std::vector<std::string> lines;
    for (size_t start = 0;;)
    {
        const size_t end = raw.find('\n', start);
        // At the last line `end` is `npos`, which as a length means the rest of the text. Trimming
        // also drops the carriage return of a Windows line ending.
        lines.push_back(TrimTraceLine(std::string_view(raw).substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const auto isSystem = [](const std::string& text)
    {
        return std::any_of(std::begin(kTraceSystemPrefixes), std::end(kTraceSystemPrefixes),
            [&text](const char* prefix) { return TraceStartsWith(text, prefix); });
    };
    const std::string folder = ProjectFolder();
    std::string result;
    result.reserve(raw.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string line = lines[i];
        if (line.empty() || TraceStartsWith(line, kTraceSkippedPrefix))
            continue;
        if (strip && TraceStartsWith(line, kTraceEndPrefix))
            break;
        // Of a run of system lines only the last stays: with three in a row, the first two see a
        // system line after them and are skipped. The final line of the trace has no successor and
        // is not shortened here.
        if (strip && i + 1 < lines.size() && isSystem(line))
        {
            if (isSystem(lines[i + 1]))
                continue;
            // Cuts to the end of the line, so anything after the offset goes too.
            const size_t cut = line.find(kTraceILOffsetCut);
            if (cut != std::string::npos)
                line.erase(cut);
        }
        const bool skipped = std::any_of(std::begin(kTraceSkippedTexts), std::end(kTraceSkippedTexts),
            [&line](const char* text) { return line.find(text) != std::string::npos; });
        // Logging frames go whether or not `strip` is set. The size test guards the `size() - 1`
        // that follows.
        if (skipped
            || (strip && TraceStartsWith(line, kTraceBracketOpen) && line.size() >= std::strlen(kTraceBracketClose)
                && line.compare(line.size() - 1, 1, kTraceBracketClose) == 0))
            continue;
        // 3 is the length of the prefix, which has to stay on until now because the system
        // prefixes begin with it.
        if (TraceStartsWith(line, kTraceAtPrefix))
            line.erase(0, 3);
        // Unlike the cut above, this keeps what follows the bracket: "Run () [0x1a] in: A.cs:7"
        // becomes "Run () in: A.cs:7". An offset with no closing bracket is left alone.
        const size_t address = line.find(kTraceAddressMarker);
        if (address != std::string::npos)
        {
            const size_t close = line.find(kTraceBracketClose, address);
            if (close != std::string::npos)
                line.erase(address, close - address + 1);
        }
        RemoveAll(line, kTraceRemovedText);
        // Runs before the slashes are unified, so the folder is matched against the separators of
        // the raw trace.
        RemoveAll(line, folder);
        std::replace(line.begin(), line.end(), '\\', '/');
        // The last marker is taken, so an earlier one stays as text. "Run () in: A.cs:7" becomes
        // "Run () (at A.cs:7)", the form `FormatFrame` writes.
        const size_t location = line.rfind(kTraceFileMarker);
        if (location != std::string::npos)
        {
            line.erase(location, 5);
            line.insert(location, kTraceLocation);
            line += kTraceClose;
        }
        result += line + kTraceLineEnd;
    }
    return result;
}

managed::String* StackTraceUtility::PostprocessStacktrace(managed::String* raw, bool stripEngineInternalInformation)
{
    if (raw == nullptr)
        return managed::String::NewFromUTF8("");
    return managed::String::NewFromUTF8(PostprocessText(raw->ToUTF8(), stripEngineInternalInformation));
}

RADIR_MANAGED_CLASS(StackTraceUtility, managed::Object, "RadirEngine", "StackTraceUtility")
{
    builder.Sealed();
    RADIR_STATIC_FIELD(s_ProjectFolder).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(SetProjectFolder);
    RADIR_METHOD(ExtractStackTrace);
    RADIR_METHOD(ExtractStringFromExceptionInternal);
    RADIR_METHOD(PostprocessStacktrace);
    RADIR_METHOD(HasSystemPrefix).Private();
}

void UnhandledExceptionHandler::RegisterUECatcher()
{
    // Looks the handler up by name and its two parameters, so both must stay as registered below.
    managed::Runtime::AddUnhandledExceptionHandler(
        managed::ClassOf<UnhandledExceptionHandler>()->FindMethod("OnUnhandledException", 2, 0));
}

void UnhandledExceptionHandler::OnUnhandledException(managed::Object*, managed::Exception* exception)
{
    // The chain is logged first, so that it reaches the logger before the engine's handler runs.
    // That handler is called even without an exception.
    if (exception != nullptr)
        LogExceptionChain(kUnhandledTitle, exception);
    NativeUnhandledExceptionHandler();
}

// Writes one error entry per exception, outermost first, with `title` on the first and the inner
// title on the others. The entries pass through the default logger, so its enabled state and
// filter apply, and they carry this file's location, not the throwing script's.
void UnhandledExceptionHandler::LogExceptionChain(const char* title, managed::Exception* exception)
{
    for (const char* heading = title; exception != nullptr;
         exception = exception->innerException, heading = kUnhandledInnerTitle)
    {
        std::string text = heading;
        text += exception->klass->GetFullName();
        const std::string message = ManagedText(exception->message);
        if (!message.empty())
            text += kExceptionSeparator + message;
        ScriptLog::Error(managed::String::NewFromUTF8(text));
    }
}

void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()")();
}

RADIR_MANAGED_CLASS(UnhandledExceptionHandler, managed::Object, "RadirEngine", "UnhandledExceptionHandler")
{
    builder.Sealed();
    RADIR_METHOD(RegisterUECatcher);
    RADIR_METHOD(OnUnhandledException).Private();
}
} // namespace RadirEngine
