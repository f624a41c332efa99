// Writing and reading the fields of a script instance with 20 mixed fields through its cached
// command lists, beside the same fields of a native struct through its compiled transfer.

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/Benchmarks/BridgeBenchmarkEnvironment.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace BridgeBenchmarks
{
// Twenty fields: five ints, five floats, two doubles, three bools, two bytes, one 64-bit integer
// and two strings. NativeMixedFields holds the same mix, so a change to one needs the same change
// in the other.
struct MixedFields : MonoBehaviourBase
{
    int32_t i0, i1, i2, i3, i4;
    float f0, f1, f2, f3, f4;
    double d0, d1;
    bool b0, b1, b2;
    uint8_t u0, u1;
    int64_t l0;
    managed::String* s0;
    managed::String* s1;
};
RADIR_MANAGED_TYPE(MixedFields);

// A field becomes known to the script class through its row here, so a new member without one
// would be left out of the transfer being measured.
RADIR_MANAGED_CLASS(MixedFields, MonoBehaviourBase, "", "MixedFields")
{
    RADIR_FIELD(i0);
    RADIR_FIELD(i1);
    RADIR_FIELD(i2);
    RADIR_FIELD(i3);
    RADIR_FIELD(i4);
    RADIR_FIELD(f0);
    RADIR_FIELD(f1);
    RADIR_FIELD(f2);
    RADIR_FIELD(f3);
    RADIR_FIELD(f4);
    RADIR_FIELD(d0);
    RADIR_FIELD(d1);
    RADIR_FIELD(b0);
    RADIR_FIELD(b1);
    RADIR_FIELD(b2);
    RADIR_FIELD(u0);
    RADIR_FIELD(u1);
    RADIR_FIELD(l0);
    RADIR_FIELD(s0);
    RADIR_FIELD(s1);
}

namespace
{
const managed::ImageDefinition kFieldImage = managed::MakeImageDefinition<MixedFields>("BridgeFields.dll");
// Adds the image during static initialisation, ahead of the first call that starts the
// environment.
[[maybe_unused]] const bool kFieldImageAdded = (AddBridgeBenchmarkImage(kFieldImage), true);

// The native peer: the same 20 fields with a compiled transfer.
struct NativeMixedFields
{
    int32_t i[5] = {1, 2, 3, 4, 5};
    float f[5] = {1, 2, 3, 4, 5};
    double d[2] = {1, 2};
    bool b[3] = {true, false, true};
    uint8_t u[2] = {7, 8};
    int64_t l0 = 9;
    CoreString s0 {"first text"};
    CoreString s1 {"second text"};

    // One function serves both directions, so writing and reading visit the fields in the same
    // order; a stream has to be read back exactly as it was written.
    template<class T> void Transfer(T& transfer)
    {
        // The names repeat between the arrays, so i[0] and f[0] are both "a". That works for the
        // stream transfers used here, which go by order.
        static const char* const kNames[5] = {"a", "b", "c", "d", "e"};
        for (int n = 0; n < 5; ++n)
            transfer.Transfer(i[n], kNames[n]);
        for (int n = 0; n < 5; ++n)
            transfer.Transfer(f[n], kNames[n]);
        for (int n = 0; n < 2; ++n)
            transfer.Transfer(d[n], kNames[n]);
        for (int n = 0; n < 3; ++n)
        {
            transfer.Transfer(b[n], kNames[n]);
            // A bool takes less room than the wider fields around it, so the stream is padded
            // after each one. The reader runs the same call and skips the same padding.
            transfer.Align();
        }
        for (int n = 0; n < 2; ++n)
        {
            transfer.Transfer(u[n], kNames[n]);
            transfer.Align();
        }
        transfer.Transfer(l0, "l0");
        transfer.Transfer(s0, "s0");
        transfer.Transfer(s1, "s1");
    }
};

MixedFields* NewMixedFields()
{
    // The environment must be running before the class can be looked up and an instance allocated.
    StartBridgeBenchmarks();
    auto* script = static_cast<MixedFields*>(ScriptingObjectNew(managed::ClassOf<MixedFields>()));
    // Fields not set here keep the zero of a new object. The strings match those of the native
    // peer because text length changes the amount of data moved, while the value of a number does
    // not.
    script->i0 = 1;
    script->f0 = 1.0f;
    script->d0 = 2.0;
    script->b0 = true;
    script->l0 = 9;
    script->s0 = ScriptingStringNew("first text");
    script->s1 = ScriptingStringNew("second text");
    return script;
}

// The write step is a template parameter and may capture, while the read step is a plain function
// pointer and gets its object through target.
template<class Write>
void RunWriteRead(benchmark::State& state, Write write, void (*read)(StreamReadTransfer&, void*), void* target)
{
    for (auto _ : state)
    {
        // Writer and reader are made anew in each iteration, so their set-up is part of the time
        // for both the script and the native run.
        BlockMemoryCacheWriter writer(kMemSerialization);
        StreamWriteTransfer out(0);
        out.SetWriter(writer);
        write(out);
        // Completes the output before its blocks and length are handed to the reader.
        out.Complete();
        MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(writer.GetFileLength()), writer.GetCacheSize());
        StreamReadTransfer in(0);
        in.SetReader(reader, 0, writer.GetFileLength());
        read(in, target);
        // Using the end position keeps the compiler from treating the read as having no result.
        benchmark::DoNotOptimize(in.End());
    }
}
} // namespace

static void BM_ScriptFieldsWriteRead20(benchmark::State& state)
{
    MixedFields* script = NewMixedFields();
    // Static for two reasons: command lists cached in it stay available across iterations and
    // repeated runs, and the read lambda can use it without a capture, which its conversion to a
    // function pointer requires.
    static MonoScriptCache cache;
    cache.klass = ScriptingObjectGetClass(script);
    // Wraps the script pointer so that it can pass through the void pointer that the read function
    // receives.
    struct Target
    {
        MixedFields* script;
    } target {script};
    RunWriteRead(
        state, [&](StreamWriteTransfer& out) { TransferScriptInstance(out, script, cache.klass, &cache); },
        [](StreamReadTransfer& in, void* data)
        {
            MixedFields* instance = static_cast<Target*>(data)->script;
            TransferScriptInstance(in, instance, cache.klass, &cache);
        },
        &target);
}
BENCHMARK(BM_ScriptFieldsWriteRead20);

static void BM_NativeFieldsWriteRead20(benchmark::State& state)
{
    NativeMixedFields native;
    // Each iteration reads back into the struct it has just written, so the values, and with them
    // the amount of work, stay the same throughout.
    RunWriteRead(
        state, [&](StreamWriteTransfer& out) { native.Transfer(out); },
        [](StreamReadTransfer& in, void* data) { static_cast<NativeMixedFields*>(data)->Transfer(in); }, &native);
}
BENCHMARK(BM_NativeFieldsWriteRead20);
} // namespace BridgeBenchmarks
