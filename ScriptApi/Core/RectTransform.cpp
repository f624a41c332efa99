#include "ScriptApi/Core/RectTransform.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
namespace
{
using RectTransformVector2Call = void (*)(RectTransform*, Vector2*);

void LogCornerError(const char* text)
{
    RADIR_INTERNAL_CALL(void (*)(int32_t, managed::String*, Object*),
        "RadirEngine.DebugLogHandler::Internal_Log(RadirEngine.LogType,System.String,RadirEngine.Object)")(
        0, managed::String::NewFromUTF8(text), nullptr);
}
} // namespace

void ReapplyDrivenProperties::Invoke(RectTransform* driven)
{
    for (ReapplyDrivenProperties* handler = this; handler != nullptr; handler = handler->next)
        reinterpret_cast<Function>(handler->function)(handler->target, driven);
}

ReapplyDrivenProperties* ReapplyDrivenProperties::Create(Function function, managed::Object* target)
{
    auto* handler = managed::New<ReapplyDrivenProperties>();
    handler->function = reinterpret_cast<void*>(function);
    handler->target = target;
    handler->next = nullptr;
    return handler;
}

Rect RectTransform::get_rect()
{
    Rect value {};
    RADIR_INTERNAL_CALL(void (*)(RectTransform*, Rect*), "RadirEngine.RectTransform::INTERNAL_get_rect(RadirEngine.Rect&)")(
        this, &value);
    return value;
}

#define RADIR_RECT_VECTOR2_PROPERTY(Getter, Setter, Name)                                                              \
    Vector2 RectTransform::Getter()                                                                                    \
    {                                                                                                                  \
        Vector2 value {};                                                                                              \
        RADIR_INTERNAL_CALL(RectTransformVector2Call,                                                                  \
            "RadirEngine.RectTransform::INTERNAL_get_" Name "(RadirEngine.Vector2&)")(this, &value);                   \
        return value;                                                                                                  \
    }                                                                                                                  \
    void RectTransform::Setter(Vector2 value)                                                                          \
    {                                                                                                                  \
        RADIR_INTERNAL_CALL(RectTransformVector2Call,                                                                  \
            "RadirEngine.RectTransform::INTERNAL_set_" Name "(RadirEngine.Vector2&)")(this, &value);                   \
    }

RADIR_RECT_VECTOR2_PROPERTY(get_anchorMin, set_anchorMin, "anchorMin")
RADIR_RECT_VECTOR2_PROPERTY(get_anchorMax, set_anchorMax, "anchorMax")
RADIR_RECT_VECTOR2_PROPERTY(get_anchoredPosition, set_anchoredPosition, "anchoredPosition")
RADIR_RECT_VECTOR2_PROPERTY(get_sizeDelta, set_sizeDelta, "sizeDelta")
RADIR_RECT_VECTOR2_PROPERTY(get_pivot, set_pivot, "pivot")
#undef RADIR_RECT_VECTOR2_PROPERTY

void RectTransform::AddReapplyHandler(ReapplyDrivenProperties* handler)
{
    if (handler == nullptr)
        return;
    ReapplyDrivenProperties* copy = ReapplyDrivenProperties::Create(reinterpret_cast<ReapplyDrivenProperties::Function>(handler->function), handler->target);
    if (reapplyDrivenProperties == nullptr)
    {
        reapplyDrivenProperties = copy;
        return;
    }
    ReapplyDrivenProperties* last = reapplyDrivenProperties;
    while (last->next != nullptr)
        last = last->next;
    last->next = copy;
}

// The last registration of the same function and target goes, as a delegate removal does.
void RectTransform::RemoveReapplyHandler(ReapplyDrivenProperties* handler)
{
    if (handler == nullptr)
        return;
    ReapplyDrivenProperties** found = nullptr;
    for (ReapplyDrivenProperties** link = &reapplyDrivenProperties; *link != nullptr; link = &(*link)->next)
    {
        if ((*link)->function == handler->function && (*link)->target == handler->target)
            found = link;
    }
    if (found != nullptr)
        *found = (*found)->next;
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    if (reapplyDrivenProperties != nullptr)
        reapplyDrivenProperties->Invoke(driven);
}

void RectTransform::GetLocalCorners(managed::ArrayOf<Vector3>* corners)
{
    if (corners == nullptr || corners->GetLength() < 4)
    {
        LogCornerError("Calling GetLocalCorners with an array that is null or has less than 4 elements.");
        return;
    }
    Rect rect = get_rect();
    const float x = rect.GetMinX();
    const float y = rect.GetMinY();
    const float xMax = x + rect.GetWidth();
    const float yMax = y + rect.GetHeight();
    Vector3* out = corners->Data();
    out[0] = {x, y, 0.0f};
    out[1] = {x, yMax, 0.0f};
    out[2] = {xMax, yMax, 0.0f};
    out[3] = {xMax, y, 0.0f};
}

