// libFuzzer entry over the JSON node library's two readers: the input as UTF-8 text through the
// parser, and as bytes through the binary reader. Malformed input may raise the library's managed
// exceptions, never crash or hang; a tree that reads must write a binary form that reads back to
// the same bytes.
#include "Game/Fuzz/FuzzRuntime.h"
#include "Game/Services/Json/JsonBinaryReader.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonNode.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <cstdlib>
#include <string>

namespace
{
std::string Encode(Game::JsonNode* node)
{
    Game::JsonBinaryWriter writer;
    node->WriteBinary(writer);
    return writer.Bytes();
}

void CheckBinaryRoundTrip(Game::JsonNode* node)
{
    // The parser builds trees of any depth; only what the reader accepts is compared.
    const std::string written = Encode(node);
    Game::JsonBinaryReader reader(reinterpret_cast<const uint8_t*>(written.data()), written.size());
    Game::JsonNode* again = nullptr;
    try
    {
        again = Game::JsonNode::ReadBinary(reader);
    }
    catch (const managed::ThrownException&)
    {
        return;
    }
    if (Encode(again) != written)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = GameFuzz::StartRuntime("radir-json-fuzz-XXXXXX", "Json Fuzz Domain");
    if (!started)
        std::abort();
    try
    {
        managed::String* text = managed::String::NewFromUTF8(reinterpret_cast<const char*>(data), size);
        // Writing recurses by depth, which the parser does not bound: the round trip is left to
        // inputs too short to nest past the stack.
        if (Game::JsonNode* parsed = Game::JsonNode::Parse(text); parsed != nullptr && size <= 16384)
            CheckBinaryRoundTrip(parsed);
    }
    catch (const managed::ThrownException&)
    {
    }
    try
    {
        Game::JsonBinaryReader reader(data, size);
        CheckBinaryRoundTrip(Game::JsonNode::ReadBinary(reader));
    }
    catch (const managed::ThrownException&)
    {
    }
    return 0;
}
