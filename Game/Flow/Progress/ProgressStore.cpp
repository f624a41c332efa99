/*
 * Owns the live progress data and the level catalog, and moves progress between memory and the
 * save file. Awake must run first, since it loads both and guarantees a data object that the other
 * methods use without checking. Record access goes through the current set and then the world,
 * creating missing pieces on the way. Changes stay in memory until SaveProgress runs, which also
 * happens on pause and quit.
 */
#include "Game/Flow/Progress/ProgressStore.h"

#include "Game/Flow/Progress/BinarySave.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Assets/Resources.h"

namespace Game
{
void ProgressStore::Awake()
{
    SingletonBehaviour::Awake();
    RadirEngine::Object* asset = RadirEngine::Resources::LoadAnyObject(managed::String::NewFromUTF8(kCatalogPath));
    // The static_cast below does not check the type, so a wrong asset is rejected here. A missing
    // asset passes and leaves catalog null.
    if (asset != nullptr && !managed::IsInstanceOf(asset, managed::ClassOf<LevelCatalog>()))
        managed::RaiseInvalidCast("Specified cast is not valid.");
    catalog = static_cast<LevelCatalog*>(asset);
    data = Load();
    // A save that is absent or unusable starts the player with empty progress, and keeps data
    // non-null.
    if (data == nullptr)
        data = managed::New<ProgressData>();
}

void ProgressStore::OnApplicationPause(bool paused)
{
    // Saves when the application is being paused, not when it resumes.
    if (paused)
        SaveProgress();
}

void ProgressStore::OnApplicationQuit()
{
    SaveProgress();
}

ProgressSet* ProgressStore::CurrentSet()
{
    return data->CurrentSet();
}

LevelRecord* ProgressStore::GetLevelRecord(int32_t world, int32_t level)
{
    // Every step creates what is missing, so an unplayed level yields an empty record rather than
    // null. A negative index raises.
    return CurrentSet()->GetWorld(world)->GetRecord(level);
}

void ProgressStore::SetLevelRecord(int32_t world, int32_t level, LevelRecord* record)
{
    // Replaces the record outright. A caller that wants to keep earlier goals and times must merge
    // before calling.
    CurrentSet()->GetWorld(world)->SetRecord(level, record);
}

LevelRecord* ProgressStore::GetShownRecord(int32_t world, int32_t level)
{
    return CurrentSet()->GetWorld(world)->GetShownRecord(level);
}

void ProgressStore::SetShownRecord(int32_t world, int32_t level, LevelRecord* record)
{
    CurrentSet()->GetWorld(world)->SetShownRecord(level, record);
}

WorldRecord* ProgressStore::GetWorldRecord(int32_t world)
{
    return CurrentSet()->GetWorld(world);
}

WorldDefinition* ProgressStore::GetWorldDefinition(int32_t world) const
{
    // Without a catalog, definition lookups raise, whereas WorldCount reports 0, so a loop over
    // the worlds simply does nothing.
    if (catalog == nullptr)
        managed::RaiseNullReference();
    return catalog->GetWorld(world);
}

LevelDefinition* ProgressStore::GetLevelDefinition(int32_t world, int32_t level) const
{
    if (catalog == nullptr)
        managed::RaiseNullReference();
    return catalog->GetLevel(world, level);
}

int32_t ProgressStore::WorldCount() const
{
    return catalog != nullptr ? catalog->WorldCount() : 0;
}

void ProgressStore::SetLastPlayed(int32_t world, int32_t level)
{
    CurrentSet()->SetLastPlayed(world, level);
}

int32_t ProgressStore::LastPlayedWorld()
{
    return CurrentSet()->lastWorld;
}

int32_t ProgressStore::LastPlayedLevel()
{
    return CurrentSet()->lastLevel;
}

void ProgressStore::SaveProgress()
{
    Save(data);
}

void ProgressStore::ResetProgress()
{
    BinarySave::Delete(SaveFilePath());
    // Sets, worlds and records fetched before this call belong to the discarded graph; changes
    // made to them are no longer saved, so fetch them again.
    data = managed::New<ProgressData>();
}

ProgressData* ProgressStore::LoadFromBytes(managed::ArrayOf<uint8_t>* bytes)
{
    ProgressData* loaded = BinarySave::FromBytes<ProgressData>(bytes);
    // Checked before data is assigned, so rejected bytes leave the current progress as it was. A
    // set index of 15 is accepted and 16 is refused.
    if (loaded == nullptr || !loaded->IsUsable())
        return nullptr;
    // The loaded progress becomes live at once but is not written to the save file here.
    data = loaded;
    return loaded;
}

managed::String* ProgressStore::SaveFilePath()
{
    return BinarySave::PersistentFilePath(kSaveFileName);
}

ProgressData* ProgressStore::Load()
{
    ProgressData* loaded = BinarySave::Load<ProgressData>(SaveFilePath());
    // Returns the result without adopting it; Awake does the assignment. A file with an
    // out-of-range set index is treated like no file.
    return loaded != nullptr && loaded->IsUsable() ? loaded : nullptr;
}

void ProgressStore::Save(ProgressData* progress)
{
    BinarySave::Save(SaveFilePath(), progress);
}

RADIR_MANAGED_CLASS(ProgressStore, SingletonBehaviour<ProgressStore>, kGameNamespace, "ProgressStore")
{
    RADIR_FIELD(catalog).Private();
    // Kept out of the component's own serialization, as Awake fills it from the save file.
    RADIR_FIELD(data).Private().NotSerialized();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnApplicationPause).Private();
    RADIR_METHOD(OnApplicationQuit).Private();
    RADIR_METHOD(get_Catalog);
    RADIR_METHOD(get_Data);
    RADIR_METHOD(GetLevelRecord);
    RADIR_METHOD(SetLevelRecord);
    RADIR_METHOD(GetShownRecord);
    RADIR_METHOD(SetShownRecord);
    RADIR_METHOD(GetWorldRecord);
    RADIR_METHOD(GetWorldDefinition);
    RADIR_METHOD(GetLevelDefinition);
    RADIR_METHOD(WorldCount);
    RADIR_METHOD(SetLastPlayed);
    RADIR_METHOD(LastPlayedWorld);
    RADIR_METHOD(LastPlayedLevel);
    RADIR_METHOD(Merge);
    RADIR_METHOD(SaveProgress);
    RADIR_METHOD(ResetProgress);
    RADIR_METHOD(LoadFromBytes);
    RADIR_METHOD(SaveFilePath);
    RADIR_METHOD(Load);
    RADIR_METHOD(Save);
}
} // namespace Game
