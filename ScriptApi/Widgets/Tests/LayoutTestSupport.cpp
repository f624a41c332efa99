/*
 * Builds small object trees for the layout tests, runs the canvas rebuild queue over them and
 * reads back what happened. Objects made without a parent are kept in a list of roots; children
 * hang below them and go when their root is destroyed. Scripts write their calls to the shared
 * widget log, which a test takes after an update. The queue and the log outlive a single test, so
 * set-up and tear-down clear them.
 */
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace WidgetsTests
{
void LayoutTest::SetUp()
{
    BindingTest::SetUp();
    WidgetLog().clear();
}

void LayoutTest::TearDown()
{
    // The roots go first, so that the update below finds their queued elements already destroyed.
    for (Radir::GameObject* gameObject : m_Roots)
        DestroyObjectWithChecks(gameObject, true);
    m_Roots.clear();
    // Whatever is still queued is destroyed now: the update drops it.
    RadirEngine::UI::CanvasRebuildQueue::GetInstance()->PerformUpdate();
    WidgetLog().clear();
    BindingTest::TearDown();
}

Radir::GameObject& LayoutTest::NewRect(const char* name, Radir::GameObject* parent, float width, float height)
{
    Radir::GameObject* gameObject = CreateGameObject(name, "RectTransform", nullptr);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform());
    else
        m_Roots.push_back(gameObject);
    RectOf(*gameObject)->set_sizeDelta({width, height});
    return *gameObject;
}

// The parent is required: the object is not entered among the roots, so its parent's destruction
// is what removes it.
Radir::GameObject& LayoutTest::NewPlain(const char* name, Radir::GameObject* parent)
{
    Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    gameObject->GetTransform()->SetParent(parent->GetTransform());
    return *gameObject;
}

// A component that cannot be added fails the expectation but does not stop the test; the caller
// then gets null.
managed::Object* LayoutTest::AddScript(Radir::GameObject& gameObject, managed::Class* klass)
{
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    EXPECT_NE(behaviour, nullptr) << error.c_str();
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

void LayoutTest::DestroyRoot(Radir::GameObject& gameObject)
{
    // Taken off the list first, or TearDown would destroy the same object a second time.
    m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), &gameObject), m_Roots.end());
    DestroyObjectWithChecks(&gameObject, true);
}

void LayoutTest::SetEnabled(managed::Object* behaviour, bool enabled)
{
    static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(behaviour))->SetEnabled(enabled);
}

RadirEngine::RectTransform* LayoutTest::RectOf(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(gameObject.GetTransform()));
}

float LayoutTest::Inset(Radir::GameObject& child, int32_t axis)
{
    RadirEngine::RectTransform* rect = RectOf(child);
    const float size = Size(child, axis);
    // Both formulas assume the child is anchored to the parent's left or top edge. With size 40,
    // pivot 0.5 and an anchored x of 30, the inset is 30 - 20 = 10. Vertically y grows upwards, so
    // an anchored y of -30 gives 30 - 40 * 0.5 = 10.
    if (axis == 0)
        return rect->get_anchoredPosition().x - size * rect->get_pivot().x;
    return -rect->get_anchoredPosition().y - size * (1.0f - rect->get_pivot().y);
}

float LayoutTest::Size(Radir::GameObject& child, int32_t axis)
{
    return axis == 0 ? RectOf(child)->get_rect().GetWidth() : RectOf(child)->get_rect().GetHeight();
}

int32_t LayoutTest::QueuedLayoutCount()
{
    return RadirEngine::UI::CanvasRebuildQueue::GetInstance()->layoutQueue->get_Count();
}

RadirEngine::Transform* LayoutTest::QueuedLayoutTransform(int32_t index)
{
    return RadirEngine::UI::CanvasElement::TransformOf(
        RadirEngine::UI::CanvasRebuildQueue::GetInstance()->layoutQueue->get_Item(index));
}

void LayoutTest::Update()
{
    RadirEngine::UI::CanvasRebuildQueue::GetInstance(); // subscribes on first use
    RadirEngine::Canvas::SendWillRenderCanvases();
}

// Swapping empties the shared log, so a later call returns just what was noted since this one.
std::vector<std::string> LayoutTest::TakeLog()
{
    std::vector<std::string> log;
    log.swap(WidgetLog());
    return log;
}

int LayoutTest::CountLogged(const std::string& part)
{
    int count = 0;
    // An entry counts once however often the text occurs in it.
    for (const BindingTests::LogEntries::Entry& entry : BindingTests::LogEntries::Entries())
        count += entry.message.find(part) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace WidgetsTests
