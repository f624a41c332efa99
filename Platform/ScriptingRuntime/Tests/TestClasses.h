#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"

#include <atomic>
#include <cstdint>

// Managed classes of the runtime's tests, in two images of their own.
namespace RuntimeTests
{
struct SampleAttribute : managed::Attribute
{
};
RADIR_MANAGED_TYPE(SampleAttribute);

struct OtherAttribute : managed::Attribute
{
};
RADIR_MANAGED_TYPE(OtherAttribute);

struct Vector2
{
    float x;
    float y;
};
RADIR_MANAGED_TYPE(Vector2);

// A value type holding a reference.
struct Label
{
    int32_t id;
    managed::String* text;
};
RADIR_MANAGED_TYPE(Label);

enum class Mood : int16_t
{
    Calm,
    Angry,
};
RADIR_MANAGED_TYPE(Mood);

struct IGreeter : managed::Object
{
    managed::String* Greet();
};
RADIR_MANAGED_TYPE(IGreeter);

// An engine-object wrapper with a bit of everything.
struct Animal : managed::EngineObject
{
    int32_t legs;
    managed::String* name;
    Vector2 position;
    Label label;
    Animal* friendAnimal;
    managed::ArrayOf<managed::Object*>* belongings;
    managed::List<Animal*>* pack;

    static inline managed::Object* s_keeper = nullptr;
    static inline Label s_label = {};
    static inline int32_t s_staticConstructorRuns = 0;

    void Construct();
    int32_t Speak();
    int32_t Jump(int32_t height);
    int32_t JumpHigh();
    int32_t Walk(int32_t steps, float speed);
    void Rename(managed::String* newName, managed::String*& oldName);
    Vector2 Move(const Vector2& by);
    void Fail(managed::String* message);
    static int32_t Add(int32_t a, int32_t b);
    static Mood Provoke(Mood mood);
    static void StaticConstructor();
    static void Nothing();
};
RADIR_MANAGED_TYPE(Animal);

struct Dog : Animal
{
    int32_t tricks;

    int32_t Speak();
    managed::String* Greet();
    int32_t Fetch();
    int32_t Fetch(int32_t times);
};
RADIR_MANAGED_TYPE(Dog);

struct Puppy : Dog
{
    int32_t Speak();
};
RADIR_MANAGED_TYPE(Puppy);

// Outer/Inner, for nested lookup.
struct Kennel : managed::Object
{
    struct Door : managed::Object
    {
        int32_t width;
    };
};
RADIR_MANAGED_TYPE(Kennel);
RADIR_MANAGED_TYPE(Kennel::Door);

// Records the payload of every finalized instance.
struct Tracked : managed::Object
{
    int32_t payload;
    void Finalize();

    static bool WasFinalized(int32_t payload);
};
RADIR_MANAGED_TYPE(Tracked);

// A delegate type: calls taking and giving an int.
struct JumpCall : managed::MulticastDelegate
{
    int32_t Invoke(int32_t height);
};
RADIR_MANAGED_TYPE(JumpCall);

// Static methods that native code calls back through converted delegates.
struct NativeCallbackProbe : managed::Object
{
    // Whether the thread of the last marked call was attached to the runtime during it.
    static inline std::atomic<bool> lastCallAttached {false};

    static int32_t Doubled(int32_t height);
    static int32_t Unmarked(int32_t height);
    static int32_t Failing(int32_t height);
    int32_t Bound(int32_t height);
};
RADIR_MANAGED_TYPE(NativeCallbackProbe);

// Lives in the second image; also declared (by name) in the first.
struct Duplicate : managed::Object
{
    int32_t second;
};
RADIR_MANAGED_TYPE(Duplicate);

struct DuplicateFirst : managed::Object
{
    int32_t first;
};
RADIR_MANAGED_TYPE(DuplicateFirst);

// Registered in no image: the metadata file never describes it.
struct Unlisted : managed::Object
{
};
RADIR_MANAGED_TYPE(Unlisted);

extern const managed::ImageDefinition kFirstImage; // "RuntimeTests.dll"
extern const managed::ImageDefinition kSecondImage; // "RuntimeTestsExtra.dll"

// A serializable graph with a field of each kind the binary formatter stores.
struct Stored : managed::Object
{
    bool flag;
    uint8_t small;
    int16_t shortValue;
    int32_t count;
    int64_t big;
    float ratio;
    double precise;
    managed::String* name;
    managed::ArrayOf<int32_t>* numbers;
    managed::ArrayOf<managed::String*>* words;
    managed::ArrayOf<Stored*>* children;
    Stored* next;
    managed::Dictionary<managed::String*, int32_t>* table;
    int32_t transientValue; // not serialized
};
RADIR_MANAGED_TYPE(Stored);

// Serializable, but no field of Stored names it.
struct StoredElsewhere : managed::Object
{
    int32_t count;
};
RADIR_MANAGED_TYPE(StoredElsewhere);

// Not marked serializable.
struct NotStored : managed::Object
{
    int32_t count;
};
RADIR_MANAGED_TYPE(NotStored);

} // namespace RuntimeTests
