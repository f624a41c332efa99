/*
 * Registers the interfaces and the DictionaryEntry struct that managed collections are described
 * with. The C++ bodies of the interface methods exist so that their addresses can be registered,
 * and reaching one directly raises a missing-method error.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace managed
{
// Interface methods are abstract: calls dispatch to the implementing class.
bool IEnumerator::MoveNext()
{
    RaiseMissingMethod("MoveNext");
}
Object* IEnumerator::get_Current()
{
    RaiseMissingMethod("get_Current");
}
void IEnumerator::Reset()
{
    RaiseMissingMethod("Reset");
}
void IDisposable::Dispose()
{
    RaiseMissingMethod("Dispose");
}
Object* IDictionaryEnumerator::get_Key()
{
    RaiseMissingMethod("get_Key");
}
Object* IDictionaryEnumerator::get_Value()
{
    RaiseMissingMethod("get_Value");
}
DictionaryEntry IDictionaryEnumerator::get_Entry()
{
    RaiseMissingMethod("get_Entry");
}

RADIR_MANAGED_INTERFACE(IEnumerator, "System.Collections", "IEnumerator")
{
    RADIR_METHOD(MoveNext).Abstract();
    RADIR_METHOD(get_Current).Abstract();
    RADIR_METHOD(Reset).Abstract();
}

RADIR_MANAGED_INTERFACE(IDisposable, "System", "IDisposable")
{
    RADIR_METHOD(Dispose).Abstract();
}

// These two register no methods; a class can still list them with AddInterface, as ArrayList does
// with IList.
RADIR_MANAGED_INTERFACE(IList, "System.Collections", "IList") { }
RADIR_MANAGED_INTERFACE(IDictionary, "System.Collections", "IDictionary") { }

RADIR_MANAGED_STRUCT(DictionaryEntry, "System.Collections", "DictionaryEntry")
{
    builder.AddField("_key", &DictionaryEntry::key).Private();
    builder.AddField("_value", &DictionaryEntry::value).Private();
}

RADIR_MANAGED_INTERFACE(IDictionaryEnumerator, "System.Collections", "IDictionaryEnumerator")
{
    // The C++ struct derives from Object alone, so this line is what makes the managed type an
    // IEnumerator too.
    builder.AddInterface<IEnumerator>();
    RADIR_METHOD(get_Key).Abstract();
    RADIR_METHOD(get_Value).Abstract();
    RADIR_METHOD(get_Entry).Abstract();
}

} // namespace managed
