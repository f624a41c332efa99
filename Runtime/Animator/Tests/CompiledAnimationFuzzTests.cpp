/*
 * Feeds compiled animation streams, intact and then damaged, to the fuzz target's entry function;
 * the test passes if the calls return.
 */
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/ControllerStreams.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Puts a five-byte head, the selector and four zero bytes, in front of the stream.
std::vector<uint8_t> Input(uint8_t selector, const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> input = {selector, 0, 0, 0, 0};
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}

// The fuzz target's seeds, and mutations of them as a quick stand-in for a fuzzing run: every
// reader must finish without a fault whatever the bytes.
TEST(CompiledAnimationFuzzInput, SeedsAndTheirMutationsLoadWithoutAFault)
{
    CompiledMuscleClipOwner clip;
    clip.muscleClip = CreateDefaultMuscleClip(clip.allocator);
    std::vector<uint8_t> muscle = WriteBytes(clip);
    // The first four written bytes are dropped before the two muscle clip seeds are made.
    muscle.erase(muscle.begin(), muscle.begin() + 4);
    const std::vector<std::vector<uint8_t>> seeds = {Input(0, kSampleControllerLittleEndian),
        Input(0x11, kSampleControllerBigEndian), Input(2, muscle), Input(3, muscle)};
    // The fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 random(103);
    TransferLogCapture log;
    for (const std::vector<uint8_t>& seed : seeds)
    {
        RunCompiledAnimationInput(seed.data(), seed.size());
        for (int round = 0; round < 200; ++round)
        {
            std::vector<uint8_t> input = seed;
            const int changes = 1 + int(random() % 4);
            for (int i = 0; i < changes; ++i)
            {
                // Starts at 1 so that the selector survives and the input still reaches the seed's
                // reader.
                const size_t at = 1 + random() % (input.size() - 1);
                input[at] = uint8_t(random() % 3 == 0 ? 0xFF : random());
            }
            // The new length runs from 1 to the present size, so the cut may fall inside the head
            // but never removes the selector.
            if (random() % 4 == 0)
                input.resize(1 + random() % input.size());
            RunCompiledAnimationInput(input.data(), input.size());
        }
    }
    RunCompiledAnimationInput(nullptr, 0);
}
} // namespace
