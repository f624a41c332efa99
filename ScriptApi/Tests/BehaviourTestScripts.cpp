/*
 * Implements the managed script classes that the behaviour tests attach to game objects, and
 * gathers them into one test image. Many of their callbacks append a line to the list behind
 * BehaviourLog, which tests empty before an action and compare afterwards. A class has two halves
 * that must agree: its C++ body and a RADIR_MANAGED_CLASS block that gives the runtime its fields,
 * methods, interfaces and attributes. kBehaviourTestImage at the end lists the classes by type.
 * Several of them have no behaviour and matter for the attributes on them or on their base class.
 */
#include "ScriptApi/Tests/BehaviourTestScripts.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/Attributes/AttributeHelperEngine.h"
#include "ScriptApi/Attributes/ScriptAttributes.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Tests/EventTestScripts.h"

namespace ScriptApiTests
{
namespace
{
// Builds "<object name>.<call>" from the native object behind the managed script, for example
// "probe.Start". The "?" stands in when the script has no native object, so the call is still
// noted instead of reading a name through null.
void NoteRenderCall(const RadirEngine::MonoBehaviour* self, const char* call)
{
    const ::Object* native = ScriptingObjectGetCachedPtr(const_cast<RadirEngine::MonoBehaviour*>(self));
    BehaviourLog().push_back(std::string(native != nullptr ? native->GetName() : "?") + "." + call);
}

// Ends a note with the frame it was made in, so "update@12" and "late@12" can be matched to the
// same frame.
std::string FrameSuffix()
{
    return "@" + std::to_string(RadirEngine::Time::get_frameCount());
}
} // namespace

// The list is created on first use and the same reference is returned from then on. Entries
// therefore outlive the test that made them until someone clears or swaps the list.
std::vector<std::string>& BehaviourLog()
{
    static std::vector<std::string> log;
    return log;
}

// position is not assigned here, so a count that starts at 0 depends on the new object's fields
// being zeroed.
RoutineProbe* RoutineProbe::New(int32_t tag, int32_t steps, managed::Object* yielded)
{
    auto* routine = static_cast<RoutineProbe*>(managed::NewObject(managed::ClassOf<RoutineProbe>()));
    routine->tag = tag;
    routine->steps = steps;
    routine->yielded = yielded;
    return routine;
}

// The note is made before the end check, so the final call that returns false is logged too. With
// tag 7 and steps 1, the first call notes "step7:0" and returns true, the second notes "step7:1"
// and returns false. Calls after that repeat "step7:1", as position no longer moves.
bool RoutineProbe::MoveNext()
{
    BehaviourLog().push_back("step" + std::to_string(tag) + ":" + std::to_string(position) + FrameSuffix());
    if (position >= steps)
        return false;
    ++position;
    return true;
}

managed::Object* RoutineProbe::get_Current()
{
    return yielded;
}

void RoutineProbe::Reset()
{
    position = 0;
}

void CoroutineHost::Update()
{
    BehaviourLog().push_back("update" + FrameSuffix());
    if (s_StartInUpdate != nullptr)
    {
        // The pending routine is static and so shared by all hosts: the first host to update takes
        // it. It is cleared before StartCoroutine, so a routine that sets a new pending one while
        // starting does not have it wiped, and the next Update does not start the same one again.
        managed::Object* routine = s_StartInUpdate();
        s_StartInUpdate = nullptr;
        StartCoroutine(static_cast<managed::IEnumerator*>(routine));
    }
}

void CoroutineHost::LateUpdate()
{
    BehaviourLog().push_back("late" + FrameSuffix());
}

void CoroutineHost::Tick()
{
    // Counts without a log entry, so a test can tell how often this ran without its calls mixing
    // into the noted order.
    ++s_Ticks;
}

void CoroutineHost::Greet()
{
    BehaviourLog().push_back("greet");
}

void CoroutineHost::Greet(managed::String* name)
{
    BehaviourLog().push_back("greet " + name->ToUTF8());
}

managed::IEnumerator* CoroutineHost::Routine()
{
    // RoutineProbe has no C++ base class in common with IEnumerator except the managed object, so
    // a static_cast would not compile. The relation is declared to the runtime by AddInterface in
    // the class block below.
    return reinterpret_cast<managed::IEnumerator*>(RoutineProbe::New(7, 1, nullptr));
}

void RecordingLogHandler::LogFormat(RadirEngine::LogType logType, RadirEngine::Object*, managed::String* format,
    managed::ArrayOf<managed::Object*>* arguments)
{
    // The log type is written as its integer value. The message is the text after the arguments
    // are filled into the format; the context object is left out of the note.
    BehaviourLog().push_back("format:" + std::to_string(int(logType)) + ":"
        + RadirEngine::ScriptText::Format(format, arguments)->ToUTF8());
}

void RecordingLogHandler::LogException(managed::Exception*, RadirEngine::Object*)
{
    BehaviourLog().push_back("exception");
}

RADIR_MANAGED_CLASS(RoutineProbe, managed::Object, "ScriptApiTests", "RoutineProbe")
{
    // The fields are registered in the order the struct declares them.
    RADIR_FIELD(yielded);
    RADIR_FIELD(steps);
    RADIR_FIELD(position);
    RADIR_FIELD(tag);
    builder.AddInterface<managed::IEnumerator>();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

RADIR_MANAGED_CLASS(CoroutineHost, RadirEngine::MonoBehaviour, "", "CoroutineHost")
{
    RADIR_METHOD(Update);
    RADIR_METHOD(LateUpdate);
    RADIR_METHOD(Tick);
    // Greet is overloaded, so its address alone is ambiguous; the cast picks the overload. Both
    // are registered under one name and differ by parameter count, 0 and 1.
    RADIR_METHOD_AS("Greet", static_cast<void (CoroutineHost::*)()>(&CoroutineHost::Greet));
    RADIR_METHOD_AS("Greet", static_cast<void (CoroutineHost::*)(managed::String*)>(&CoroutineHost::Greet));
    RADIR_METHOD(Routine);
}

RADIR_MANAGED_CLASS(RecordingLogHandler, managed::Object, "ScriptApiTests", "RecordingLogHandler")
{
    builder.AddInterface<RadirEngine::IScriptLogHandler>();
    RADIR_METHOD(LogFormat);
    RADIR_METHOD(LogException);
}

namespace
{
// RequireComponents(typeof(Transform)).
managed::Object* RequireTransform()
{
    // The class blocks below hand this function itself to AddAttribute, not an attribute object
    // made in advance. m_Type0 is the one requirement it fills in.
    auto* attribute = managed::New<RadirEngine::RequiredComponentsAttribute>();
    attribute->m_Type0
        = static_cast<managed::SystemType*>(managed::ClassOf<RadirEngine::Transform>()->GetSystemType());
    return attribute;
}

managed::Object* RequirePlainScript()
{
    auto* attribute = managed::New<RadirEngine::RequiredComponentsAttribute>();
    attribute->m_Type0 = static_cast<managed::SystemType*>(managed::ClassOf<PlainScript>()->GetSystemType());
    return attribute;
}
} // namespace

void RenderHookScript::Start()
{
    NoteRenderCall(this, "Start");
}

void RenderHookScript::OnRenderObject()
{
    NoteRenderCall(this, "OnRenderObject");
}

void RenderHookScript::OnRenderImage(managed::Object* source, managed::Object* destination)
{
    // The suffix is added just for a source image with no destination. A call with both, or
    // without a source, gives the plain "OnRenderImage".
    NoteRenderCall(this, source != nullptr && destination == nullptr ? "OnRenderImage source" : "OnRenderImage");
}

void CanvasProbeScript::OnCanvasGroupChanged()
{
    NoteRenderCall(this, "OnCanvasGroupChanged");
}

void OpaqueEffectScript::OnRenderImage(managed::Object*, managed::Object*)
{
    NoteRenderCall(this, "OnRenderImage opaque");
}

RADIR_MANAGED_CLASS(RenderHookScript, RadirEngine::MonoBehaviour, "", "RenderHookScript")
{
    RADIR_METHOD(Start);
    RADIR_METHOD(OnRenderObject);
    RADIR_METHOD(OnRenderImage);
}

RADIR_MANAGED_CLASS(CanvasProbeScript, RadirEngine::MonoBehaviour, "", "CanvasProbeScript")
{
    RADIR_METHOD(OnCanvasGroupChanged);
    RADIR_METHOD(WillRender);
}

RADIR_MANAGED_CLASS(OpaqueEffectScript, RadirEngine::MonoBehaviour, "", "OpaqueEffectScript")
{
    // The attribute sits on the method and not on the class. It is what puts this effect among the
    // camera's opaque filters, while RenderHookScript's unmarked method lands among the final
    // ones.
    RADIR_METHOD(OnRenderImage).Attribute<RadirEngine::ImageEffectOpaque>();
}

RADIR_MANAGED_CLASS(UniqueBaseScript, RadirEngine::MonoBehaviour, "", "UniqueBaseScript")
{
    builder.AddAttribute<RadirEngine::UniqueComponentAttribute>();
}

RADIR_MANAGED_CLASS(UniqueDerivedScript, UniqueBaseScript, "", "UniqueDerivedScript")
{
    // Base and derived class both carry the unique mark, so a lookup along the base chain meets it
    // twice.
    builder.AddAttribute<RadirEngine::UniqueComponentAttribute>();
}

RADIR_MANAGED_CLASS(NeedsTransformScript, RadirEngine::MonoBehaviour, "", "NeedsTransformScript")
{
    builder.AddAttribute<RadirEngine::RequiredComponentsAttribute>(&RequireTransform);
}

// Has no attribute of its own: the Transform requirement can be found just by walking up to
// NeedsTransformScript.
RADIR_MANAGED_CLASS(NeedsTransformChildScript, NeedsTransformScript, "", "NeedsTransformChildScript") { }

RADIR_MANAGED_CLASS(PlainScript, RadirEngine::MonoBehaviour, "", "PlainScript") { }

RADIR_MANAGED_CLASS(DeeperNeedsScript, PlainScript, "", "DeeperNeedsScript")
{
    // The reverse of NeedsTransformChildScript: the requirement is on the derived class and the
    // base, PlainScript, has none.
    builder.AddAttribute<RadirEngine::RequiredComponentsAttribute>(&RequireTransform);
}

RADIR_MANAGED_CLASS(NeedsPlainScript, RadirEngine::MonoBehaviour, "", "NeedsPlainScript")
{
    builder.AddAttribute<RadirEngine::RequiredComponentsAttribute>(&RequirePlainScript);
}

RADIR_MANAGED_CLASS(EditModeScript, PlainScript, "", "EditModeScript")
{
    builder.AddAttribute<RadirEngine::EditModeExecutionAttribute>();
}

void NoteData::Awake()
{
    BehaviourLog().push_back("NoteData.Awake");
}

void NoteData::OnEnable()
{
    BehaviourLog().push_back("NoteData.OnEnable");
}

RADIR_MANAGED_CLASS(NoteData, RadirEngine::ScriptableObject, "ScriptTests", "NoteData")
{
    RADIR_FIELD(value);
    // Registered as private, as script classes usually write these messages, so the runtime has to
    // find them without regard to access.
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnEnable).Private();
}

RADIR_MANAGED_CLASS(PrivateFieldsScript, RadirEngine::MonoBehaviour, "", "PrivateFieldsScript")
{
    // The mark is on the class while both fields are private, so storing them depends on this
    // attribute and not on their access.
    builder.AddAttribute<RadirEngine::SerializePrivateVariables>();
    RADIR_FIELD(hidden).Private();
    RADIR_FIELD(other).Private();
}

// A new script class needs an entry here besides its class block. Base classes stand before the
// classes that derive from them.
const managed::ImageDefinition kBehaviourTestImage = managed::MakeImageDefinition<RoutineProbe, CoroutineHost,
    RecordingLogHandler, UniqueBaseScript, UniqueDerivedScript, NeedsTransformScript, NeedsTransformChildScript,
    PlainScript, DeeperNeedsScript, NeedsPlainScript, EditModeScript, RenderHookScript, CanvasProbeScript,
    OpaqueEffectScript, NoteData, EventProbe, EventHolder, PrimitiveBase, PrimitiveDerived, PrivateFieldsScript>("ScriptApiTests.dll");
} // namespace ScriptApiTests
