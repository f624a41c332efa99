// The node library's text reading and escaping, and the separators its containers print.
#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonNode.h"
#include "Game/Services/Json/JsonNumberText.h"
#include "Game/Services/Json/JsonObject.h"
#include "Game/Services/Json/JsonTextBuffer.h"
#include "Game/Services/Json/JsonValue.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/GCHandle.h"

#include <string>
#include <vector>

namespace Game
{
namespace
{
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The four hexadecimal digits of a backslash-u escape at `position`.
char16_t CodeUnitAt(std::u16string_view text, size_t position)
{
    if (position + 4 > text.size())
        managed::RaiseArgumentOutOfRange("length");
    int unit = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        const int digit = HexDigit(text[position + i]);
        if (digit < 0)
            managed::Raise(managed::ClassOf<managed::FormatException>(), "Could not find any recognizable digits.");
        unit = unit * 16 + digit;
    }
    return static_cast<char16_t>(unit);
}

// The open containers. The stack lives in a managed list so the collector sees the nodes while
// the parse allocates.
class OpenContainers
{
public:
    OpenContainers()
        : m_Stack(managed::List<JsonNode*>::New())
        , m_Handle(managed::GCHandle::NewPinned(m_Stack))
    {
    }
    ~OpenContainers() { managed::GCHandle::Free(m_Handle); }
    OpenContainers(const OpenContainers&) = delete;
    OpenContainers& operator=(const OpenContainers&) = delete;

    bool Empty() const { return m_Stack->get_Count() == 0; }
    JsonNode* Top() const { return m_Stack->get_Item(m_Stack->get_Count() - 1); }
    void Push(JsonNode* node) { m_Stack->Add(node); }
    void Pop() { m_Stack->RemoveAt(m_Stack->get_Count() - 1); }
    // Where tokens go; after the outermost container closes it stays the current one.
    JsonNode* current = nullptr;

private:
    managed::List<JsonNode*>* m_Stack;
    uint32_t m_Handle;
};

// The texts of recent keys. A document is mostly records of one shape, so each key text is made
// once and shared by the objects that use it, not made again in every object: the tree is smaller
// and is printed from fewer lines. Texts never change, so sharing one is not seen. The slots live
// in a managed array so the collector sees the texts while the parse allocates.
class SharedKeyTexts
{
public:
    SharedKeyTexts()
        : m_Slots(managed::ArrayOf<managed::String*>::New(kSlots))
        , m_Handle(managed::GCHandle::NewPinned(m_Slots))
    {
    }
    ~SharedKeyTexts() { managed::GCHandle::Free(m_Handle); }
    SharedKeyTexts(const SharedKeyTexts&) = delete;
    SharedKeyTexts& operator=(const SharedKeyTexts&) = delete;

    managed::String* Get(std::u16string_view text)
    {
        uint32_t hash = 2166136261u;
        for (const char16_t unit : text)
            hash = (hash ^ unit) * 16777619u;
        managed::String*& slot = m_Slots->Data()[hash & (kSlots - 1)];
        if (slot == nullptr || slot->View() != text)
            slot = managed::String::New(text);
        return slot;
    }

private:
    static constexpr int64_t kSlots = 64;
    managed::ArrayOf<managed::String*>* m_Slots;
    uint32_t m_Handle;
};

// A finished token goes into the current container: appended to an array, added under a
// non-empty key to an object.
void AddToken(JsonNode* current, std::u16string_view key, const std::u16string& token, SharedKeyTexts& keys)
{
    if (current == nullptr)
        return;
    JsonValue* value = JsonValue::New(managed::String::New(token));
    if (current->klass == managed::ClassOf<JsonArray>())
        current->JsonNode::Add(managed::String::Empty(), value);
    else if (!key.empty())
        current->JsonNode::Add(keys.Get(key), value);
}
} // namespace

JsonNode* JsonNode::Parse(managed::String* text)
{
    if (text == nullptr)
        managed::RaiseNullReference();
    return Parse(text->View());
}

