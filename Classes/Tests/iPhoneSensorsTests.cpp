#include "Classes/HostState.h"
#include "Classes/Tests/HostViewFixture.h"
#include "Classes/UI/RadirView.h"
#include "Classes/iPhoneSensors.h"
#include "Platform/Sensors/MotionManager.h"
#include "Runtime/Platform/iOS/MotionSensors.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

#include <gtest/gtest.h>

namespace
{
class HostMotionSensors : public HostViewFixture
{
protected:
    void SetUp() override
    {
        HostViewFixture::SetUp();
        CreateWindowAndUI();
        SetMotionHardware(false, false, true);
        GetHostState().gyroscopeFeature = true;
        StartHostMotionSensors();
    }

    void TearDown() override
    {
        StopHostMotionSensors();
        SetMotionHardware(false, false, false);
        HostViewFixture::TearDown();
    }
};

// While the interface turns, the view already shows the new orientation and the screen manager
// still holds the old one until the next layout: the motion values follow what the player sees.
TEST_F(HostMotionSensors, MotionValuesAreTurnedByTheViewsContentOrientation)
{
    RadirView& view = *m_Controller->GetRadirView();
    view.WillRotateToOrientation(1, 0);
    view.LayoutSubviews();
    view.WillRotateToOrientation(3, 1);
    ASSERT_EQ(view.ContentOrientation(), 3);
    ASSERT_NE(ScreenManagerIPhone::GetCurrentOrientation(), 3);

    DeviceMotion reading;
    reading.gravity = MotionVector {1.0, 0.0, 0.0};
    SetDeviceMotionReading(reading);
    PushHostMotionValues();

    const Vector3f gravity = GetGravity();
    EXPECT_FLOAT_EQ(gravity.x, 0.0f);
    EXPECT_FLOAT_EQ(gravity.y, 1.0f);
    float attitude[4];
    GetAttitude(attitude);
    EXPECT_FLOAT_EQ(attitude[2], 0.70710677f) << "the landscape-left turn of the attitude";
    EXPECT_FLOAT_EQ(attitude[3], -0.70710677f);
}
} // namespace
