#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"
#include "ScriptApi/Widgets/Tests/FixedGlyphFonts.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using RadirEngine::UI::HorizontalLayoutGroup;
using RadirEngine::UI::Image;
using RadirEngine::UI::LayoutElement;
using RadirEngine::UI::Text;
using RadirEngine::UI::VerticalLayout;

class UIFrameAllocations : public WidgetsTests::GraphicTest
{
protected:
    // The engine heap's allocations over 100 frames that follow `warmFrames` frames; each frame
    // is given its index.
    template<class Frame> static uint64_t AllocationsOver100Frames(int warmFrames, Frame frame)
    {
        for (int warm = 0; warm < warmFrames; ++warm)
            frame(warm);
        const uint64_t before = MemoryManager::GetThreadHeapAllocationCount();
        for (int index = warmFrames; index < warmFrames + 100; ++index)
            frame(index);
        return MemoryManager::GetThreadHeapAllocationCount() - before;
    }

    void TearDown() override
    {
        GraphicTest::TearDown();
        m_Fonts.Clear();
    }

    WidgetsTests::FixedGlyphFonts m_Fonts;
};

// The per-frame layout paths borrow their temporary lists from pools: once warm, a laid-out
// canvas (a column of rows of elements) whose sizes change every frame costs the engine's heap
// nothing.
TEST_F(UIFrameAllocations, ALaidOutCanvasChangingEveryFrameAllocatesNothingOnceWarm)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& column = NewRect("Column", &canvas, 300.0f, 280.0f);
    Add<VerticalLayout>(column)->SetSpacing(2.0f);
    std::vector<Radir::GameObject*> rows;
    std::vector<LayoutElement*> elements;
    for (int r = 0; r < 4; ++r)
    {
        Radir::GameObject& row = NewRect("Row", &column, 100.0f, 10.0f);
        Add<HorizontalLayoutGroup>(row);
        rows.push_back(&row);
        for (int c = 0; c < 5; ++c)
        {
            LayoutElement* element = Add<LayoutElement>(NewRect("Cell", &row, 10.0f, 10.0f));
            element->set_minWidth(4.0f);
            elements.push_back(element);
        }
    }
    auto frame = [&](int index) {
        for (size_t i = 0; i < elements.size(); ++i)
        {
            elements[i]->set_preferredWidth(10.0f + float((index + int(i)) % 3));
            elements[i]->set_preferredHeight(10.0f + float((index + int(i / 5)) % 4));
        }
        Draw();
    };
    for (int warm = 0; warm < 5; ++warm)
        frame(warm);
    const uint64_t probe = MemoryManager::GetThreadHeapAllocationCount();
    delete new std::vector<int>(16);
    ASSERT_GT(MemoryManager::GetThreadHeapAllocationCount(), probe) << "the count sees the engine's heap";

    const uint64_t before = MemoryManager::GetThreadHeapAllocationCount();
    for (int index = 5; index < 105; ++index)
        frame(index);
    EXPECT_EQ(MemoryManager::GetThreadHeapAllocationCount() - before, 0u);
    EXPECT_NE(Size(*rows[0], 1), Size(*rows[1], 1)) << "the rows were laid out";
}

// The graphic stages too: images laid out in rows whose sizes and colours change every frame are
// rebuilt (their meshes, the canvas renderers' geometry) and batched again each frame, from
// storage kept from the frames before.
TEST_F(UIFrameAllocations, LaidOutImagesRebuiltEveryFrameAllocateNothingOnceWarm)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& column = NewRect("Column", &canvas, 300.0f, 280.0f);
    Add<VerticalLayout>(column)->SetSpacing(2.0f);
    RadirEngine::Sprite* sprite = NewSprite(NewTexture(8, 8), {0, 0, 8, 8}, 100.0f);
    std::vector<Radir::GameObject*> cells;
    std::vector<LayoutElement*> elements;
    std::vector<Image*> images;
    for (int r = 0; r < 4; ++r)
    {
        Radir::GameObject& row = NewRect("Row", &column, 100.0f, 10.0f);
        Add<HorizontalLayoutGroup>(row);
        for (int c = 0; c < 5; ++c)
        {
            Radir::GameObject& cell = NewDrawn("Cell", row, 10.0f, 10.0f);
            cells.push_back(&cell);
            Image* image = Add<Image>(cell);
            if (c % 2 == 1)
                image->SetSprite(sprite);
            images.push_back(image);
            elements.push_back(Add<LayoutElement>(cell));
        }
    }
    auto frame = [&](int index) {
        for (size_t i = 0; i < elements.size(); ++i)
        {
            elements[i]->set_preferredWidth(10.0f + float((index + int(i)) % 3));
            elements[i]->set_preferredHeight(10.0f + float((index + int(i / 5)) % 4));
            const float shade = float((index + int(i)) % 5) / 4.0f;
            images[i]->SetColor({shade, 1.0f - shade, 0.5f, 1.0f});
        }
        Draw();
    };
    EXPECT_EQ(AllocationsOver100Frames(5, frame), 0u);
    EXPECT_GE(images[19]->GetCanvasRenderer()->get_absoluteDepth(), 0) << "the images were batched";
    EXPECT_NE(Size(*cells[0], 0), Size(*cells[1], 0)) << "the cells were laid out";
}

// Labels in a column whose texts change every frame: each is laid out again (text to UTF-8 and
// UTF-16, glyph quads, lines) and the column with it, from memory kept from the frames before.
// One text is longer than a short string's inline storage.
TEST_F(UIFrameAllocations, LaidOutLabelsWhoseTextsChangeEveryFrameAllocateNothingOnceWarm)
{
    RadirEngine::Font* font = m_Fonts.New(10);
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& column = NewRect("Column", &canvas, 300.0f, 280.0f);
    Add<VerticalLayout>(column);
    // Rooted in a managed list: the collector does not see the vector below.
    auto* words = managed::List<managed::String*>::New();
    for (const char* word : {"12", "345", "a longer label of text", "ab\ncd"})
        words->Add(managed::String::NewFromUTF8(word));
    std::vector<Radir::GameObject*> rows;
    std::vector<Text*> labels;
    for (int i = 0; i < 8; ++i)
    {
        Radir::GameObject& row = NewDrawn("Label", column, 200.0f, 20.0f);
        Text* label = Add<Text>(row);
        label->SetFont(font);
        rows.push_back(&row);
        labels.push_back(label);
    }
    auto frame = [&](int index) {
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->SetText(words->get_Item((index + int(i)) % words->get_Count()));
        Draw();
    };
    // Until each record in the meshes' rotation has held the longest text, some still grow.
    EXPECT_EQ(AllocationsOver100Frames(30, frame), 0u);
    EXPECT_GT(labels[0]->GetCanvasRenderer()->get_absoluteDepth(), -1) << "the labels were batched";
    EXPECT_NE(Size(*rows[0], 1), Size(*rows[3], 1)) << "one and two lines laid out";
}
} // namespace
