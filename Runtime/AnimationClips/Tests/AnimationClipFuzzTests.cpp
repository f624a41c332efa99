#include "Runtime/AnimationClips/Fuzz/AnimationClipFuzzInput.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace
{
class AnimationClipFuzzInput : public AnimationClipTest
{
protected:
    // A clip with every kind of content, compressed rotations included.
    std::vector<uint8_t> SampleStream(bool compressed)
    {
        AnimationClip& clip = NewClip();
        clip.m_Compressed = compressed;
        QuaternionCurve rotation;
        rotation.path = "Hips";
        rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
        rotation.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0.6f, 0, 0.8f)));
        clip.m_RotationCurves.push_back(rotation);
        Vector3Curve position;
        position.path = "Hips";
        position.curve.AddKey(KeyframeTpl<Vector3f>(0.5f, Vector3f(1, 2, 3)));
        clip.m_PositionCurves.push_back(position);
        FloatCurve property;
        property.attribute = "m_Enabled";
        property.classID = 114;
        property.curve.AddKey(Keyframe(0.0f, 1.0f));
        clip.m_FloatCurves.push_back(property);
        PPtrCurve sprite;
        sprite.attribute = "m_Sprite";
        sprite.classID = 212;
        sprite.curve.push_back(PPtrKeyframe {0.25f, PPtr<Object>()});
        clip.m_PPtrCurves.push_back(sprite);
        AnimationEvent event;
        event.time = 0.5f;
        event.functionName = "OnStep";
        clip.m_Events.push_back(event);
        return WriteObject(clip);
    }
};

// The big-endian form of a run of 32-bit values.
void SwapEveryWord(std::vector<uint8_t>& bytes)
{
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        std::swap(bytes[at], bytes[at + 3]);
        std::swap(bytes[at + 1], bytes[at + 2]);
    }
}

std::vector<uint8_t> Input(uint8_t selector, const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> input = {selector};
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}

// The seeds of the fuzz target and mutations of them, as a quick stand-in for a fuzzing run: every
// reader must finish without a fault, whatever the bytes. The big-endian seed is the native stream
// with its words swapped (its bytes and strings then read as damage, which is the point).
TEST_F(AnimationClipFuzzInput, SeedsAndTheirMutationsLoadWithoutAFault)
{
    std::vector<uint8_t> swapped = SampleStream(false);
    SwapEveryWord(swapped);
    const std::vector<std::vector<uint8_t>> seeds
        = {Input(0, SampleStream(false)), Input(0x10, SampleStream(true)), Input(1, swapped)};
    if (const char* folder = std::getenv("RADIR_WRITE_CLIP_CORPUS"))
    {
        const char* names[] = {"clip-native", "clip-compressed", "clip-swapped"};
        for (size_t i = 0; i < seeds.size(); ++i)
            std::ofstream(std::string(folder) + "/" + names[i], std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[i].data()), std::streamsize(seeds[i].size()));
    }
    std::mt19937 random(106);
    for (const std::vector<uint8_t>& seed : seeds)
    {
        RunAnimationClipInput(seed.data(), seed.size());
        for (int round = 0; round < 300; ++round)
        {
            std::vector<uint8_t> input = seed;
            const int changes = 1 + int(random() % 4);
            for (int i = 0; i < changes; ++i)
            {
                const size_t at = 1 + random() % (input.size() - 1);
                input[at] = uint8_t(random() % 3 == 0 ? 0xFF : random());
            }
            if (random() % 4 == 0)
                input.resize(1 + random() % input.size());
            RunAnimationClipInput(input.data(), input.size());
        }
    }
    RunAnimationClipInput(nullptr, 0);
}
} // namespace
