/*
 * Holds the stored argument of a persistent call and keeps its type name free of version-dependent
 * parts. The serializer callbacks tidy the name both before saving and after loading, so names
 * stored in full are shortened as well.
 */
#include "ScriptApi/Events/PersistentCallArguments.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

#include <string_view>

namespace RadirEngine::Events
{
// No constructor runs: the zeroed object already means null references, zero numbers and false.
PersistentCallArguments* PersistentCallArguments::New()
{
    return AllocateObject<PersistentCallArguments>();
}

void PersistentCallArguments::TidyAssemblyTypeName()
{
    if (m_ObjectArgumentAssemblyTypeName == nullptr || m_ObjectArgumentAssemblyTypeName->GetLength() == 0)
        return;
    const std::u16string_view name = m_ObjectArgumentAssemblyTypeName->View();
    size_t cut = std::u16string_view::npos;
    for (std::u16string_view marker : {u", Version=", u", Culture=", u", PublicKeyToken="})
        cut = std::min(cut, name.find(marker));
    // A name without markers keeps its string object, so tidying again allocates nothing.
    if (cut != std::u16string_view::npos)
        m_ObjectArgumentAssemblyTypeName = managed::String::New(name.substr(0, cut));
}

RADIR_MANAGED_CLASS(PersistentCallArguments, managed::Object, "RadirEngine.Events", "PersistentCallArguments")
{
    builder.Serializable();
    builder.AddInterface<ISerializationCallbackReceiver>();
    RADIR_FIELD(m_ObjectArgument).Private().Attribute<SerializeField>().FormerlySerializedAs("objectArgument");
    RADIR_FIELD(m_ObjectArgumentAssemblyTypeName)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("objectArgumentAssemblyTypeName");
    RADIR_FIELD(m_IntArgument).Private().Attribute<SerializeField>().FormerlySerializedAs("intArgument");
    RADIR_FIELD(m_FloatArgument).Private().Attribute<SerializeField>().FormerlySerializedAs("floatArgument");
    RADIR_FIELD(m_StringArgument).Private().Attribute<SerializeField>().FormerlySerializedAs("stringArgument");
    RADIR_FIELD(m_BoolArgument).Private().Attribute<SerializeField>();
    RADIR_METHOD(OnBeforeSerialize);
    RADIR_METHOD(OnAfterDeserialize);
    RADIR_METHOD(TidyAssemblyTypeName).Private();
}
} // namespace RadirEngine::Events
