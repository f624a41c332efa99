/*
 * Counts entry-point calls with a GLCallRecorder to find which requests to GLInterfaceGLES reach
 * GL and which its state cache absorbs. The level 2 fixture has already run ResetState, so tests
 * begin with known state and caching on; one test makes its own interface to see the time before
 * that. A test typically repeats a request after clearing the counts, or changes one argument and
 * expects a single call. Others read GL's values back through GetInteger, and the last test
 * follows the interface's effect on a DeviceStateGLES registered with it.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include "Runtime/Device/GLES/DeviceStateGLES.h"

#include <functional>

TEST_F(GLInterfaceLevel2Test, RepeatedRequestsMakeNoCall)
{
    // Not const, because DeleteBuffer at the end of the test overwrites the variable with
    // kGLNoName.
    GLuint buffer = gl->CreateBuffer(1, 64, nullptr, GL_STATIC_DRAW);
    const GLuint texture = gl->GenTexture();
    const GLuint vertexArray = gl->GenVertexArray();
    const uint8_t descriptor[12] = {1, 0xFF, 0xFF, 0, 8, 0, 0, 0, 8, 0, 0, 0};
    const StencilStateGLES stencil = TranslateStencilState(descriptor);
    struct Case
    {
        const char* name;
        std::function<void()> request;
    } cases[] = {
        {"EnableCapability", [&] { gl->EnableCapability(0); }},
        {"DisableCapability", [&] { gl->DisableCapability(6); }},
        {"UseProgram", [&] { gl->UseProgram(0); }},
        {"BindFramebuffer", [&] { gl->BindFramebuffer(0, 0); }},
        {"ActiveTexture", [&] { gl->ActiveTexture(3); }},
        {"BindTexture", [&] { gl->BindTexture(texture, 2); }},
        {"BindTextureOnUnit", [&] { gl->BindTextureOnUnit(5, texture, 2); }},
        {"BindSampler", [&] { gl->BindSampler(2, 0); }},
        {"BindBuffer", [&] { gl->BindBuffer(buffer, 1); }},
        {"BindElementArrayBuffer", [&] { gl->BindElementArrayBuffer(buffer); }},
        {"BindUniformBufferBase", [&] { gl->BindUniformBufferBase(3, buffer); }},
        {"BindVertexArray", [&] { gl->BindVertexArray(vertexArray); }},
        {"SetVertexAttribute", [&] { gl->SetVertexAttribute(2, buffer, 1, 4, 2, 16, 8); }},
        {"DisableVertexAttribute", [&] { gl->DisableVertexAttribute(7); }},
        {"SetCullMode", [&] { gl->SetCullMode(1); }},
        {"ApplyStencilState", [&] { gl->ApplyStencilState(&stencil, 3); }},
    };
    GLCallRecorder recorder(*gl);
    for (Case& c : cases)
    {
        // The first request may or may not reach GL, depending on what the reset left behind; it
        // is there to put the value in the cache. Clearing the counts after it makes the total
        // stand for the second request alone.
        c.request();
        recorder.Reset();
        c.request();
        EXPECT_EQ(recorder.Total(), 0) << c.name;
    }
    // GL unbinds a deleted vertex array, and may hand its name out again: the cache must forget it.
    GLuint array = vertexArray;
    // DeleteVertexArray zeroes the variable it is given, so it gets a copy and the old name stays
    // in vertexArray for the bind below.
    gl->DeleteVertexArray(array);
    EXPECT_EQ(array, 0u);
    recorder.Reset();
    gl->BindVertexArray(vertexArray);
    EXPECT_EQ(recorder.Counts().glBindVertexArray, 1);
    gl->DeleteBuffer(buffer);
    EXPECT_EQ(buffer, kGLNoName);
}

TEST_F(GLInterfaceLevel2Test, UnknownCullModeIsCachedSilently)
{
    // The counts are not reset in this test, so each later expectation is a total from here on.
    GLCallRecorder recorder(*gl);
    gl->SetCullMode(7);
    EXPECT_EQ(recorder.Total(), 0);
    gl->SetCullMode(7);
    EXPECT_EQ(recorder.Total(), 0);
    gl->SetCullMode(2);
    EXPECT_EQ(recorder.Counts().glCullFace, 1);
    EXPECT_EQ(recorder.Counts().glEnable, 0); // culling stayed enabled from the reset
    gl->SetCullMode(0);
    EXPECT_EQ(recorder.Counts().glDisable, 1);
}

TEST_F(GLInterfaceLevel2Test, UnbindBufferAlwaysCalls)
{
    GLCallRecorder recorder(*gl);
    // Unbinding is not filtered by the cache: two equal requests make two calls.
    gl->UnbindBuffer(1);
    gl->UnbindBuffer(1);
    EXPECT_EQ(recorder.Counts().glBindBuffer, 2);
}

TEST_F(GLInterfaceLevel2Test, BindFramebufferSkipsEvenBeforeTheCacheIsTrusted)
{
    // After Init and before any ResetState an interface is not caching, a state the fixture's own
    // interface has already left. A second interface on the same context is therefore stopped at
    // that point.
    GLInterfaceGLES fresh;
    ASSERT_TRUE(fresh.Init(2));
    ASSERT_FALSE(fresh.IsCaching());
    GLCallRecorder recorder(fresh);
    fresh.BindFramebuffer(0, 0);
    EXPECT_EQ(recorder.Counts().glBindFramebuffer, 0);
    // Texture binds pass straight through while caching is off, so the equal second request is
    // sent as well.
    fresh.BindTexture(0, 2);
    fresh.BindTexture(0, 2);
    EXPECT_EQ(recorder.Counts().glBindTexture, 2);
}

TEST_F(GLInterfaceLevel2Test, ResetLeavesAKnownStateAndForgetsTheStencilDescriptor)
{
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);
    EXPECT_EQ(gl->BoundFramebuffer(1), 0u);
    EXPECT_EQ(gl->GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(gl->GetInteger(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(gl->GetInteger(GL_FRONT_FACE), GL_CW);
    EXPECT_TRUE(gl->IsCaching());

    const uint8_t descriptor[12] = {1, 0xFF, 0x0F, 0, 3, 2, 0, 0, 3, 2, 0, 0};
    const StencilStateGLES stencil = TranslateStencilState(descriptor);
    // Makes this descriptor with reference 7 the last one applied. Without it, the second apply
    // would reach GL simply because it was the first.
    gl->ApplyStencilState(&stencil, 7);
    gl->ResetState(GLContextRecordGLES {});
    EXPECT_EQ(gl->GetInteger(GL_STENCIL_FUNC), GL_ALWAYS);
    // The reset wrote GL's stencil state behind the descriptor's back, so the same request must
    // reach GL again.
    gl->ApplyStencilState(&stencil, 7);
    EXPECT_EQ(gl->GetInteger(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(gl->GetInteger(GL_STENCIL_REF), 7);
    EXPECT_EQ(gl->GetInteger(GL_STENCIL_WRITEMASK), 0x0F);
}

TEST_F(GLInterfaceLevel2Test, VertexAttributeRecordCoversEveryField)
{
    const GLuint buffer = gl->CreateBuffer(1, 256, nullptr, GL_STATIC_DRAW);
    GLCallRecorder recorder(*gl);
    gl->SetVertexAttribute(0, buffer, 0, 3, 0, 12, 0);
    EXPECT_EQ(recorder.Counts().glEnableVertexAttribArray, 1);
    EXPECT_EQ(recorder.Counts().glVertexAttribPointer, 1);
    // The rows build on each other: each differs from the request before it in the named field
    // alone. A field left out of the cache's comparison would therefore show up as a row with no
    // glVertexAttribPointer call.
    struct Change
    {
        const char* name;
        int kind, count, type;
        uint32_t stride;
        uint64_t offset;
    } changes[] = {
        {"offset", 0, 3, 0, 12, 4},
        {"stride", 0, 3, 0, 16, 4},
        {"count", 0, 2, 0, 16, 4},
        {"type", 0, 2, 2, 16, 4},
        {"kind", 1, 2, 2, 16, 4},
    };
    for (const Change& c : changes)
    {
        recorder.Reset();
        gl->SetVertexAttribute(0, buffer, c.kind, c.count, c.type, c.stride, c.offset);
        EXPECT_EQ(recorder.Counts().glVertexAttribPointer, 1) << c.name;
        // The array was enabled by the first request and stays enabled, so a changed layout must
        // set the pointer only.
        EXPECT_EQ(recorder.Counts().glEnableVertexAttribArray, 0) << c.name;
    }
    recorder.Reset();
    // Kind 2 takes the integer entry point, which hands the shader integers without conversion to
    // float.
    gl->SetVertexAttribute(1, buffer, 2, 4, 4, 16, 0);
    EXPECT_EQ(recorder.Counts().glVertexAttribIPointer, 1);
    GLint normalized = 0;
    // Attribute 0 was last set by the "kind" row, whose kind 1 asks for normalized values. Setting
    // attribute 1 in between must not have changed that.
    gl->gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
    EXPECT_EQ(normalized, GL_TRUE);
}

TEST_F(GLInterfaceLevel2Test, DeviceLevelProgramAndTextureBinding)
{
    DeviceStateGLES state;
    // The interface works on this local from now on, as the dirty bits below show, so it has to be
    // detached before the test returns.
    gl->SetDeviceState(&state);
    const GLuint texture = gl->GenTexture();
    GLCallRecorder recorder(*gl);
    // Program 0 is already current after the reset, so no call is made, yet the vertex-input bit
    // must be set afterwards.
    SetDeviceProgram(*gl, state, 0, 0, 0);
    EXPECT_EQ(recorder.Counts().glUseProgram, 0);
    EXPECT_EQ(state.dirtyBits & kDeviceDirtyVertexInput, uint32_t(kDeviceDirtyVertexInput));

    caps.supportsComputeShaders = true; // preset samplers are made only then
    BindDeviceTexture(*gl, state, texture, 2, 3, 1);
    EXPECT_EQ(recorder.Counts().glActiveTexture, 1);
    EXPECT_EQ(recorder.Counts().glGenSamplers, 1);
    // Unit 3 is in use, so the count is 3 + 1 = 4.
    EXPECT_EQ(state.usedUnits, 4);
    EXPECT_EQ(gl->BoundTexture(3), texture);
    recorder.Reset();
    BindDeviceTexture(*gl, state, texture, 2, 3, 1);
    EXPECT_EQ(recorder.Total(), 0);

    // Starting from no bits lets the exact comparison show what the next statement sets and
    // nothing else.
    state.dirtyBits = 0;
    gl->BindElementArrayBuffer(gl->CreateBuffer(0, 16, nullptr, GL_STATIC_DRAW));
    EXPECT_EQ(state.dirtyBits, uint32_t(kDeviceDirtyMatrices));
    state.constantBuffers.RemoveAll();
    gl->SetDeviceState(nullptr);
}
