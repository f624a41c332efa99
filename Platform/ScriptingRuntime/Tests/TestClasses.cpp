/*
 * Implements the managed types the runtime tests look up, call and store, and registers their
 * members with the runtime. Method bodies return distinct, easily predicted values, so a test can
 * tell which overload or override was reached. The registration blocks decide what the runtime
 * sees, which can differ from the C++ declaration in name, base class or attributes. The image
 * definitions at the end collect the types into two images.
 */
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MonoPInvokeCallbackAttribute.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"

#include <mutex>
#include <set>

namespace RuntimeTests
{
RADIR_MANAGED_CLASS(SampleAttribute, managed::Attribute, "RuntimeTests", "SampleAttribute") { }
RADIR_MANAGED_CLASS(OtherAttribute, managed::Attribute, "RuntimeTests", "OtherAttribute") { }

RADIR_MANAGED_STRUCT(Vector2, "RuntimeTests", "Vector2")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
}

RADIR_MANAGED_STRUCT(Label, "RuntimeTests", "Label")
{
    RADIR_FIELD(id);
    RADIR_FIELD(text);
}

RADIR_MANAGED_ENUM(Mood, "RuntimeTests", "Mood")

managed::String* IGreeter::Greet()
{
    // Greet is registered as abstract below; an implementing class such as Dog gives the real
    // answer.
    return nullptr;
}

RADIR_MANAGED_INTERFACE(IGreeter, "RuntimeTests", "IGreeter")
{
    RADIR_METHOD(Greet).Abstract();
}

void Animal::Construct()
{
    // Walk adds this count to its result, so a call on an instance that was never constructed
    // gives a different number.
    legs = 4;
}
int32_t Animal::Speak()
{
    return 1;
}
int32_t Animal::Jump(int32_t height)
{
    return height;
}
int32_t Animal::JumpHigh()
{
    return 100;
}
int32_t Animal::Walk(int32_t steps, float speed)
{
    // The product is cut toward zero before the legs are added: 3 steps at speed 1.5 give 4.5,
    // then 4, and with four legs 8.
    return static_cast<int32_t>(static_cast<float>(steps) * speed) + legs;
}
void Animal::Rename(managed::String* newName, managed::String*& oldName)
{
    // The old name must go out through the reference before the field is overwritten.
    oldName = name;
    name = newName;
}
Vector2 Animal::Move(const Vector2& by)
{
    // Changes the animal itself and returns a copy of the new position, so repeated calls add up.
    position.x += by.x;
    position.y += by.y;
    return position;
}
void Animal::Fail(managed::String* message)
{
    // A null message gets a fixed text. The temporary UTF-8 string lives until the end of the full
    // expression, so the pointer stays valid during the call.
    managed::RaiseInvalidOperation(message != nullptr ? message->ToUTF8().c_str() : "no message");
}
int32_t Animal::Add(int32_t a, int32_t b)
{
    return a + b;
}
Mood Animal::Provoke(Mood)
{
    // The argument is ignored; the result is Angry, value 1, for either mood.
    return Mood::Angry;
}
void Animal::StaticConstructor()
{
    // The counter shows how many times the static constructor has run.
    ++s_staticConstructorRuns;
}
void Animal::Nothing() { }

// The engine-object layout without a managed class of its own for the two wrapper fields (the
// script library registers its object base with them).
RADIR_MANAGED_CLASS(Animal, managed::Object, "RuntimeTests", "Animal")
{
    builder.AddAttribute<SampleAttribute>();
    RADIR_FIELD(legs);
    RADIR_FIELD(name).Attribute<SampleAttribute>();
    RADIR_FIELD(position).Private();
    RADIR_FIELD(label);
    RADIR_FIELD(friendAnimal);
    RADIR_FIELD(belongings);
    RADIR_FIELD(pack);
    RADIR_STATIC_FIELD(s_keeper);
    RADIR_STATIC_FIELD(s_label);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_STATIC_CONSTRUCTOR(StaticConstructor);
    // Dog and Puppy override this method. The results 1, 2 and 3 show whose version a virtual call
    // reached.
    RADIR_METHOD(Speak).Virtual().Attribute<OtherAttribute>();
    // An overload with a parameter first, so that a search for the parameterless one must skip it.
    RADIR_METHOD_AS("Jump", &Animal::Jump);
    // JumpHigh shares the managed name Jump and differs by its parameter count. It returns 100,
    // whereas the other overload returns the height it was given.
    RADIR_METHOD_AS("Jump", &Animal::JumpHigh);
    RADIR_METHOD(Walk);
    RADIR_METHOD(Rename);
    RADIR_METHOD(Move);
    RADIR_METHOD(Fail);
    RADIR_METHOD(Add);
    RADIR_METHOD(Provoke);
    RADIR_METHOD(Nothing);
}

int32_t Dog::Speak()
{
    return 2;
}
managed::String* Dog::Greet()
{
    return managed::String::NewFromUTF8("woof");
}
int32_t Dog::Fetch()
{
    return 0;
}
int32_t Dog::Fetch(int32_t times)
{
    return times;
}

RADIR_MANAGED_CLASS(Dog, Animal, "RuntimeTests", "Dog")
{
    builder.AddInterface<IGreeter>();
    RADIR_FIELD(tricks);
    RADIR_METHOD(Speak).Override();
    RADIR_METHOD(Greet);
    // An open generic definition of the name comes first; searches must pass over it.
    builder.AddGenericMethodDefinition<int32_t>("Fetch", false);
    // The casts pick one of the two C++ overloads, since the bare name would be ambiguous. The
    // parameterless one returns 0, the other its argument.
    RADIR_METHOD_AS("Fetch", static_cast<int32_t (Dog::*)(int32_t)>(&Dog::Fetch));
    RADIR_METHOD_AS("Fetch", static_cast<int32_t (Dog::*)()>(&Dog::Fetch));
}

