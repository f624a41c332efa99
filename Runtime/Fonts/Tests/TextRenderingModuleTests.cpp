#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/Fonts/TextRenderingModule.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace
{
using TextRenderingModuleTest = DynamicFontTest;

TEST_F(TextRenderingModuleTest, IsPublishedFromCreationToDestruction)
{
    ASSERT_EQ(GetITextRendering(), nullptr);
    TextRendering::CreateTextRenderingModule();
    TextRendering::ITextRendering* text = GetITextRendering();
    ASSERT_NE(text, nullptr);
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    ASSERT_TRUE(Request("W"));
    const std::u16string characters = u"WW";
    EXPECT_EQ(text->GetCharacterIndexAtWidth(font, reinterpret_cast<const uint16_t*>(characters.data()), 2, 0, 0,
                  font.GetAdvance('W', 0, 0) + 1.0f),
        1);
    TextRendering::DestroyTextRenderingModule();
    EXPECT_EQ(GetITextRendering(), nullptr);
}
} // namespace
