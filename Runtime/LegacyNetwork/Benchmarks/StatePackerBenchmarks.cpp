// One state-update pass over 100 transform views (position, rotation, scale) with delta
// compression against their last sent records, beside writing the same floats raw. Counter: bits
// per update; an unchanged value costs 1.
#include "Runtime/LegacyNetwork/StatePacker.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kViews = 100;

// Scale starts at 1 on each axis while position and rotation keep their types' own defaults. None
// of the ten floats is random, so runs can be compared.
struct TransformState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale {1, 1, 1};
};

// The argument picks the case: 0 leaves the views untouched after the first pass, 1 changes
// position.x in each pass. The other nine floats stay put in both cases.
void PackTransforms(benchmark::State& state)
{
    const bool moving = state.range(0) != 0;
    std::vector<TransformState> views(kViews);
    std::vector<std::vector<uint8_t>> records(kViews);
    transport::BitStream stream;
    uint64_t bits = 0;
    int frame = 0;
    for (auto _ : state)
    {
        stream.Reset();
        ++frame;
        for (int i = 0; i < kViews; ++i)
        {
            TransformState& view = views[size_t(i)];
            // With i = 3, x goes from 3.5 in frame 1 to 4.0 in frame 2. That step of 0.5 is far
            // above the 0.001 passed to Serialize, so the move counts as a change.
            if (moving)
                view.position.x = float(frame) * 0.5f + float(i);
            std::vector<uint8_t> record;
            record.reserve(40);
            // Empty on the first pass, so the packer gets size 0 and has nothing to compare with.
            // Later it is the record built one pass earlier.
            const std::vector<uint8_t>& previous = records[size_t(i)];
            StatePacker packer(stream, &record, previous.data(), int32_t(previous.size()), false);
            packer.Serialize(view.position, 0.001f);
            packer.Serialize(view.rotation, 0.001f);
            packer.Serialize(view.scale, 0.001f);
            // The packer was given a raw pointer into the previous record, so the swap has to wait
            // until the last Serialize call.
            records[size_t(i)].swap(record);
        }
        // Reset at the top of the pass means this adds only the current pass; dividing by the
        // iterations later gives the average.
        bits += stream.GetNumberOfBitsUsed();
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.counters["bits/update"] = benchmark::Counter(double(bits) / double(state.iterations()));
}
BENCHMARK(PackTransforms)->Arg(0)->Arg(1);

// The baseline writes 10 floats for each of 100 views, 1000 WriteFloat calls a pass, with no
// record and no comparison.
void RawFloatWrites(benchmark::State& state)
{
    std::vector<TransformState> views(kViews);
    transport::BitStream stream;
    uint64_t bits = 0;
    for (auto _ : state)
    {
        stream.Reset();
        for (const TransformState& view : views)
        {
            for (float value : {view.position.x, view.position.y, view.position.z, view.rotation.x, view.rotation.y,
                     view.rotation.z, view.rotation.w, view.scale.x, view.scale.y, view.scale.z})
                stream.WriteFloat(value);
        }
        bits += stream.GetNumberOfBitsUsed();
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.counters["bits/update"] = benchmark::Counter(double(bits) / double(state.iterations()));
}
BENCHMARK(RawFloatWrites);
} // namespace