void RectTransform::GetWorldCorners(managed::ArrayOf<Vector3>* corners)
{
    if (corners == nullptr || corners->GetLength() < 4)
    {
        LogCornerError("Calling GetWorldCorners with an array that is null or has less than 4 elements.");
        return;
    }
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i)
        corners->Data()[i] = TransformPoint(corners->Data()[i]);
}

// Each property is read again after a write, as the native side may adjust what it stores.
void RectTransform::SetMinCornerOffset(Vector2 value)
{
    const Vector2 d = Vector2::op_Subtraction(
        value, Vector2::op_Subtraction(get_anchoredPosition(), Vector2::ComponentProduct(get_sizeDelta(), get_pivot())));
    set_sizeDelta(Vector2::op_Subtraction(get_sizeDelta(), d));
    set_anchoredPosition(Vector2::op_Addition(
        get_anchoredPosition(), Vector2::ComponentProduct(d, Vector2::op_Subtraction(Vector2::OneVector(), get_pivot()))));
}

void RectTransform::SetMaxCornerOffset(Vector2 value)
{
    const Vector2 d = Vector2::op_Subtraction(value,
        Vector2::op_Addition(get_anchoredPosition(),
            Vector2::ComponentProduct(get_sizeDelta(), Vector2::op_Subtraction(Vector2::OneVector(), get_pivot()))));
    set_sizeDelta(Vector2::op_Addition(get_sizeDelta(), d));
    set_anchoredPosition(Vector2::op_Addition(get_anchoredPosition(), Vector2::ComponentProduct(d, get_pivot())));
}

void RectTransform::SetInsetAndSize(int32_t edge, float inset, float size)
{
    // One call instead of a read and a write per property: layout groups place every child so.
    RADIR_INTERNAL_CALL(void (*)(RectTransform*, int32_t, float, float),
        "RadirEngine.RectTransform::INTERNAL_SetInsetAndSize(System.Int32,System.Single,System.Single)")(
        this, edge, inset, size);
}

void RectTransform::FindLayoutValuesSpan(int32_t& first, int32_t& last) const
{
    RADIR_INTERNAL_CALL(void (*)(const RectTransform*, int32_t*, int32_t*),
        "RadirEngine.RectTransform::INTERNAL_GetLayoutValuesSpan(System.Int32&,System.Int32&)")(this, &first, &last);
    s_LayoutValuesLast.store(last, std::memory_order_relaxed);
    s_LayoutValuesFirst.store(first, std::memory_order_relaxed);
}

void RectTransform::SetSizeAlongAxis(int32_t axis, float size)
{
    Vector2 parentSize = GetParentSize();
    Vector2 sizeDelta = get_sizeDelta();
    sizeDelta.set_Item(
        axis, size - parentSize.get_Item(axis) * (get_anchorMax().get_Item(axis) - get_anchorMin().get_Item(axis)));
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentSize()
{
    Transform* parent = get_parent();
    if (parent == nullptr || parent->GetClass() != managed::ClassOf<RectTransform>() || !Object::op_Implicit(parent))
        return Vector2::ZeroVector();
    return static_cast<RectTransform*>(parent)->get_rect().GetSizeVector();
}

RADIR_MANAGED_CLASS(ReapplyDrivenProperties, managed::Object, "", "ReapplyDrivenProperties")
{
    builder.NestedIn<RectTransform>();
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_FIELD(next).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(RectTransform, Transform, "RadirEngine", "RectTransform")
{
    RADIR_STATIC_FIELD(reapplyDrivenProperties).Private();
    RADIR_METHOD(get_rect);
    RADIR_METHOD(get_anchorMin);
    RADIR_METHOD(set_anchorMin);
    RADIR_METHOD(get_anchorMax);
    RADIR_METHOD(set_anchorMax);
    RADIR_METHOD(get_anchoredPosition);
    RADIR_METHOD(set_anchoredPosition);
    RADIR_METHOD(get_sizeDelta);
    RADIR_METHOD(set_sizeDelta);
    RADIR_METHOD(get_pivot);
    RADIR_METHOD(set_pivot);
    RADIR_METHOD(AddReapplyHandler);
    RADIR_METHOD(RemoveReapplyHandler);
    RADIR_METHOD(SendReapplyDrivenProperties);
    RADIR_METHOD(GetLocalCorners);
    RADIR_METHOD(GetWorldCorners);
    RADIR_METHOD(SetMinCornerOffset);
    RADIR_METHOD(SetMaxCornerOffset);
    RADIR_METHOD(SetInsetAndSize);
    RADIR_METHOD(SetSizeAlongAxis);
    RADIR_METHOD(GetParentSize);
}
} // namespace RadirEngine
