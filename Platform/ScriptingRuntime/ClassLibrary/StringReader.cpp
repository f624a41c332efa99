/*
 * Walks a managed string by index: Construct sets the source and puts the index at 0, and each
 * ReadLine moves it past one line and its terminator. Lines come back as new strings, and the
 * source is never changed.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/StringReader.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace managed
{
StringReader* StringReader::New(String* text)
{
    auto* reader = static_cast<StringReader*>(NewObject(ClassOf<StringReader>()));
    if (reader == nullptr)
        RaiseOutOfMemory();
    reader->Construct(text);
    return reader;
}

void StringReader::Construct(String* text)
{
    if (text == nullptr)
        RaiseArgumentNull("s");
    source = text;
    position = 0;
}

String* StringReader::ReadLine()
{
    // A reader whose source was never set counts as finished. "a\n" gives "a", then null, because
    // the index already equals the length: a terminator at the very end adds no empty line.
    if (source == nullptr || position >= source->GetLength())
        return nullptr;
    const std::u16string_view text = source->View();
    size_t end = static_cast<size_t>(position);
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    String* line = String::New(text.substr(static_cast<size_t>(position), end - static_cast<size_t>(position)));
    if (line == nullptr)
        RaiseOutOfMemory();
    // In "a\r\nb" this moves end from 1 to 2, so the index becomes 3. Without it the LF would come
    // back as an empty line.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
        ++end;
    position = static_cast<int32_t>(end < text.size() ? end + 1 : end);
    return line;
}

RADIR_MANAGED_CLASS(StringReader, Object, "System.IO", "StringReader")
{
    builder.Serializable();
    builder.AddField("source", &StringReader::source).Private();
    builder.AddField("nextChar", &StringReader::position).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(ReadLine);
}
} // namespace managed
