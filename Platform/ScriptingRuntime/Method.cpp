/*
 * Carries out calls on managed methods through their generic invoker. InvokeRaising does the
 * checks, runs a pending static constructor, pushes a frame and calls the invoker; Invoke and
 * InvokeConverted wrap it and turn a ThrownException into an out argument and a null result.
 * InvokeConverted first turns boxed arguments into the pointer slots that the invoker reads. The
 * frames form a chain through the thread record, whose links live on the C++ stack.
 */
#include "Platform/ScriptingRuntime/Method.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/Type.h"

#include <cstring>

namespace managed
{
Method::Method(Class* declaringClass, std::string name, uint32_t flags, const Type* returnType,
    std::vector<const Type*> parameters, Invoker invoker, const void* direct, const std::type_info* directSignature)
    : m_class(declaringClass)
    , m_name(std::move(name))
    , m_flags(flags)
    , m_returnType(returnType)
    , m_parameters(std::move(parameters))
    , m_invoker(invoker)
    , m_direct(direct)
    , m_directSignature(directSignature)
{
}

const Type* Method::GetParameterType(int index) const
{
    // Tested while still signed: an index of -1 would become a huge size_t after the cast below.
    if (index < 0 || index >= GetParameterCount())
        return nullptr;
    return m_parameters[static_cast<size_t>(index)];
}

// Types are compared by address, so equal types must share one Type object. Name and flags play no
// part: a static and an instance method can match.
bool Method::HasSameSignature(const Method& other) const
{
    return m_returnType == other.m_returnType && m_parameters == other.m_parameters;
}

std::string Method::GetSignatureText() const
{
    std::string text = m_name + "(";
    for (size_t i = 0; i < m_parameters.size(); ++i)
    {
        if (i > 0)
            text += ",";
        text += m_parameters[i]->GetFullName();
    }
    return text + ")";
}

namespace
{
// Pushes the method on the calling thread's managed frame chain for the length of the call.
class FrameScope
{
public:
    explicit FrameScope(const Method* method)
        : m_thread(ThreadRecord::Current())
    {
        if (m_thread != nullptr)
        {
            // The old top becomes the parent before the new frame is published, so the chain is
            // complete whenever it is walked.
            m_frame = {method, m_thread->GetTopFrame()};
            m_thread->SetTopFrame(&m_frame);
        }
    }
    // Runs on unwinding too, so a managed exception leaves the chain as it was before the call.
    ~FrameScope()
    {
        if (m_thread != nullptr)
            m_thread->SetTopFrame(m_frame.parent);
    }
    // The thread holds the address of m_frame, so a copy would pop a frame that it never pushed.
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    ThreadRecord* m_thread;
    InvokeFrame m_frame {nullptr, nullptr};
};
} // namespace

Object* Method::InvokeRaising(void* target, void** arguments) const
{
    if (m_invoker == nullptr || (m_flags & kMethodAbstract) != 0)
        RaiseMissingMethod(m_name.c_str());
    if (IsStatic())
    {
        if (!m_class->IsStaticConstructorDone())
        {
            Exception* exception = nullptr;
            // The constructor hands its exception back instead of throwing, so it is raised again
            // here; the method itself then does not run.
            m_class->RunStaticConstructor(&exception);
            if (exception != nullptr)
                Raise(exception);
        }
    }
    else if (target == nullptr)
    {
        RaiseNullReference();
    }
    // Pushed only after the checks and the static constructor, so this method is not on the chain
    // while those run.
    FrameScope frame(this);
    return m_invoker(target, arguments);
}

Object* Method::Invoke(void* target, void** arguments, Exception** exception) const
{
    if (exception != nullptr)
        *exception = nullptr;
    try
    {
        // Only ThrownException is caught below; other C++ exceptions pass through to the caller.
        return InvokeRaising(target, arguments);
    }
    catch (const ThrownException& thrown)
    {
        if (exception != nullptr)
            *exception = thrown.GetException();
        return nullptr;
    }
}

namespace
{
// A zero value of a value type, boxed, standing in for a null argument.
Object* ZeroBox(Class* klass)
{
    Object* box = Heap::AllocateSized(klass, static_cast<size_t>(klass->GetInstanceSize()), !klass->HasReferences());
    if (box == nullptr)
        RaiseOutOfMemory();
    return box;
}

// Reads the argument's class for the message, so the argument must not be null; both callers test
// that first.
[[noreturn]] void RaiseConversion(const Object* argument, const Type* type)
{
    std::string message = "Object of type '" + argument->klass->GetType()->GetFullName()
        + "' cannot be converted to type '" + type->GetFullName() + "'.";
    RaiseArgument(message.c_str());
}
} // namespace

Object* Method::InvokeConverted(void* target, Object** arguments, int count, Exception** exception) const
{
    if (exception != nullptr)
        *exception = nullptr;
    try
    {
        if (count != GetParameterCount() || (count > 0 && arguments == nullptr))
            RaiseArgument("Parameter count mismatch.");
        // On the stack for the usual few arguments: the collector sees boxes made here only there.
        void* stackSlots[16];
        // With 16 parameters this vector stays empty and stackSlots serves; with 17 it holds all
        // 17 slots.
        std::vector<void*> heapSlots(m_parameters.size() > 16 ? m_parameters.size() : 0);
        void** slots = heapSlots.empty() ? stackSlots : heapSlots.data();
        for (size_t i = 0; i < m_parameters.size(); ++i)
        {
            const Type* type = m_parameters[i];
            Class* klass = type->GetClass();
            // A reference into the caller's array, so a box made for a null argument is stored
            // there and the caller can read it after the call.
            Object*& argument = arguments[i];
            if (klass->IsValueType())
            {
                // Value types need the exact class, with no widening: a boxed Int32 is refused for
                // an Int64 parameter.
                if (argument == nullptr)
                    argument = ZeroBox(klass);
                else if (argument->klass != klass)
                    RaiseConversion(argument, type);
                slots[i] = Unbox(argument);
            }
            else if (type->IsByRef())
            {
                // The slot is the address of the caller's array element, so a reference assigned
                // by the method shows up in arguments[i].
                slots[i] = &argument;
            }
            else
            {
                if (argument != nullptr && !argument->klass->IsSubclassOf(klass, true))
                    RaiseConversion(argument, type);
                slots[i] = argument;
            }
        }
        // A value type's instance method works on the boxed value.
        if (!IsStatic() && m_class->IsValueType() && target != nullptr)
            target = Unbox(static_cast<Object*>(target));
        // A null target of an instance method was left alone above and raises the null reference
        // here, inside the try.
        return InvokeRaising(target, slots);
    }
    catch (const ThrownException& thrown)
    {
        if (exception != nullptr)
            *exception = thrown.GetException();
        return nullptr;
    }
}

} // namespace managed
