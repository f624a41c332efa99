/*
 * Converts notification user info between platform values and managed objects, in both directions
 * and to any depth. UserInfoToManaged and NSObjectToManaged call each other to turn dictionaries
 * into Hashtables and arrays into ArrayLists; UserInfoFromManaged, ManagedToNSObject and
 * ManagedListToNSObject do the same the other way. Managed collections are read and filled only by
 * invoking their own methods, found by name, and these invocations go through CallUserInfoMethod,
 * which passes on any script exception. Values that convert to null are left out of the
 * surrounding container, while types without a counterpart raise and end the whole conversion.
 */
#include "Runtime/Platform/iOS/Services/Notifications/UserInfoConversion.h"

#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedCallArgs.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The one message for whatever cannot be converted, including a method that was not found.
constexpr const char* kInvalidKeyValueType = "Invalid key/value type.";

// Asked for on each use and not kept in a static, so the classes always come from the current
// scripting manager.
const CommonScriptingClasses& UserInfoClasses()
{
    return GetScriptingManager().GetCommonClasses();
}

// Calls the method on the object (on its value for a boxed value type) and raises what it
// raised.
ScriptingObjectPtr CallUserInfoMethod(ScriptingMethodPtr method, ScriptingObjectPtr target, const ManagedCallArgs& arguments)
{
    // Callers hand over the result of a method lookup unchecked and rely on this test.
    if (method == nullptr)
        RaiseRadirException("%s", kInvalidKeyValueType);
    // A method of a value type expects a pointer to the value itself, not to the box around it.
    // The unboxed pointer leads into the box, so an enumerator that is a struct, like that of
    // List<T>, keeps its position from one MoveNext to the next.
    void* self = target;
    if (target != nullptr && ScriptingClassIsValueType(ScriptingObjectGetClass(target)))
        self = ScriptingObjectUnbox(target);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvokeNoConvert(
        MakeScriptingMethodRef(method), static_cast<ScriptingObjectPtr>(self), arguments, &exception);
    // Checked before the result is used, since a method that threw has no meaningful return value.
    if (exception != nullptr)
        RaiseScriptingException(exception);
    return result;
}

ScriptingObjectPtr CallUserInfoMethod(ScriptingMethodPtr method, ScriptingObjectPtr target)
{
    return CallUserInfoMethod(method, target, ManagedCallArgs {});
}

// The method of that name on the object's class, or its interface form.
ScriptingMethodPtr FindUserInfoMethod(ScriptingObjectPtr object, const char* name, const char* interfaceName, int count)
{
    // The search starts at the object's actual class. A class that implements an interface member
    // explicitly has it under the interface's full name only, which is what the second lookup is
    // for; a null interfaceName leaves that lookup out.
    ScriptingClassPtr klass = ScriptingObjectGetClass(object);
    ScriptingMethodPtr method = ScriptingFindMethod(klass, name, count);
    if (method == nullptr && interfaceName != nullptr)
        method = ScriptingFindMethod(klass, interfaceName, count);
    return method;
}

// Allocation and construction are separate steps in the runtime, so the parameterless constructor
// is run here; without it a Hashtable or ArrayList would be used before its fields are set up.
ScriptingObjectPtr NewConstructed(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    if (object == nullptr)
        RaiseRadirException("%s", kInvalidKeyValueType);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectInit(object, &exception);
    if (exception != nullptr)
        RaiseScriptingException(exception);
    return object;
}

// The runtime receives only an address and copies as many bytes as klass says, so T must have
// exactly the size of that class. Callers therefore cast the argument to the matching type first.
template<class T> ScriptingObjectPtr BoxUserInfoValue(ScriptingClassPtr klass, T value)
{
    return ScriptingValueBox(klass, &value);
}

// Builds a DateTime from seconds counted from the reference date, which may be negative for
// earlier dates.
ScriptingObjectPtr NewManagedDate(double seconds)
{
    const CommonScriptingClasses& classes = UserInfoClasses();
    // One second is 10000000 ticks. For 1.5 seconds that is 15000000 ticks, and with the reference
    // date added 631139040015000000. Fractions below one tick are cut off.
    const int64_t ticks = int64_t(seconds * 10000000.0) + kReferenceDateTicks;
    ScriptingObjectPtr date = ScriptingObjectNew(classes.dateTime);
    if (date == nullptr)
        RaiseRadirException("%s", kInvalidKeyValueType);
    // DateTime has several constructors; the one with a single argument takes the ticks.
    ScriptingMethodPtr constructor
        = ScriptingFindMethodWithFlags(classes.dateTime, ".ctor", 1, kScriptingMethodInstanceOnly);
    ManagedCallArgs arguments;
    arguments.AddLong(ticks);
    // Runs on the boxed value in place: CallUserInfoMethod unboxes the target, so the constructor
    // writes into the object returned below.
    CallUserInfoMethod(constructor, date, arguments);
    return date;
}

