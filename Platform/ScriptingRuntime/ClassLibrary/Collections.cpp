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

RADIR_MANAGED_INTERFACE(IList, "System.Collections", "IList") { }
RADIR_MANAGED_INTERFACE(IDictionary, "System.Collections", "IDictionary") { }

RADIR_MANAGED_CLASS(ArrayList, Object, "System.Collections", "ArrayList")
{
    builder.AddInterface<IList>().Serializable();
}

RADIR_MANAGED_CLASS(Hashtable, Object, "System.Collections", "Hashtable")
{
    builder.AddInterface<IDictionary>().Serializable();
}

RADIR_MANAGED_STRUCT(DateTime, "System", "DateTime")
{
    RADIR_FIELD(dateData).Private();
}

RADIR_MANAGED_CLASS(Delegate, Object, "System", "Delegate")
{
    builder.Abstract().Serializable();
}

RADIR_MANAGED_CLASS(MulticastDelegate, Delegate, "System", "MulticastDelegate")
{
    builder.Abstract().Serializable();
}

} // namespace managed
