/*
 * Supplies the script classes that the benchmarks run: a coroutine that never finishes, an Update
 * that only counts, and a listener that counts non-null arguments. Their bodies do almost nothing,
 * so that a measurement shows mainly the cost of calling them. The image at the end gathers the
 * four classes.
 */
#include "ScriptApi/Benchmarks/BenchmarkScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

bool BenchYieldNullForever::MoveNext()
{
    ++steps;
    // Never false, so the coroutine has no end and can be resumed in each measured frame.
    return true;
}

managed::Object* BenchYieldNullForever::get_Current()
{
    return nullptr;
}

void BenchYieldNullForever::Reset()
{
    steps = 0;
}

void BenchCoroutineBehaviour::Start()
{
    // The C++ struct derives only from managed::Object, hence the reinterpret_cast; the interface
    // added in the class registration is what makes the object an IEnumerator to the runtime.
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(managed::New<BenchYieldNullForever>()));
}

void BenchUpdateBehaviour::Update()
{
    ++updates;
}

RADIR_MANAGED_CLASS(BenchYieldNullForever, managed::Object, "", "BenchYieldNullForever")
{
    RADIR_FIELD(steps);
    builder.AddInterface<managed::IEnumerator>();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

RADIR_MANAGED_CLASS(BenchCoroutineBehaviour, RadirEngine::MonoBehaviour, "", "BenchCoroutineBehaviour")
{
    RADIR_METHOD(Start);
}

RADIR_MANAGED_CLASS(BenchUpdateBehaviour, RadirEngine::MonoBehaviour, "", "BenchUpdateBehaviour")
{
    RADIR_FIELD(updates);
    RADIR_METHOD(Update);
}

void BenchListener::Hear(managed::Object* argument)
{
    heard += argument != nullptr ? 1 : 0;
}

RADIR_MANAGED_CLASS(BenchListener, managed::Object, "", "BenchListener")
{
    RADIR_FIELD(heard);
    RADIR_METHOD(Hear);
}

const managed::ImageDefinition kBenchmarkScriptImage
    = managed::MakeImageDefinition<BenchYieldNullForever, BenchCoroutineBehaviour, BenchUpdateBehaviour, BenchListener>(
        "ScriptApiBenchmarks.dll");