// Keys must be strings in both directions, so null and any other type raise here instead of being
// converted to text.
std::string ManagedKeyText(ScriptingObjectPtr key)
{
    if (key == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(key), UserInfoClasses().string))
        RaiseRadirException("%s", kInvalidKeyValueType);
    return std::string(ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(key)).c_str());
}

// Enumerates a managed list through its enumerator, calling the visitor with each element.
template<class Visit> void EnumerateManagedList(ScriptingObjectPtr list, Visit&& visit)
{
    // The generic interface name serves lists that offer no public GetEnumerator.
    ScriptingObjectPtr enumerator = CallUserInfoMethod(
        FindUserInfoMethod(list, "GetEnumerator", "System.Collections.Generic.IEnumerable`1.GetEnumerator", 0), list);
    if (enumerator == nullptr)
        RaiseRadirException("%s", kInvalidKeyValueType);
    ScriptingMethodPtr moveNext = FindUserInfoMethod(enumerator, "MoveNext", nullptr, 0);
    ScriptingMethodPtr current = FindUserInfoMethod(enumerator, "get_Current", nullptr, 0);
    for (;;)
    {
        // MoveNext comes before the first get_Current, because a new enumerator stands in front of
        // the first element. An empty list thus ends here without a visit.
        ScriptingObjectPtr more = CallUserInfoMethod(moveNext, enumerator);
        if (more == nullptr || !*static_cast<bool*>(ScriptingObjectUnbox(more)))
            return;
        visit(CallUserInfoMethod(current, enumerator));
    }
}

// Turns a list into Data or into an Array, depending on its first element. A list of the boxed
// bytes 1, 2, 3 becomes Data of three bytes, while the Int32 values 1, 2, 3 become an Array of
// three numbers.
PlatformValue::Ref ManagedListToNSObject(ScriptingObjectPtr list)
{
    const CommonScriptingClasses& classes = UserInfoClasses();
    ScriptingObjectPtr countObject = CallUserInfoMethod(
        FindUserInfoMethod(list, "get_Count", "System.Collections.Generic.ICollection`1.get_Count", 0), list);
    const int32_t count = countObject != nullptr ? *static_cast<int32_t*>(ScriptingObjectUnbox(countObject)) : 0;
    bool bytes = false;
    // Asking an empty list for item 0 would throw, so it is not asked; an empty list counts as not
    // being bytes and becomes an empty Array.
    if (count > 0)
    {
        ManagedCallArgs index;
        index.AddInt(0);
        ScriptingObjectPtr first = CallUserInfoMethod(
            FindUserInfoMethod(list, "get_Item", "System.Collections.Generic.IList`1.get_Item", 1), list, index);
        bytes = first != nullptr && ScriptingObjectGetClass(first) == classes.byteClass;
    }
    if (bytes)
    {
        std::string data;
        EnumerateManagedList(list,
            [&](ScriptingObjectPtr element)
            {
                // Once the first element has settled on bytes, every other one must be a byte as
                // well: a byte followed by a string or null raises. The reverse mix raises too,
                // because ManagedToNSObject accepts no single byte.
                if (element == nullptr || ScriptingObjectGetClass(element) != classes.byteClass)
                    RaiseRadirException("%s", kInvalidKeyValueType);
                data.push_back(char(*static_cast<uint8_t*>(ScriptingObjectUnbox(element))));
            });
        return PlatformValue::Data(std::move(data));
    }
    std::vector<PlatformValue::Ref> elements;
    EnumerateManagedList(list,
        [&](ScriptingObjectPtr element)
        {
            // Null elements are dropped, so a list of "a", null, "b" gives two elements and the
            // later ones move up.
            if (PlatformValue::Ref converted = ManagedToNSObject(element))
                elements.push_back(std::move(converted));
        });
    return PlatformValue::Array(std::move(elements));
}

