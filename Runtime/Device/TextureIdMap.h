#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Texture id to what a back end made for it (or a texture registered from outside): an
// open-addressing table with reserved empty (-1) and deleted (-2) keys; texture ids are never
// either. Touched only by the thread that owns the device; no lock.
class TextureIdMap
{
public:
    struct Bucket
    {
        int32_t key;
        void* value;
    };

    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;
    static constexpr size_t kMinBuckets = 32;

    TextureIdMap();
    ~TextureIdMap();
    TextureIdMap(const TextureIdMap&) = delete;
    TextureIdMap& operator=(const TextureIdMap&) = delete;

    Bucket* Find(int32_t id);
    // The bucket of `id` and whether it was inserted; an id already present keeps its value.
    std::pair<Bucket*, bool> Insert(int32_t id, void* value);
    bool Erase(int32_t id);
    // Sets the value of `id`, inserting it when absent.
    void Set(int32_t id, void* value);

    size_t GetBucketCount() const { return m_BucketCount; }
    // Buckets not empty, deleted markers included.
    size_t GetElementCount() const { return m_ElementCount; }
    size_t GetDeletedCount() const { return m_DeletedCount; }
    size_t GetLiveCount() const { return m_ElementCount - m_DeletedCount; }

private:
    void Rebuild(size_t bucketCount);
    void ShrinkIfSparse();
    void GrowForOneMore();
    void SetThresholds();

    Bucket* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_ElementCount = 0;
    size_t m_DeletedCount = 0;
    size_t m_EnlargeThreshold = 0;
    size_t m_ShrinkThreshold = 0;
    bool m_ConsiderShrink = false;
};

// The process-wide map, created empty by device initialisation and never destroyed; null before.
TextureIdMap* GetTextureIdMap();
void CreateTextureIdMap();
