#pragma once

#include "Runtime/ObjectModel/Object.h"

#include <gtest/gtest.h>

#include <string>

// Starts the object model over from an empty instance-id map and a rebuilt class registry, so
// a test sees the counters and the registry as the engine sees them after start-up.
class FreshObjectModelTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Everything written to the console (and so every log entry) while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    const std::string& Finish();

private:
    std::string m_Text;
    bool m_Capturing;
};

int CountOccurrences(const std::string& text, const std::string& part);

// Creates a registered object of the class through the registry.
template<class T> T* CreateTestObject()
{
    return static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
