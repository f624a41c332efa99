/*
 * Builds game objects, transforms and script assets in the session and lists them with their path
 * IDs for writing. Objects take their IDs in the order they are added, scripts from a range of
 * their own, and Finish has to run last, as it marks the active objects and sorts the list.
 */
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"

#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/ObjectModel/RectTransform.h"

#include <algorithm>

Radir::GameObject* LevelSceneWriter::RectObject(const char* name, Transform* parent)
{
    Radir::GameObject* gameObject = Make(name, UI::RectTransform::kClassID, 0.0f, 0.0f, parent);
    if (gameObject == nullptr)
        return nullptr;
    auto* rect = static_cast<UI::RectTransform*>(gameObject->GetTransform());
    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect->SetSizeDelta(Vector2f(0.0f, 0.0f));
    return gameObject;
}

Radir::GameObject* LevelSceneWriter::UiObject(const char* name, Transform* parent)
{
    Radir::GameObject* gameObject = RectObject(name, parent);
    if (gameObject != nullptr)
        Native<UI::CanvasRenderer>(*gameObject);
    return gameObject;
}

void LevelSceneWriter::Finish()
{
    // One activated object serves as a template and is not added to the entries, so it is not
    // stored.
    Radir::GameObject* active = m_Active.empty() ? nullptr : m_Session.Create<Radir::GameObject>();
    if (active != nullptr)
        active->Activate();
    for (Radir::GameObject* gameObject : m_Active)
    {
        // Layer, tag and name go to the template first, so that copying its state back leaves
        // these three as they were.
        active->SetLayer(int(gameObject->GetLayer()));
        active->SetTag(gameObject->GetTag());
        active->SetName(gameObject->GetName());
        Radir::GameObject::CopyGameObjectState(*active, *gameObject);
    }
    // Script IDs start at 1 and the others at 1000: 1000, 1001, 1 becomes 1, 1000, 1001.
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
        [](const WriteObjectEntry& a, const WriteObjectEntry& b) { return a.pathID < b.pathID; });
}

Radir::GameObject* LevelSceneWriter::Make(
    const char* name, int transformClass, float x, float y, Transform* parent)
{
    auto* gameObject = m_Session.Create<Radir::GameObject>();
    auto* transform = static_cast<Transform*>(m_Session.Create(transformClass));
    if (gameObject == nullptr || transform == nullptr)
        return Fail<Radir::GameObject>();
    gameObject->SetName(name);
    gameObject->AttachComponent(*transform);
    if (parent != nullptr)
        transform->SetParent(parent, kSetParentKeepLocalPose);
    transform->SetLocalPosition(Vector3f(x, y, 0.0f));
    Add(gameObject);
    Add(transform);
    return gameObject;
}

MonoScript* LevelSceneWriter::ScriptAsset(const char* className, const char* namespaze, const char* image)
{
    // The image is not part of the key, so a class name asked for again returns the first script
    // made for it.
    const std::string key = std::string(namespaze) + "." + className;
    auto found = m_Scripts.find(key);
    if (found != m_Scripts.end())
        return found->second;
    MonoScript* script = m_Session.Create<MonoScript>();
    if (script == nullptr)
        return nullptr;
    script->SetName(className);
    script->Init(CoreString(), className, namespaze, image, false);
    script->RebuildScriptCache();
    // Pushed directly rather than through Add, which would give it an ID from 1000 up.
    m_Entries.push_back({script, m_NextScriptPathID++});
    m_Scripts.emplace(key, script);
    return script;
}
