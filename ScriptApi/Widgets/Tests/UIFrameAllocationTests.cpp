#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using RadirEngine::UI::HorizontalLayoutGroup;
using RadirEngine::UI::LayoutElement;
using RadirEngine::UI::VerticalLayout;

class UIFrameAllocations : public WidgetsTests::GraphicTest
{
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
} // namespace
