#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/NrbfFormat.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace managed
{
class Class;
struct Object;

// System.Runtime.Serialization.SerializationException.
struct SerializationException : SystemException
{
};
RADIR_MANAGED_TYPE(SerializationException);

// The class library's binary serializer of object graphs, in the published binary object-stream
// format (MS-NRBF): one class record per type with its member names and types, then each object's
// member values; arrays, strings and objects are written once and referenced by id after.
//
// What it stores: instance fields (of the class and its bases) not marked not-serialized, of the
// primitive numeric and boolean types, strings, one-dimensional arrays and references to
// serializable classes; a Dictionary<K, V> as its keys and values.
namespace BinaryFormatter
{
// The stream of the graph under `root`. Raises SerializationException for an object whose class is
// not marked serializable or a member of a type the format has no form for here.
std::vector<uint8_t> Serialize(Object* root);

// Decodes one graph whose root is a `rootType`. Only `rootType` and the classes its serializable
// fields declare (transitively) are made; no type is looked up by the names the stream carries.
// Every record's member names and types must be exactly those of the class. Null, with the reason
// in `error`, for a stream that breaks the grammar or the limits, names another class, or ends
// early; never raises for the bytes.
Object* Deserialize(const uint8_t* data, size_t size, Class* rootType, std::string* error = nullptr,
    const nrbf::ReadLimits& limits = {});
} // namespace BinaryFormatter
} // namespace managed