JsonNode* JsonNode::Parse(std::u16string_view text)
{
    OpenContainers open;
    SharedKeyTexts keys;
    std::u16string token;
    std::u16string key;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (quoted && c != u'"' && c != u'\\' && c != u'\r' && c != u'\n')
        {
            token += c;
            continue;
        }
        switch (c)
        {
        case u'{':
        case u'[':
        {
            JsonNode* made = c == u'{' ? static_cast<JsonNode*>(JsonObject::New()) : JsonArray::New();
            open.Push(made);
            if (open.current != nullptr)
            {
                const std::u16string_view name = JsonNumberText::Trim(key);
                if (open.current->klass == managed::ClassOf<JsonArray>())
                    open.current->JsonNode::Add(managed::String::Empty(), made);
                else if (!name.empty())
                    open.current->JsonNode::Add(keys.Get(name), made);
            }
            key.clear();
            token.clear();
            open.current = made;
            break;
        }
        case u'}':
        case u']':
            if (open.Empty())
                RaiseJsonError(kTooManyClosing);
            open.Pop();
            if (!token.empty())
                AddToken(open.current, JsonNumberText::Trim(key), token, keys);
            key.clear();
            token.clear();
            if (!open.Empty())
                open.current = open.Top();
            break;
        case u':':
            key = token;
            token.clear();
            break;
        case u',':
            if (!token.empty())
                AddToken(open.current, key, token, keys);
            key.clear();
            token.clear();
            break;
        case u'"':
            quoted = !quoted;
            break;
        case u'\r':
        case u'\n':
            break;
        case u' ':
        case u'\t':
            break; // inside quotes these were taken above
        case u'\\':
            ++i;
            if (quoted)
            {
                if (i >= text.size())
                    managed::RaiseIndexOutOfRange();
                switch (const char16_t escaped = text[i])
                {
                case u't':
                    token += u'\t';
                    break;
                case u'r':
                    token += u'\r';
                    break;
                case u'n':
                    token += u'\n';
                    break;
                case u'b':
                    token += u'\b';
                    break;
                case u'f':
                    token += u'\f';
                    break;
                case u'u':
                    token += CodeUnitAt(text, i + 1);
                    i += 4;
                    break;
                default:
                    token += escaped;
                    break;
                }
            }
            break;
        default:
            token += c;
            break;
        }
    }
    if (quoted)
        RaiseJsonError(kMismatchedQuotes);
    return open.current;
}

namespace
{
// The escape of a character that needs one, else null.
const char16_t* EscapeOf(char16_t c)
{
    switch (c)
    {
    case u'"':
        return u"\\\"";
    case u'\\':
        return u"\\\\";
    case u'\b':
        return u"\\b";
    case u'\t':
        return u"\\t";
    case u'\n':
        return u"\\n";
    case u'\f':
        return u"\\f";
    case u'\r':
        return u"\\r";
    default:
        return nullptr;
    }
}
} // namespace

// Runs without escapes are appended whole: most text has none.
void JsonNode::EscapeInto(std::u16string_view text, JsonTextBuffer& out)
{
    const char16_t* data = text.data();
    const size_t size = text.size();
    size_t runStart = 0;
    for (size_t i = 0; i < size; ++i)
    {
        // One test passes everything above the backslash, most of the text.
        const char16_t c = data[i];
        if (c > u'\\' || (c >= u' ' && c != u'"' && c != u'\\'))
            continue;
        if (const char16_t* escape = EscapeOf(c))
        {
            out.Append(data + runStart, i - runStart);
            out.Append(escape);
            runStart = i + 1;
        }
    }
    out.Append(data + runStart, size - runStart);
}

void JsonNode::BeginChild(JsonTextBuffer& out, bool& first, const std::u16string* inner)
{
    if (!first)
        out.Append(u',');
    first = false;
    if (inner != nullptr)
    {
        out.Append(u'\n');
        out.Append(*inner);
    }
}

managed::String* JsonNode::EscapeText(managed::String* text)
{
    if (text == nullptr)
        managed::RaiseNullReference();
    JsonTextBuffer out;
    EscapeInto(text->View(), out);
    return out.ToManagedString();
}
} // namespace Game