// Reverse of NewManagedDate: brings the date to universal time first, then measures its distance
// from the reference date.
PlatformValue::Ref ManagedDateToNSObject(ScriptingObjectPtr date)
{
    const CommonScriptingClasses& classes = UserInfoClasses();
    ScriptingObjectPtr universal
        = CallUserInfoMethod(ScriptingFindMethod(classes.dateTime, "ToUniversalTime", 0), date);
    // The result of ToUniversalTime is itself a boxed DateTime, so the second call unboxes it in
    // the same way.
    ScriptingObjectPtr ticks = CallUserInfoMethod(ScriptingFindMethod(classes.dateTime, "get_Ticks", 0), universal);
    if (ticks == nullptr)
        RaiseRadirException("%s", kInvalidKeyValueType);
    const int64_t value = *static_cast<int64_t*>(ScriptingObjectUnbox(ticks));
    // Subtracts while both are integers. Tick counts near 631139040000000000 lie beyond 2 to the
    // power 53, up to which a double holds every integer, so converting first would lose the
    // lowest digits. 631139040015000000 gives 15000000 and so 1.5 seconds.
    return PlatformValue::Date(double(value - kReferenceDateTicks) / 10000000.0);
}
} // namespace

ScriptingObjectPtr UserInfoToManaged(const PlatformValue* dictionary)
{
    const CommonScriptingClasses& classes = UserInfoClasses();
    ScriptingObjectPtr table = NewConstructed(classes.hashtable);
    if (dictionary == nullptr)
        return table;
    // Looked up once for all entries. A failed lookup shows only when an entry is added, where
    // CallUserInfoMethod raises.
    ScriptingMethodPtr add = ScriptingFindMethod(classes.hashtable, "Add", 2);
    for (const auto& [key, value] : dictionary->entries)
    {
        if (key == nullptr || !key->IsString())
            RaiseRadirException("%s", kInvalidKeyValueType);
        ScriptingObjectPtr converted = value != nullptr ? NSObjectToManaged(*value) : nullptr;
        // Skipped although a Hashtable could hold null; scripts then find the key absent.
        if (converted == nullptr)
            continue;
        ManagedCallArgs arguments;
        arguments.AddObject(ScriptingStringNewLength(key->text.data(), key->text.size()));
        arguments.AddObject(converted);
        // Hashtable.Add throws on a key that is already there, and that exception reaches the
        // calling script.
        CallUserInfoMethod(add, table, arguments);
    }
    return table;
}

ScriptingObjectPtr NSObjectToManaged(const PlatformValue& value)
{
    const CommonScriptingClasses& classes = UserInfoClasses();
    switch (value.kind)
    {
    case PlatformValue::Kind::kDictionary:
        // Nested dictionaries take the same path as the outermost one, so their keys must be
        // strings too.
        return UserInfoToManaged(&value);
    case PlatformValue::Kind::kArray:
    {
        ScriptingObjectPtr list = NewConstructed(classes.arrayList);
        ScriptingMethodPtr add = ScriptingFindMethod(classes.arrayList, "Add", 1);
        for (const PlatformValue::Ref& element : value.elements)
        {
            ScriptingObjectPtr converted = element != nullptr ? NSObjectToManaged(*element) : nullptr;
            // Left out like a null entry of a dictionary, so the list can be shorter than the
            // platform array.
            if (converted == nullptr)
                continue;
            ManagedCallArgs arguments;
            arguments.AddObject(converted);
            CallUserInfoMethod(add, list, arguments);
        }
        return list;
    }
    case PlatformValue::Kind::kString:
        return ScriptingStringNewLength(value.text.data(), value.text.size());
    // Data arrives in scripts as an ArrayList of boxed Byte values, not as a byte array.
    // ManagedListToNSObject recognises such a list by its first element and makes Data of it
    // again, unless it is empty.
    case PlatformValue::Kind::kData:
    {
        ScriptingObjectPtr list = NewConstructed(classes.arrayList);
        ScriptingMethodPtr add = ScriptingFindMethod(classes.arrayList, "Add", 1);
        for (char byte : value.text)
        {
            ManagedCallArgs arguments;
            // The cast gives the box its one unsigned byte whatever the sign of char, so 0xFF
            // arrives as 255.
            arguments.AddObject(BoxUserInfoValue(classes.byteClass, uint8_t(byte)));
            CallUserInfoMethod(add, list, arguments);
        }
        return list;
    }
    case PlatformValue::Kind::kDate:
        return NewManagedDate(value.seconds);
    case PlatformValue::Kind::kNumber:
        // The encoding decides the managed type, not the value. With "c" any integer other than 0
        // becomes true, so 5 reaches scripts as a Boolean and not as a number.
        if (value.encoding == "c")
            return BoxUserInfoValue(classes.boolean, value.integer != 0);
        if (value.encoding == "d")
            return BoxUserInfoValue(classes.doubleClass, value.real);
        if (value.encoding == "f")
            return BoxUserInfoValue(classes.single, float(value.real));
        if (value.encoding == "i")
            return BoxUserInfoValue(classes.int32, int32_t(value.integer));
        if (value.encoding == "q")
            return BoxUserInfoValue(classes.int64, int64_t(value.integer));
        // Null and not an error: the containers above drop such a number and keep the rest. A
        // value of kind kOther raises below instead and stops the conversion.
        return nullptr;
    case PlatformValue::Kind::kOther:
        break;
    }
    RaiseRadirException("%s", kInvalidKeyValueType);
}

