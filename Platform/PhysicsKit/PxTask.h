#pragma once

#include <atomic>
#include <cstdint>

// The kit's unit of step work and the dispatcher that runs it. A light task is counted: the task
// manager hands it to the dispatcher when its last reference goes; release() drops the
// reference it holds on its continuation.
namespace physx
{
class PxTaskManager;

class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void addReference() = 0;
    virtual void removeReference() = 0;
    virtual int32_t getReference() const = 0;
    virtual void release() = 0;

protected:
    uint16_t mEventID = 0xFFFF;
    uint16_t mProfileStat = 0;
    PxTaskManager* mTm = nullptr;
};

class PxCpuDispatcher
{
public:
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
    virtual ~PxCpuDispatcher() = default;
};

class PxTaskManager
{
public:
    explicit PxTaskManager(PxCpuDispatcher* dispatcher)
        : m_Dispatcher(dispatcher)
    {
    }
    PxCpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }
    void submitTask(PxBaseTask& task) { m_Dispatcher->submitTask(task); }

private:
    PxCpuDispatcher* m_Dispatcher;
};

class PxLightCpuTask : public PxBaseTask
{
public:
    ~PxLightCpuTask() override = default;
    void setContinuation(PxTaskManager& manager, PxBaseTask* continuation)
    {
        mTm = &manager;
        mCont = continuation;
        mRefCount.store(1);
        if (continuation != nullptr)
            continuation->addReference();
    }
    PxTaskManager* getTaskManager() const { return mTm; }
    PxBaseTask* getContinuation() const { return mCont; }
    void addReference() override { mRefCount.fetch_add(1); }
    void removeReference() override
    {
        if (mRefCount.fetch_sub(1) == 1)
            mTm->submitTask(*this);
    }
    int32_t getReference() const override { return mRefCount.load(); }
    void release() override
    {
        if (mCont != nullptr)
            mCont->removeReference();
    }

protected:
    PxBaseTask* mCont = nullptr;
    std::atomic<int32_t> mRefCount {0};
};
} // namespace physx