int32_t Puppy::Speak()
{
    return 3;
}

RADIR_MANAGED_CLASS(Puppy, Dog, "RuntimeTests", "Puppy")
{
    RADIR_METHOD(Speak).Override();
}

RADIR_MANAGED_CLASS(Kennel, managed::Object, "RuntimeTests", "Kennel") { }

using KennelDoor = Kennel::Door;
// The namespace is left empty and NestedIn ties the type to Kennel, so it is found through its
// outer class.
RADIR_MANAGED_CLASS(KennelDoor, managed::Object, "", "Door")
{
    builder.NestedIn<Kennel>();
    RADIR_FIELD(width);
}

// Payloads are kept outside the objects because a finalized instance can no longer be asked. The
// mutex lets finalizers and the querying test run on different threads. Equal payloads merge in
// the set, so tests need distinct ones to tell instances apart.
static std::mutex s_finalizedMutex;
static std::set<int32_t> s_finalizedPayloads;

void Tracked::Finalize()
{
    std::lock_guard lock(s_finalizedMutex);
    s_finalizedPayloads.insert(payload);
}

bool Tracked::WasFinalized(int32_t payload)
{
    std::lock_guard lock(s_finalizedMutex);
    return s_finalizedPayloads.count(payload) != 0;
}

RADIR_MANAGED_CLASS(Tracked, managed::Object, "RuntimeTests", "Tracked")
{
    RADIR_FIELD(payload);
    RADIR_METHOD(Finalize).Override().Family();
}

// Carries the same managed namespace and name as the type below but goes into the first image. The
// field, first or second, reveals which one a lookup found.
RADIR_MANAGED_CLASS(DuplicateFirst, managed::Object, "RuntimeTests", "Duplicate")
{
    RADIR_FIELD(first);
}

RADIR_MANAGED_CLASS(Duplicate, managed::Object, "RuntimeTests", "Duplicate")
{
    RADIR_FIELD(second);
}

int32_t JumpCall::Invoke(int32_t height)
{
    // The delegate call hands back its result as an object, which has to be unboxed to the
    // declared int.
    return managed::UnboxAs<int32_t>(managed::InvokeDelegateWith(this, height));
}

RADIR_MANAGED_CLASS(JumpCall, managed::MulticastDelegate, "RuntimeTests", "JumpCall")
{
    builder.Sealed();
    RADIR_METHOD(Invoke);
}

int32_t NativeCallbackProbe::Doubled(int32_t height)
{
    // Of the probe's methods only this one writes the flag, so a call to another leaves the
    // earlier value in place. It is atomic because the caller may be on a different thread from
    // the test that reads it.
    lastCallAttached = managed::ThreadRecord::Current() != nullptr;
    return height * 2;
}

int32_t NativeCallbackProbe::Unmarked(int32_t height)
{
    return height;
}

int32_t NativeCallbackProbe::Failing(int32_t)
{
    // The raise does not return, so no value follows.
    managed::RaiseInvalidOperation("the probe fails");
}

int32_t NativeCallbackProbe::Bound(int32_t height)
{
    return height;
}

RADIR_MANAGED_CLASS(NativeCallbackProbe, managed::Object, "RuntimeTests", "NativeCallbackProbe")
{
    RADIR_METHOD(Doubled).Attribute<managed::MonoPInvokeCallbackAttribute>();
    RADIR_METHOD(Unmarked);
    RADIR_METHOD(Failing).Attribute<managed::MonoPInvokeCallbackAttribute>();
    // Bound carries the same attribute as Doubled but is an instance method, which separates the
    // two conditions.
    RADIR_METHOD(Bound).Attribute<managed::MonoPInvokeCallbackAttribute>();
}

RADIR_MANAGED_CLASS(Unlisted, managed::Object, "RuntimeTests", "Unlisted") { }

RADIR_MANAGED_CLASS(Stored, managed::Object, "RuntimeTests", "Stored")
{
    builder.Serializable();
    RADIR_FIELD(flag);
    RADIR_FIELD(small);
    RADIR_FIELD(shortValue);
    RADIR_FIELD(count);
    RADIR_FIELD(big);
    RADIR_FIELD(ratio);
    RADIR_FIELD(precise);
    RADIR_FIELD(name);
    RADIR_FIELD(numbers);
    RADIR_FIELD(words);
    RADIR_FIELD(children);
    RADIR_FIELD(next);
    RADIR_FIELD(table);
    // Marked so that the formatter leaves it out, unlike the fields above it.
    RADIR_FIELD(transientValue).NotSerialized();
}

RADIR_MANAGED_CLASS(StoredElsewhere, managed::Object, "RuntimeTests", "StoredElsewhere")
{
    builder.Serializable();
    RADIR_FIELD(count);
}

// Has the same single field as StoredElsewhere; what it lacks is the call to Serializable.
RADIR_MANAGED_CLASS(NotStored, managed::Object, "RuntimeTests", "NotStored")
{
    RADIR_FIELD(count);
}

// A type belongs to an image only by being listed here, so a new test class must be added to one
// of the two lists.
const managed::ImageDefinition kFirstImage = managed::MakeImageDefinition<SampleAttribute, OtherAttribute, Vector2,
    Label, Mood, IGreeter, Animal, Dog, Puppy, Kennel, Kennel::Door, Tracked, DuplicateFirst, JumpCall,
    NativeCallbackProbe, Stored, StoredElsewhere, NotStored>("RuntimeTests.dll");
const managed::ImageDefinition kSecondImage = managed::MakeImageDefinition<Duplicate>("RuntimeTestsExtra.dll");

} // namespace RuntimeTests
