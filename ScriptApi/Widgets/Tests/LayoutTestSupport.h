#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Tests/BindingTestSupport.h"

#include <string>
#include <vector>

// Rect-transform objects for the rebuild and layout tests, destroyed with the fixture, which also
// leaves the rebuild queue empty.
namespace WidgetsTests
{
class LayoutTest : public BindingTests::BindingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A rect `size` large (its size delta; default anchors and pivot, at the centre).
    Radir::GameObject& NewRect(
        const char* name, Radir::GameObject* parent = nullptr, float width = 100.0f, float height = 100.0f);
    // An object with a plain transform.
    Radir::GameObject& NewPlain(const char* name, Radir::GameObject* parent);
    template<class T> T* Add(Radir::GameObject& gameObject)
    {
        return static_cast<T*>(AddScript(gameObject, managed::ClassOf<T>()));
    }
    static managed::Object* AddScript(Radir::GameObject& gameObject, managed::Class* klass);
    // Destroys a root made by NewRect now.
    void DestroyRoot(Radir::GameObject& gameObject);
    static void SetEnabled(managed::Object* behaviour, bool enabled);
    static RadirEngine::RectTransform* RectOf(Radir::GameObject& gameObject);
    // The child's start along the axis, from its parent's left (0) or top (1) edge, as a group
    // placed it, and its size there.
    static float Inset(Radir::GameObject& child, int32_t axis);
    static float Size(Radir::GameObject& child, int32_t axis);

    // The layout queue: its length and the transform of an entry.
    static int32_t QueuedLayoutCount();
    static RadirEngine::Transform* QueuedLayoutTransform(int32_t index);

    // One canvas update, as the canvases' will-render event runs it.
    static void Update();
    static std::vector<std::string> TakeLog();
    // Log entries (errors and exceptions) that contain the text.
    static int CountLogged(const std::string& part);

private:
    std::vector<Radir::GameObject*> m_Roots;
};
} // namespace WidgetsTests