PlatformValue::Ref UserInfoFromManaged(ScriptingObjectPtr dictionary)
{
    // The enumerator of a dictionary gives key and value separately, so it is walked here and not
    // by EnumerateManagedList, which reads get_Current.
    ScriptingObjectPtr enumerator = CallUserInfoMethod(
        FindUserInfoMethod(dictionary, "GetEnumerator", nullptr, 0), dictionary);
    if (enumerator == nullptr)
        RaiseRadirException("%s", kInvalidKeyValueType);
    ScriptingMethodPtr moveNext = FindUserInfoMethod(enumerator, "MoveNext", nullptr, 0);
    // A Hashtable's enumerator has these as public properties, while that of Dictionary<TKey,
    // TValue> implements them explicitly, under the interface's name.
    ScriptingMethodPtr getKey
        = FindUserInfoMethod(enumerator, "get_Key", "System.Collections.IDictionaryEnumerator.get_Key", 0);
    ScriptingMethodPtr getValue
        = FindUserInfoMethod(enumerator, "get_Value", "System.Collections.IDictionaryEnumerator.get_Value", 0);
    std::vector<std::pair<PlatformValue::Ref, PlatformValue::Ref>> entries;
    for (;;)
    {
        ScriptingObjectPtr more = CallUserInfoMethod(moveNext, enumerator);
        if (more == nullptr || !*static_cast<bool*>(ScriptingObjectUnbox(more)))
            break;
        // The key is checked before the value is converted, so a key of the wrong type raises even
        // when its value is null and would have been dropped.
        const std::string key = ManagedKeyText(CallUserInfoMethod(getKey, enumerator));
        PlatformValue::Ref value = ManagedToNSObject(CallUserInfoMethod(getValue, enumerator));
        if (value != nullptr)
            entries.emplace_back(PlatformValue::String(key), std::move(value));
    }
    return PlatformValue::Dictionary(std::move(entries));
}

// Chooses the platform type by the object's class. Collections and strings are matched by
// inheritance or interface, value types by the exact class, so an enum based on Int32 is not taken
// for an Int32 and raises.
PlatformValue::Ref ManagedToNSObject(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    const CommonScriptingClasses& classes = UserInfoClasses();
    ScriptingClassPtr klass = ScriptingObjectGetClass(object);
    // Tested before lists, so a class that implements both interfaces keeps its keys.
    if (ScriptingClassIsSubclassOf(klass, classes.iDictionary))
        return UserInfoFromManaged(object);
    if (ScriptingClassIsSubclassOf(klass, classes.iList))
        return ManagedListToNSObject(object);
    if (ScriptingClassIsSubclassOf(klass, classes.string))
        return PlatformValue::String(ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(object)).c_str());
    // Null for reference types. The casts below may still read it directly, because each follows a
    // match with a value type's class.
    const void* value = ScriptingClassIsValueType(klass) ? ScriptingObjectUnbox(object) : nullptr;
    // Takes the object and not the unboxed value, as the conversion calls DateTime methods on it.
    if (klass == classes.dateTime)
        return ManagedDateToNSObject(object);
    if (klass == classes.int32)
        return PlatformValue::Int(*static_cast<const int32_t*>(value));
    if (klass == classes.int64)
        return PlatformValue::Int64(*static_cast<const int64_t*>(value));
    if (klass == classes.single)
        return PlatformValue::Float(*static_cast<const float*>(value));
    if (klass == classes.doubleClass)
        return PlatformValue::Double(*static_cast<const double*>(value));
    if (klass == classes.boolean)
        return PlatformValue::Bool(*static_cast<const bool*>(value));
    RaiseRadirException("%s", kInvalidKeyValueType);
}
