#pragma once

#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/ObjectModel/RectTransform.h"

#include <algorithm>
#include <functional>

// Cameras, canvases and plain rect-transform objects on game objects destroyed after each test.
class CanvasTest : public CameraTest
{
protected:
    // A canvas on an inactive game object, set up by `setup` and then activated (after parenting),
    // so that it joins the managers with its settings in place.
    UI::Canvas& MakeCanvas(const char* name, int32_t mode, Transform* parent = nullptr,
        const std::function<void(UI::Canvas&)>& setup = nullptr)
    {
        Radir::GameObject* gameObject = CreateGameObjectHidden(name, false, 0, "RectTransform", "Canvas", nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent);
        else
            m_GameObjects.push_back(gameObject);
        auto* canvas = static_cast<UI::Canvas*>(gameObject->GetComponentExactClass(UI::Canvas::kClassID));
        canvas->SetRenderMode(mode);
        if (setup)
            setup(*canvas);
        gameObject->Activate();
        return *canvas;
    }

    // An active game object with a rect transform (and the named component, if any).
    Radir::GameObject& MakeElement(const char* name, Transform* parent, const char* component = nullptr)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "RectTransform", component, nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent);
        else
            m_GameObjects.push_back(gameObject);
        return *gameObject;
    }

    static UI::RectTransform& RectOf(UI::Canvas& canvas)
    {
        return *static_cast<UI::RectTransform*>(canvas.GetGameObject().GetComponentExactClass(UI::RectTransform::kClassID));
    }

    static Transform* TransformOf(Radir::Component& component) { return component.GetGameObject().GetTransform(); }

    static int ListIndex(UI::Canvas& canvas) { return UI::GetCanvasManager().GetRenderOrder(&canvas); }
    static bool IsNestedIn(UI::Canvas& child, UI::Canvas& parent)
    {
        const auto& nested = parent.GetNestedCanvases();
        return std::find(nested.begin(), nested.end(), &child) != nested.end();
    }
};
