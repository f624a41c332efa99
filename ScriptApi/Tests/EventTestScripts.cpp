/*
 * Provides script behaviours whose methods append a line to the shared BehaviourLog, so event
 * tests can tell which listeners ran, in what order and with what argument. The class blocks
 * register the methods and fields under their names, which is how an event can find them at run
 * time. Refire is the exception: it also changes and fires an event while a call is in progress.
 */
#include "ScriptApi/Tests/EventTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"

#include <sstream>

namespace ScriptApiTests
{
namespace
{
// Appends the call, an @ and the native object's name: Count(3) on an object named Probe logs
// "count:3@Probe". A wrapper without a native object logs "?" instead.
void Note(const RadirEngine::MonoBehaviour* self, const std::string& call)
{
    const ::Object* native = ScriptingObjectGetCachedPtr(const_cast<RadirEngine::MonoBehaviour*>(self));
    BehaviourLog().push_back(call + "@" + (native != nullptr ? native->GetName() : "?"));
}

// Keeps three cases apart: a null reference, a wrapper whose native object is gone, and a live
// object, which gives its name.
std::string NameOf(RadirEngine::Object* object)
{
    if (object == nullptr)
        return "null";
    const ::Object* native = ScriptingObjectGetCachedPtr(object);
    return native != nullptr ? native->GetName() : "destroyed";
}

// Stream output drops trailing zeros: 1.5 gives "1.5", where std::to_string would give "1.500000".
std::string FloatText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

void EventProbe::Ping()
{
    Note(this, "ping");
}
void EventProbe::Count(int32_t value)
{
    Note(this, "count:" + std::to_string(value));
}
void EventProbe::Scale(float value)
{
    Note(this, "scale:" + FloatText(value));
}
void EventProbe::Say(managed::String* text)
{
    Note(this, "say:" + (text != nullptr ? text->ToUTF8() : std::string("null")));
}
void EventProbe::Flag(bool value)
{
    Note(this, value ? "flag:true" : "flag:false");
}
void EventProbe::Take(RadirEngine::Transform* transform)
{
    Note(this, "take:" + NameOf(transform));
}
void EventProbe::TakeAny(RadirEngine::Object* object)
{
    Note(this, "takeAny:" + NameOf(object));
}
void EventProbe::OnlyInt(int32_t value)
{
    Note(this, "onlyInt:" + std::to_string(value));
}
void EventProbe::Raise()
{
    // Logged before the exception, so the log proves that the listener was reached.
    Note(this, "raise");
    managed::RaiseInvalidOperation("listener failed");
}
void EventProbe::Refire()
{
    Note(this, "refire");
    if (s_Added == nullptr)
        return;
    RadirEngine::Events::EventAction<>* added = s_Added;
    // Cleared before firing: if this method is itself a listener of s_Refired, the nested call
    // stops at the null check. Otherwise it would recurse without end.
    s_Added = nullptr;
    s_Refired->AddRuntimeListener(added);
    s_Refired->Fire();
}

RADIR_MANAGED_CLASS(EventProbe, RadirEngine::MonoBehaviour, "", "EventProbe")
{
    RADIR_STATIC_FIELD(s_Refired);
    RADIR_STATIC_FIELD(s_Added);
    RADIR_METHOD(Ping);
    RADIR_METHOD(Count);
    RADIR_METHOD(Scale);
    RADIR_METHOD(Say);
    RADIR_METHOD(Flag);
    RADIR_METHOD(Take);
    // Registered as private, which affects lookups through the metadata and not calls from C++.
    RADIR_METHOD(TakeAny).Private();
    RADIR_METHOD(OnlyInt);
    RADIR_METHOD(Raise);
    RADIR_METHOD(Refire);
}

RADIR_MANAGED_CLASS(EventHolder, RadirEngine::MonoBehaviour, "", "EventHolder")
{
    RADIR_FIELD(onFire);
}

void PrimitiveBase::Pick(float value)
{
    Note(this, "basePick:" + FloatText(value));
}

// Hides the base Pick but takes another parameter type, and logs a different word, so the log
// shows which of the two was bound.
void PrimitiveDerived::Pick(managed::Object*)
{
    Note(this, "derivedPick");
}

RADIR_MANAGED_CLASS(PrimitiveBase, RadirEngine::MonoBehaviour, "", "PrimitiveBase")
{
    RADIR_METHOD(Pick);
}

// Both classes register a method named Pick, so a lookup from here has to weigh the parameter type
// as well as the name.
RADIR_MANAGED_CLASS(PrimitiveDerived, PrimitiveBase, "", "PrimitiveDerived")
{
    RADIR_METHOD(Pick);
}
} // namespace ScriptApiTests
