/*
 * Runs the text layout fuzz entry point over stored seeds and built texts as ordinary tests.
 * RunText packs its arguments into the same byte form as a seed file, and both paths end in
 * RunTextLayoutInput. The layouts are not compared with anything: a test passes when the calls
 * return.
 */
#include "Runtime/Fonts/Fuzz/TextLayoutFuzzInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Input form: one width byte, one height byte, then the code units in native byte order.
void RunText(uint8_t width, uint8_t height, const std::u16string& text)
{
    std::vector<uint8_t> input = {width, height};
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    input.insert(input.end(), bytes, bytes + text.size() * 2);
    RunTextLayoutInput(input.data(), input.size());
}

TEST(TextLayoutFuzzSeeds, EverySeedLaysOut)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RADIR_FONTS_SOURCE_DIR "/Fuzz/TextCorpus"))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        RunTextLayoutInput(bytes.data(), bytes.size());
        ++seeds;
    }
    // Without a minimum, an empty corpus directory would pass unnoticed.
    EXPECT_GE(seeds, 5);
}

// Deep nesting, every cut of a marked-up text (tags cut by the end and by the character limit),
// and lone surrogates inside and around tags.
TEST(TextLayoutFuzzSeeds, HostileMarkupStaysInBounds)
{
    std::u16string deep;
    for (int i = 0; i < 1000; ++i)
        deep += u"<b>";
    deep += u"x";
    for (int i = 0; i < 1000; ++i)
        deep += u"</b>";
    RunText(30, 0, deep);
    const std::u16string marked = u"a<color=red>b <size=30>c</size>\t<quad size=12 x=0.5 width=2>d</color>\n<i>e</i>";
    // The bound is inclusive, so both the empty and the whole text are run.
    for (size_t cut = 0; cut <= marked.size(); ++cut)
        for (uint8_t width : {0, 7, 40})
            RunText(width, uint8_t(cut % 3 == 0 ? 0 : 12), marked.substr(0, cut));
    RunText(10, 0, u"<\xD800>\xDC00<b>\xD800</b><color=\xDBFF>x</color>\xDFFF");
}
} // namespace
