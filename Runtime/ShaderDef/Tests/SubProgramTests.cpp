/*
 * Runs variant selection, program building and parameter setup against a recording device and a
 * scripted program factory, so no real graphics driver takes part. The fixture installs both, and
 * the text of a variant's code decides whether its build succeeds, gives an unsupported program or
 * gives none. Tests either add variants to a Program by hand or go through the builder functions
 * with parsed data, then look at the chosen variant, the status, the build count and the calls the
 * device recorded. Device, factory, caps and log callback are global state, so whatever a test
 * installs has to be taken out again.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderDef/Program.h"
#include "Runtime/ShaderDef/ShaderBuilder.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ShaderDef
{
namespace
{
class ScriptedGpuProgram : public GpuProgram
{
public:
    void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
};

// The factory is a plain function pointer, so the builder reports through these globals. SetUp
// resets them because they outlive a single test.
int s_Builds = 0;
int s_LastType = -1;

// "FAIL" in the code builds an unsupported program, "NULL" none at all.
GpuProgram* BuildScriptedProgram(int type, const char* source, size_t size, CreateGpuProgramOutput& output)
{
    // Counted before the outcome is known, so failed builds show up in s_Builds too.
    ++s_Builds;
    s_LastType = type;
    const std::string code(source, size);
    if (code.find("NULL") != std::string::npos)
        return nullptr;
    ScriptedGpuProgram* program = new ScriptedGpuProgram();
    program->notSupported = code.find("FAIL") != std::string::npos;
    // This name comes from the built program and is not declared by the variant; the first test
    // looks for its id in the pass's list.
    output.CreateParameters().AddVectorParam(0, 0, 4, "_SubProgramReported", -1, output.usedNames);
    return program;
}

ShaderKeywordSet Keys(std::initializer_list<int> keywords)
{
    ShaderKeywordSet set;
    set.Clear();
    for (int keyword : keywords)
        set.Enable(keyword);
    return set;
}

class ShaderDefSubProgramDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Device.Init(2);
        GetGraphicsCaps().gl.apiLevel = 2;
        SetGfxDevice(&m_Device);
        SetGlslGpuProgramFactory(&BuildScriptedProgram);
        s_Builds = 0;
        s_LastType = -1;
    }
    // Runs after the test body, so a Program local to the test is gone before the device it
    // destroys variants through is taken away. The caps are global and go back to their defaults
    // for the tests that follow.
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        SetGlslGpuProgramFactory(nullptr);
        GetGraphicsCaps() = GraphicsCaps {};
    }

    std::unique_ptr<SubProgram> Make(const char* code, ShaderKeywordSet keys, int32_t type = 0)
    {
        auto subProgram = std::make_unique<SubProgram>(type, code, m_PassIds, "Test/Shader");
        subProgram->keywords = keys;
        return subProgram;
    }

    RecordingGfxDevice m_Device {kGfxRendererOpenGLES3x};
    // Sub-programs get this list when they are made, and names reported by a later build still
    // land in it, so it belongs to the fixture and outlives them. The binary search in the first
    // test needs it sorted.
    std::vector<int32_t> m_PassIds;
};
} // namespace

TEST_F(ShaderDefSubProgramDevice, AFailingVariantReportsStatusTwoOnceThenTheNextBestIsChosen)
{
    Program program(1);
    program.AddSubProgram(Make("plain", Keys({})));
    program.AddSubProgram(Make("FAIL", Keys({3})));
    ShaderKeywordSet matched;
    int32_t status = -1;
    // The request {3} fits the "FAIL" variant best. Its build fails during this call, yet the
    // variant is still handed back with its own keys, and only the status tells that it cannot be
    // used.
    SubProgram* chosen = program.GetMatchingSubProgram(Keys({3}), matched, status);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(status, kSubProgramUnusable);
    EXPECT_EQ(matched, Keys({3}));
    EXPECT_EQ(s_LastType, kGpuProgramGlslEs30) << "a text program builds as the device level's GLSL type";

    chosen = program.GetMatchingSubProgram(Keys({3}), matched, status);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(status, kSubProgramOk);
    EXPECT_EQ(matched, Keys({})) << "the next best variant";
    EXPECT_TRUE(chosen->HasUsableGpuProgram());
    EXPECT_TRUE(std::binary_search(m_PassIds.begin(), m_PassIds.end(), chosen->GetParameters().GetValues()[0].nameId))
        << "the names the device reported join the pass's property ids";
    EXPECT_TRUE(chosen->GetCode().empty()) << "the code is released once the GPU program exists";

    const int builds = s_Builds;
    EXPECT_EQ(program.GetMatchingSubProgram(Keys({3}), matched, status), chosen);
    EXPECT_EQ(s_Builds, builds) << "cached";
}

TEST_F(ShaderDefSubProgramDevice, ARequestWhoseOnlyVariantFailsEndsWithNone)
{
    Program program(1);
    program.AddSubProgram(Make("NULL", Keys({})));
    ShaderKeywordSet matched;
    int32_t status = -1;
    EXPECT_NE(program.GetMatchingSubProgram(Keys({}), matched, status), nullptr);
    EXPECT_EQ(status, kSubProgramUnusable);
    // The failed variant is out of the running, so nothing is left to choose. The status is
    // kSubProgramOk even though the result is null: callers must test the pointer as well.
    EXPECT_EQ(program.GetMatchingSubProgram(Keys({}), matched, status), nullptr);
    EXPECT_EQ(status, kSubProgramOk);
    EXPECT_EQ(program.GetMatchingSubProgram(Keys({}), matched, status), nullptr) << "none is cached";
}

TEST_F(ShaderDefSubProgramDevice, UnsupportedProgramsAreRefusedAndVariantsDestroyedThroughTheDevice)
{
    Program program(1);
    auto failing = Make("FAIL", Keys({5}));
    // Built before it is added, because adding turns away a program that has already failed. One
    // that has not been built yet is accepted and fails only when chosen, as in the first test.
    failing->EnsureGpuProgram();
    program.AddSubProgram(std::move(failing));
    EXPECT_TRUE(program.GetSubPrograms().empty());
    ASSERT_EQ(program.GetUnsupportedKeys().size(), 1u);
    EXPECT_EQ(program.GetUnsupportedKeys()[0], Keys({5}));
    EXPECT_EQ(m_Device.Count("DestroySubProgram"), 1);

    program.AddSubProgram(Make("plain", Keys({1})));
    program.AddSubProgram(Make("plain", Keys({2})));
    const ShaderKeywordSet removed[] = {Keys({1})};
    program.RemoveVariants(removed);
    ASSERT_EQ(program.GetSubPrograms().size(), 1u);
    EXPECT_EQ(program.GetVariantKeys()[0], Keys({2}));
    // One call for the refused variant, one for the removed {1}.
    EXPECT_EQ(m_Device.Count("DestroySubProgram"), 2);
}

TEST_F(ShaderDefSubProgramDevice, ProgramTypesTheDeviceCannotRunAreLeftOut)
{
    struct Case
    {
        int32_t type;
        bool kept;
    };
    // Type 0 stands for plain text, built as the type of the device level. SetUp fixes that level
    // at GLSL ES 3.0, hence ES 3.1 is left out.
    const Case cases[] = {{0, true}, {kGpuProgramGlslEs20, true}, {kGpuProgramGlslEs30, true},
        {kGpuProgramGlslEs31, false}, {kGpuProgramMetalVertex, false}, {kGpuProgramUnsupported, false}, {30, true}};
    for (const Case& c : cases)
    {
        ParserSubProgram parsed;
        parsed.programType = c.type;
        // Holds neither marker word, so the scripted build succeeds and a null result comes from
        // the type.
        parsed.code = "x";
        std::vector<int32_t> ids;
        EXPECT_EQ(CheckProgramTypeSupported(c.type), c.kept) << c.type;
        EXPECT_EQ(LoadBinaryPrograms(parsed, ids, ShaderBuildContext()) != nullptr, c.kept) << c.type;
    }
}

TEST_F(ShaderDefSubProgramDevice, DeclaredParametersFillTheParameterSet)
{
    ParserSubProgram parsed;
    parsed.valueParams.push_back({"_Tint", kParamFloat, 4, 4});
    parsed.matrixParams.push_back({"glstate_matrix_mvp", kParamFloat, 0, 4});
    parsed.matrixParams.push_back({"_Warp", kParamFloat, 8, 3});
    parsed.textures.push_back({"_MainTex", 0, -1, 2});
    std::vector<int32_t> ids;
    auto built = LoadBinaryPrograms(parsed, ids, ShaderBuildContext());
    ASSERT_NE(built, nullptr);
    const ProgramParameterSet& parameters = built->GetParameters();
    // These are _Tint and _Warp; the built-in matrix goes to an array of its own.
    EXPECT_EQ(parameters.GetValues().size(), 2u);
    EXPECT_EQ(parameters.GetBuiltinMatrices()[0].parameterIndex, 0);
    ASSERT_EQ(parameters.GetTextures().size(), 1u);
    EXPECT_EQ(ids.size(), 4u) << "every declared name without a built-in id";
    // The matrix is found by its flag, so no order of the values is assumed. _Warp declares 3 rows
    // and gets 4 columns.
    for (const ValueParameter& value : parameters.GetValues())
        if (value.isMatrix)
        {
            EXPECT_EQ(value.rowCount, 3);
            EXPECT_EQ(value.columnCount, 4);
        }
}
TEST_F(ShaderDefSubProgramDevice, NativeShadowVariantsNeedTheCapabilityOrTheNullDevice)
{
    // Variant 0 asks for native shadow maps (keyword 11); variant 1 fails on the device.
    ParserProgram parsed(2);
    parsed[0].code = "plain";
    parsed[0].keywords = Keys({11});
    parsed[1].code = "FAIL";
    parsed[1].keywords = Keys({3});

    std::vector<int32_t> ids;
    std::shared_ptr<Program> program = BuildProgram(parsed, 1, -1, ids, ShaderBuildContext());
    ASSERT_EQ(program->GetSubPrograms().size(), 1u) << "no native shadow maps: variant 0 is left out";
    EXPECT_EQ(program->GetVariantKeys()[0], Keys({3}))
        << "only the first variant of the list is made at once, so the failing one is kept until chosen";
    EXPECT_TRUE(program->GetUnsupportedKeys().empty());
    EXPECT_EQ(s_Builds, 0);
    // Released while the device it was built under is still the current one. The second program
    // follows the same order, and m_Device is put back before nullDevice goes out of scope.
    program.reset();

    RecordingGfxDevice nullDevice(kGfxRendererNull); // not initialised: it stays the null renderer
    SetGfxDevice(&nullDevice);
    program = BuildProgram(parsed, 1, -1, ids, ShaderBuildContext());
    EXPECT_EQ(program->GetSubPrograms().size(), 2u) << "the null device keeps the native shadow variant";
    program.reset();
    SetGfxDevice(&m_Device);
}
namespace
{
std::vector<std::pair<std::string, int>> s_LoggedEntries;

void RecordLogEntry(const char* message, CoreString&, CoreString&, int, CoreString&, int&, LogMode, int instanceID)
{
    // The message is copied into a string, so the entry does not depend on the caller's buffer.
    s_LoggedEntries.emplace_back(message, instanceID);
}
} // namespace

TEST_F(ShaderDefSubProgramDevice, AMissingBinaryEntryIsLoggedWithTheShadersInstanceID)
{
    ParserSubProgram parsed;
    parsed.gpuProgramIndex = 3; // the shader holds no binary data at all
    parsed.code = "plain";
    ShaderBuildContext context;
    context.hasShaderObject = true;
    context.shaderName = "Test/Binary";
    context.instanceID = 4242;
    std::vector<int32_t> ids;
    SetCurrentShaderName(std::string()); // no parse running: the shader object names itself
    s_LoggedEntries.clear();
    SetLogEntryCallback(&RecordLogEntry);
    const std::unique_ptr<SubProgram> built = LoadBinaryPrograms(parsed, ids, context);
    // Taken out before the checks: a failed ASSERT returns at once and would leave the callback
    // installed for later tests.
    SetLogEntryCallback(nullptr);
    EXPECT_NE(built, nullptr) << "built from the parsed record as it stands";
    ASSERT_EQ(s_LoggedEntries.size(), 1u);
    EXPECT_EQ(s_LoggedEntries[0].first, "Failed to find expected binary shader data in 'Test/Binary'.");
    EXPECT_EQ(s_LoggedEntries[0].second, 4242);
}
} // namespace ShaderDef
