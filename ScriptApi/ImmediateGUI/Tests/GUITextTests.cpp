#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/ImmediateGUI/GUIText.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

TEST_F(ImmediateGUITest, AScreenTextTakesItsTextAlignmentAndAnchorFromScripts)
{
    using NativeText = TextRenderingPrivate::GUIText;
    auto* native = static_cast<NativeText*>(
        ::Object::CreateByClassID(NativeText::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(native, nullptr);
    auto* text = static_cast<RadirEngine::GUIText*>(static_cast<void*>(::GetManagedWrapper(native)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetClass(), managed::ClassOf<RadirEngine::GUIText>());
    const ScriptApiTests::RaisedException raised = ScriptApiTests::CatchManaged(
        [&]
        {
            text->set_text(Text("Score 12"));
            text->set_alignment(2);
            text->set_anchor(4);
        });
    EXPECT_EQ(raised.className, "(nothing raised)") << raised.message;
    EXPECT_STREQ(native->m_Text.c_str(), "Score 12");
    EXPECT_EQ(native->m_Alignment, 2);
    EXPECT_EQ(native->m_Anchor, 4);
    DestroyObjectNow(native);
}
