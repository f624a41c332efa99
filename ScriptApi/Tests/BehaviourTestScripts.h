#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Assets/ScriptableObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Logging/ScriptLogHandler.h"

#include <cstdint>
#include <string>
#include <vector>

// Script classes of the behaviour tests, in their own image "ScriptApiTests.dll". Each notes what
// it does in one shared log, with the frame count where the frame matters.
namespace ScriptApiTests
{
std::vector<std::string>& BehaviourLog();

// Steps `steps` times, yielding `yielded` each time; notes "step<tag>:<position>@<frame>".
struct RoutineProbe : managed::Object
{
    managed::Object* yielded;
    int32_t steps;
    int32_t position;
    int32_t tag;

    static RoutineProbe* New(int32_t tag, int32_t steps, managed::Object* yielded);
    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(RoutineProbe);

// Notes its Update and LateUpdate; starts the pending routine from its next Update; counts ticks.
struct CoroutineHost : RadirEngine::MonoBehaviour
{
    void Update();
    void LateUpdate();
    void Tick();
    void Greet();
    void Greet(managed::String* name);
    managed::IEnumerator* Routine();

    static inline managed::Object* (*s_StartInUpdate)() = nullptr;
    static inline int s_Ticks = 0;
};
RADIR_MANAGED_TYPE(CoroutineHost);

// Notes every call a logger hands it: "format:<type>:<formatted text>" and "exception".
struct RecordingLogHandler : managed::Object
{
    void LogFormat(RadirEngine::LogType logType, RadirEngine::Object* context, managed::String* format,
        managed::ArrayOf<managed::Object*>* arguments);
    void LogException(managed::Exception* exception, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(RecordingLogHandler);

// Script classes with component attributes along their base chains.
// Notes "<game object>.<call>" for its start and its camera calls; its image effect runs on the
// final image, OpaqueEffectScript's on the opaque one.
struct RenderHookScript : RadirEngine::MonoBehaviour
{
    void Start();
    void OnRenderObject();
    void OnRenderImage(managed::Object* source, managed::Object* destination);
};
RADIR_MANAGED_TYPE(RenderHookScript);

// Notes "<game object>.OnCanvasGroupChanged"; its static WillRender counts the canvases' event.
struct CanvasProbeScript : RadirEngine::MonoBehaviour
{
    static inline int s_WillRenderCount = 0;
    void OnCanvasGroupChanged();
    static void WillRender() { ++s_WillRenderCount; }
};
RADIR_MANAGED_TYPE(CanvasProbeScript);

struct OpaqueEffectScript : RadirEngine::MonoBehaviour
{
    void OnRenderImage(managed::Object* source, managed::Object* destination);
};
RADIR_MANAGED_TYPE(OpaqueEffectScript);

struct UniqueBaseScript : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(UniqueBaseScript);
struct UniqueDerivedScript : UniqueBaseScript
{
};
RADIR_MANAGED_TYPE(UniqueDerivedScript);
struct NeedsTransformScript : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(NeedsTransformScript);
struct NeedsTransformChildScript : NeedsTransformScript
{
};
RADIR_MANAGED_TYPE(NeedsTransformChildScript);
struct PlainScript : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(PlainScript);
struct DeeperNeedsScript : PlainScript
{
};
RADIR_MANAGED_TYPE(DeeperNeedsScript);
struct NeedsPlainScript : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(NeedsPlainScript);
struct EditModeScript : PlainScript
{
};
RADIR_MANAGED_TYPE(EditModeScript);

// A script data object in a namespace ("ScriptTests.NoteData"): notes "NoteData.Awake" and
// "NoteData.OnEnable".
struct NoteData : RadirEngine::ScriptableObject
{
    int32_t value;

    void Awake();
    void OnEnable();
};
RADIR_MANAGED_TYPE(NoteData);

// Marked class-wide to store its private fields, the old way.
struct PrivateFieldsScript : RadirEngine::MonoBehaviour
{
    int32_t hidden;
    int32_t other;
};
RADIR_MANAGED_TYPE(PrivateFieldsScript);

extern const managed::ImageDefinition kBehaviourTestImage;
} // namespace ScriptApiTests
