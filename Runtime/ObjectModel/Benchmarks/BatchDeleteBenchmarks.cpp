#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/BatchDelete.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// An object whose destructor frees what it owns, as most engine objects do.
class DeletableObject : public Object
{
    RADIR_OBJECT_CLASS(DeletableObject, Object, 322)

public:
    DeletableObject(MemoryLabel label, ObjectCreationMode mode)
        : Object(label, mode)
        , m_Payload(kMemBaseObject)
        , m_Names(kMemBaseObject)
    {
        m_Payload.resize_initialized(48, 1.0f);
        for (int i = 0; i < 4; ++i)
            m_Names.push_back(CoreString("a name long enough to live on the heap"));
    }

private:
    dynamic_array<float> m_Payload;
    dynamic_array<CoreString> m_Names;
};
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(DeletableObject)

namespace
{
void PrepareObjectModel()
{
    static const bool prepared = []
    {
        RunStartupCallbacks();
        DeletableObject::RegisterClass();
        Object::BuildClassRegistry();
        return true;
    }();
    (void)prepared;
}

// Main-thread time per destroyed object: with the thread only the detaching under the map's
// lock stays on the main thread, without it the destructors and frees run there too.
void DestroyObjects(benchmark::State& state, bool onDeletionThread)
{
    PrepareObjectModel();
    if (onDeletionThread)
        StartBatchDeleteThread();
    const int count = int(state.range(0));
    std::vector<InstanceID> ids(size_t(count), 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (InstanceID& id : ids)
            id = Object::CreateByClassID(DeletableObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault)
                     ->GetInstanceID();
        state.ResumeTiming();
        DeleteObjectsByInstanceID(ids.data(), int32_t(ids.size()));
    }
    StopBatchDeleteThread();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DestroyObjects_BatchDeletionOn(benchmark::State& state)
{
    DestroyObjects(state, true);
}
void BM_DestroyObjects_BatchDeletionOff(benchmark::State& state)
{
    DestroyObjects(state, false);
}
} // namespace

BENCHMARK(BM_DestroyObjects_BatchDeletionOn)->Arg(256)->Arg(4096);
BENCHMARK(BM_DestroyObjects_BatchDeletionOff)->Arg(256)->Arg(4096);
