#pragma once

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

// A fresh data folder's root (removed afterwards) and the real OpenGL ES device on Mesa, for
// reading built-in resources as the player reads them.
class SampleDataOnMesaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = (std::filesystem::temp_directory_path() / "radir-defaults-XXXXXX").string();
        ASSERT_NE(mkdtemp(m_Root.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    // The device made the main and the real one; null when it cannot be made.
    static GfxDevice* StartDevice()
    {
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        GfxDevice* device = CreateRealGfxDevice(kGfxRendererOpenGLES3x, false);
        if (device != nullptr)
        {
            SetGfxDevice(device);
            SetRealGfxDevice(device);
        }
        return device;
    }
    static void StopDevice(GfxDevice* device)
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        DestroyGfxDevice(device);
        SetHostRenderingApi(kHostRenderingApiNone);
        GetGraphicsCaps() = GraphicsCaps {};
    }
    static const GLEntryPointsGLES& GL(GfxDevice* device)
    {
        return static_cast<GfxDeviceGLES*>(device)->GetGLInterface().gl;
    }

    // The built-in resources of the data folder `folder`, as the player reads them, for the open
    // session: each session's persistent manager numbers the file's objects anew.
    static void UseDefaultResources(const std::string& folder)
    {
        CreateAsyncReadManager();
        GetPersistentManager()->SetPathRemap(
            kSampleDefaultResourcesPath, (folder + "/" + kSampleDefaultResourcesFile).c_str());
        GetBuiltinResourceManager().RegisterResources();
    }

    static std::set<InstanceID> LiveObjects()
    {
        std::set<InstanceID> ids;
        for (const auto& item : *Object::GetInstanceIDMap())
            ids.insert(item.first);
        return ids;
    }
    // Every object but the ones kept, the newest first.
    static void DestroyObjectsBut(const std::set<InstanceID>& kept = {})
    {
        std::vector<InstanceID> ids;
        for (InstanceID id : LiveObjects())
            if (kept.count(id) == 0)
                ids.push_back(id);
        std::sort(ids.begin(), ids.end(), std::greater<>());
        for (InstanceID id : ids)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectNow(object);
    }

    std::string m_Root;
};
