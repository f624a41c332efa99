#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Animation/AnimatorClipInfo.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cstdio>

// Prints the managed layout of the records native code copies byte for byte, one line per field
// ("record-layout <record> <field> <offset>", offsets within the unboxed value), for
// RecordLayouts.py to compare with ctypes structures built from the records' tables.
namespace RecordLayoutCases
{
template<class T> void PrintLayout(const char* record)
{
    managed::Class* klass = managed::ClassOf<T>();
    std::printf("record-layout %s size %d\n", record, klass->GetValueSize());
    for (const managed::Field* field : klass->GetFields())
    {
        if (!field->IsStatic())
            std::printf("record-layout %s %s %d\n", record, field->GetName(),
                field->GetOffset() - int32_t(sizeof(managed::Object)));
    }
}

TEST(RecordLayouts, PrintTheManagedLayoutsOfTheCopiedRecords)
{
    PrintLayout<RadirEngine::AnimatorStateInfo>("AnimatorStateInfo");
    PrintLayout<RadirEngine::AnimatorTransitionInfo>("AnimatorTransitionInfo");
    PrintLayout<RadirEngine::AnimatorClipInfo>("AnimatorClipInfo");
    PrintLayout<RadirEngine::ParticleSystemParticle>("Particle");
    PrintLayout<RadirEngine::ParticleSystemEmitParams>("EmitParams");
    std::fflush(stdout);
    EXPECT_EQ(managed::ClassOf<RadirEngine::ParticleSystemEmitParams>()->GetValueSize(), 124);
}
} // namespace RecordLayoutCases
