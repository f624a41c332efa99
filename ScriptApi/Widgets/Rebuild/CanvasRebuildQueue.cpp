#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Rebuild/ClipperSet.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <string>

namespace RadirEngine::UI
{
namespace
{
// Layout records compare by their root (one record per root); everything else by identity.
managed::Object* EqualityKeyOf(CanvasElement* element)
{
    if (managed::IsInstanceOf(element, managed::ClassOf<LayoutRebuildEntry>()))
    {
        auto* entry = reinterpret_cast<LayoutRebuildEntry*>(element);
        if (entry->root != nullptr)
            return entry->root;
    }
    return element;
}

std::string TextOf(CanvasElement* element)
{
    managed::String* text = nullptr;
    if (managed::IsInstanceOf(element, managed::ClassOf<LayoutRebuildEntry>()))
        text = reinterpret_cast<LayoutRebuildEntry*>(element)->ToString();
    else if (managed::IsInstanceOf(element, managed::ClassOf<RadirEngine::Object>()))
        text = reinterpret_cast<RadirEngine::Object*>(element)->ToString();
    if (text != nullptr)
        return text->ToUTF8();
    return element->GetClass()->GetType()->GetFullName();
}

void LogRefused(const char* prefix, CanvasElement* element, const char* suffix)
{
    const std::string message = prefix + TextOf(element) + suffix;
    ScriptLog::Error(managed::String::NewFromUTF8(message.c_str()));
}

void LogRemovalDuringRebuild(CanvasElement* element)
{
    LogRefused(
        "Trying to remove ", element, " from the rebuild list while a rebuild loop is running. This is not supported.");
}

bool IsValid(CanvasElement* element)
{
    if (element == nullptr)
        return false;
    if (managed::IsInstanceOf(element, managed::ClassOf<RadirEngine::Object>()))
        return RadirEngine::Object::op_Implicit(reinterpret_cast<RadirEngine::Object*>(element));
    return true;
}
} // namespace

void CanvasRebuildQueue::Construct()
{
    layoutQueue = ElementList::New();
    graphicQueue = ElementList::New();
    layoutKeys = managed::Dictionary<managed::Object*, CanvasElement*>::New();
    const managed::Method* perform = managed::ClassOf<CanvasRebuildQueue>()->FindMethod("PerformUpdate", 0, 0);
    Canvas::add_willRenderCanvases(static_cast<WillRenderCanvases*>(
        managed::CreateDelegate(managed::ClassOf<WillRenderCanvases>(), this, perform)));
}

CanvasRebuildQueue* CanvasRebuildQueue::GetInstance()
{
    if (s_Instance == nullptr)
        s_Instance = managed::New<CanvasRebuildQueue>();
    return s_Instance;
}

bool CanvasRebuildQueue::TryRegisterForLayoutRebuild(CanvasElement* element)
{
    return GetInstance()->InternalRegisterForLayout(element);
}

bool CanvasRebuildQueue::TryRegisterForGraphicRebuild(CanvasElement* element)
{
    return GetInstance()->InternalRegisterForGraphic(element);
}

void CanvasRebuildQueue::Unregister(CanvasElement* element)
{
    GetInstance()->InternalUnregister(element);
}

bool CanvasRebuildQueue::InternalRegisterForLayout(CanvasElement* element)
{
    // Accepted during the layout stages too: the stage loops read the count again.
    managed::Object* key = EqualityKeyOf(element);
    if (!layoutKeys->TryAdd(key, element))
        return false;
    layoutQueue->Add(element);
    return true;
}

bool CanvasRebuildQueue::InternalRegisterForGraphic(CanvasElement* element)
{
    if (performingGraphicUpdate)
    {
        LogRefused("Trying to add ", element,
            " for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.");
        return false;
    }
    return graphicQueue->AddUnique(element);
}

void CanvasRebuildQueue::InternalUnregister(CanvasElement* element)
{
    if (performingLayoutUpdate)
        LogRemovalDuringRebuild(element);
    else
    {
        // Found before the notice: a record's notice returns it to its pool, which forgets its root.
        CanvasElement* queued = nullptr;
        if (layoutKeys->TryGetValue(EqualityKeyOf(element), queued))
            RemoveLayoutAt(layoutQueue->IndexOf(queued));
        CanvasElement::LayoutCompleteOf(element);
    }
    if (performingGraphicUpdate)
        LogRemovalDuringRebuild(element);
    else
    {
        CanvasElement::GraphicUpdateCompleteOf(element);
        graphicQueue->Remove(element);
    }
}

void CanvasRebuildQueue::RemoveLayoutAt(int32_t index)
{
    CanvasElement* element = layoutQueue->get_Item(index);
    layoutKeys->Remove(EqualityKeyOf(element));
    layoutQueue->RemoveAt(index);
}

// Backwards, so the entry that removal swaps into a freed index has been seen already.
void CanvasRebuildQueue::RemoveDeadEntries()
{
    for (int32_t i = layoutQueue->get_Count() - 1; i >= 0; --i)
    {
        CanvasElement* element = layoutQueue->get_Item(i);
        if (element == nullptr)
            RemoveLayoutAt(i);
        else if (CanvasElement::IsDestroyedOf(element))
        {
            RemoveLayoutAt(i);
            CanvasElement::LayoutCompleteOf(element);
        }
    }
    for (int32_t i = graphicQueue->get_Count() - 1; i >= 0; --i)
    {
        CanvasElement* element = graphicQueue->get_Item(i);
        if (element == nullptr)
            graphicQueue->RemoveAt(i);
        else if (CanvasElement::IsDestroyedOf(element))
        {
            graphicQueue->RemoveAt(i);
            CanvasElement::GraphicUpdateCompleteOf(element);
        }
    }
}

int32_t CanvasRebuildQueue::AncestorCount(CanvasElement* element)
{
    int32_t count = 0;
    Transform* transform = element != nullptr ? CanvasElement::TransformOf(element) : nullptr;
    if (!RadirEngine::Object::op_Implicit(transform))
        return 0;
    for (Transform* parent = transform->get_parent(); parent != nullptr; parent = parent->get_parent())
        ++count;
    return count;
}

// Each stage reads the count again, so an element queued by an earlier element of the same
// stage is rebuilt in this stage and the later ones.
void CanvasRebuildQueue::RunStages(ElementList* queue, CanvasUpdateStage first, CanvasUpdateStage last)
{
    for (int32_t stage = int32_t(first); stage <= int32_t(last); ++stage)
    {
        for (int32_t i = 0; i < queue->get_Count(); ++i)
        {
            CanvasElement* element = queue->get_Item(i);
            if (!IsValid(element))
                continue;
            try
            {
                CanvasElement::RebuildOf(element, CanvasUpdateStage(stage));
            }
            catch (const managed::ThrownException& thrown)
            {
                Transform* context = nullptr;
                try
                {
                    context = CanvasElement::TransformOf(element);
                }
                catch (const managed::ThrownException&)
                {
                }
                ScriptLog::Exception(thrown.GetException(), context);
            }
        }
    }
}

void CanvasRebuildQueue::ClearLayoutQueue()
{
    layoutQueue->Clear();
    layoutKeys->Clear();
}

void CanvasRebuildQueue::PerformUpdate()
{
    RemoveDeadEntries();
    performingLayoutUpdate = true;
    layoutQueue->Sort([](CanvasElement* a, CanvasElement* b) { return AncestorCount(a) < AncestorCount(b); });
    RunStages(layoutQueue, CanvasUpdateStage::Prelayout, CanvasUpdateStage::PostLayout);
    for (int32_t i = 0; i < layoutQueue->get_Count(); ++i)
        CanvasElement::LayoutCompleteOf(layoutQueue->get_Item(i));
    ClearLayoutQueue();
    performingLayoutUpdate = false;

    ClipperSet::Cull();

    performingGraphicUpdate = true;
    RunStages(graphicQueue, CanvasUpdateStage::PreRender, CanvasUpdateStage::LatePreRender);
    for (int32_t i = 0; i < graphicQueue->get_Count(); ++i)
        CanvasElement::GraphicUpdateCompleteOf(graphicQueue->get_Item(i));
    graphicQueue->Clear();
    performingGraphicUpdate = false;
}

RADIR_MANAGED_CLASS(CanvasRebuildQueue, managed::Object, kWidgetsNamespace, "CanvasRebuildQueue")
{
    builder.Sealed();
    RADIR_FIELD(performingLayoutUpdate).Private();
    RADIR_FIELD(performingGraphicUpdate).Private();
    RADIR_FIELD(layoutQueue).Private();
    RADIR_FIELD(graphicQueue).Private();
    RADIR_FIELD(layoutKeys).Private();
    RADIR_STATIC_FIELD(s_Instance).Private();
    RADIR_CONSTRUCTOR(Construct).Private();
    RADIR_METHOD(GetInstance);
    RADIR_METHOD(RegisterForLayoutRebuild);
    RADIR_METHOD(TryRegisterForLayoutRebuild);
    RADIR_METHOD(RegisterForGraphicRebuild);
    RADIR_METHOD(TryRegisterForGraphicRebuild);
    RADIR_METHOD(Unregister);
    RADIR_METHOD(IsRebuildingLayout);
    RADIR_METHOD(IsRebuildingGraphics);
    RADIR_METHOD(PerformUpdate).Private();
    RADIR_METHOD(AncestorCount).Private();
}
} // namespace RadirEngine::UI
