#include "ScriptApi/Core/RadirException.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
void RadirException::Construct()
{
    message = managed::String::NewFromUTF8(kDefaultMessage);
}

void RadirException::ConstructWithMessage(managed::String* text)
{
    message = text;
}

void RadirException::ConstructWithInner(managed::String* text, managed::Exception* inner)
{
    message = text;
    innerException = inner;
}

RADIR_MANAGED_CLASS(RadirException, managed::Exception, "RadirEngine", "RadirException")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithMessage);
    RADIR_CONSTRUCTOR(ConstructWithInner);
}
} // namespace RadirEngine
