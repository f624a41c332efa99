/*
 * Follows vertex layouts from the declaration cache, through the channel-to-slot binding, to the
 * attribute state that GL ends up with. The first two tests need no GL context. The fixture tests
 * build a declaration and a binding, call BindVertexAttributes, then read the attributes back from
 * GL and compare the captured console text. In the layouts, a channel is written as stream,
 * offset, format and dimension, and dimension 0 means the channel is absent.
 */
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/VertexDeclarationGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

// Declarations are compared by pointer: an equal layout must return the same object. The whole
// layout counts as the key, so an offset in a channel of dimension 0 is enough to produce a second
// declaration.
TEST(VertexDeclarationCache, OneDeclarationPerDistinctLayout)
{
    VertexDeclarationCacheGLES cache;
    VertexChannelsLayout a {};
    a.channels[0] = {0, 0, 0, 3};
    VertexChannelsLayout b = a;
    b.channels[5].offset = 4; // differs only in an absent channel
    VertexDeclaration* first = cache.GetVertexDeclaration(a);
    EXPECT_EQ(cache.GetVertexDeclaration(a), first);
    EXPECT_NE(cache.GetVertexDeclaration(b), first);
    EXPECT_EQ(static_cast<VertexDeclarationGLES*>(first)->channels.channels[0].dimension, 3);
    EXPECT_EQ(cache.Size(), 2u);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

// The two masks answer different questions: channelMask holds the channels that are consumed,
// targetMask the slots that are filled. Slot -1 therefore sets a bit only in channelMask, and an
// unfilled slot keeps -1 as its channel.
TEST(VertexChannelBinding, AssignSetsSlotAndMasks)
{
    VertexChannelBinding binding;
    binding.Assign(2, 1);
    binding.Assign(7, -1); // consumed without a slot
    EXPECT_EQ(binding.targetMask, 1u << 1);
    EXPECT_EQ(binding.channelMask, (1u << 2) | (1u << 7));
    EXPECT_EQ(binding.channelPerSlot[1], 2);
    EXPECT_EQ(binding.channelPerSlot[0], -1);
    binding.Clear();
    EXPECT_EQ(binding.targetMask | binding.channelMask, 0u);
}

namespace
{
struct AttributeStateGLES
{
    GLint enabled, size, normalized, buffer, stride;
};

// Asks GL for the state through the real entry points, so the result shows what the driver holds.
// It needs a current context, and the location must be below the driver's attribute limit.
AttributeStateGLES ReadAttributeGLES(int location)
{
    const GLEntryPointsGLES& t = GLCallRecorder::Real();
    AttributeStateGLES state {};
    t.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &state.enabled);
    t.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_SIZE, &state.size);
    t.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &state.normalized);
    t.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &state.buffer);
    t.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &state.stride);
    return state;
}
} // namespace

TEST_F(GLInterfaceLevel2Test, BindingFollowsTheSlotTableAndTheAttributeLimit)
{
    GLCallRecorder recorder(*gl);
    // With a limit of 11 the highest usable location is 10. Slot 11 just fits, while slot 23 maps
    // to location 11 and must cause the warning instead of a binding.
    caps.gl.maxVertexAttributes = 11;
    VertexBufferGLES vertices;
    vertices.Update(0, 0, 4096, nullptr);
    const GLuint name = vertices.GetDataBuffer()->GetName();
    const VertexStreamGLES stream {name, 32};

    VertexChannelsLayout layout {};
    layout.channels[0] = {0, 0, 0, 3}; // position
    layout.channels[2] = {0, 12, 2, 3}; // packed colour declared with 3 components
    layout.channels[3] = {0, 16, 0, 2}; // texture coordinate 0
    layout.channels[4] = {0, 24, 0, 0}; // absent although the program reads it
    const VertexDeclarationGLES declaration(layout);
    VertexChannelBinding binding;
    binding.Assign(0, 0);
    binding.Assign(2, 1);
    // A channel may feed several slots: channel 3 goes to slots 11 and 23 here, and each is judged
    // against the limit separately.
    binding.Assign(3, 11); // texture coordinate 7 → location 10
    binding.Assign(3, 23); // generic attribute 11 → location 11, beyond the limit
    binding.Assign(4, 5);

    ConsoleCapture console;
    // Passes first vertex 2 and a single stream, with no vertex count for a default stream.
    BindVertexAttributes(*gl, nullptr, binding, declaration, &stream, 2, 1, 0);
    EXPECT_EQ(console.Text(), "Warning: Exceeds maximum vertex attributes.\n");

    const AttributeStateGLES color = ReadAttributeGLES(1);
    EXPECT_EQ(color.enabled, GL_TRUE);
    // Packed colour takes four bytes, from offset 12 up to the texture coordinate at 16, so it is
    // bound as four normalised components whatever dimension the layout declares.
    EXPECT_EQ(color.size, 4);
    EXPECT_EQ(color.normalized, GL_TRUE);
    const AttributeStateGLES texcoord7 = ReadAttributeGLES(10);
    EXPECT_EQ(texcoord7.enabled, GL_TRUE);
    EXPECT_EQ(texcoord7.size, 2);
    EXPECT_EQ(texcoord7.normalized, GL_FALSE);
    EXPECT_EQ(GLuint(texcoord7.buffer), name);
    EXPECT_EQ(texcoord7.stride, 32);
    EXPECT_EQ(ReadAttributeGLES(4).enabled, GL_FALSE); // slot 5's channel has dimension 0
    GLvoid* pointer = nullptr;
    // With a buffer bound, GL returns the byte offset in place of a pointer: 16 + 2 × 32 = 80 for
    // this attribute.
    GLCallRecorder::Real().glGetVertexAttribPointerv(10, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), 16u + 2u * 32u); // offset plus first vertex × stride

    // A later binding without position leaves location 0 enabled and disables the rest.
    VertexChannelBinding colorOnly;
    colorOnly.Assign(2, 1);
    BindVertexAttributes(*gl, nullptr, colorOnly, declaration, &stream, 0, 1, 0);
    EXPECT_EQ(ReadAttributeGLES(0).enabled, GL_TRUE);
    EXPECT_EQ(ReadAttributeGLES(10).enabled, GL_FALSE);
    EXPECT_EQ(ReadAttributeGLES(1).enabled, GL_TRUE);
}

// Covers two inputs that must be passed over without a binding. Slot 3 lies just below the texture
// coordinate slots, where 4 is coordinate 0 and 11 is coordinate 7, so it only yields a warning.
// Channel 1 names stream 1 while one stream is supplied; that means the default stream, which
// isn't bound when the vertex count is 0, and location 2 stays disabled.
TEST_F(GLInterfaceLevel2Test, UnspecifiedTexcoordAndMissingStreamsBindNothing)
{
    GLCallRecorder recorder(*gl);
    VertexBufferGLES vertices;
    vertices.Update(0, 0, 256, nullptr);
    const VertexStreamGLES stream {vertices.GetDataBuffer()->GetName(), 16};
    VertexChannelsLayout layout {};
    layout.channels[3] = {0, 0, 0, 2};
    layout.channels[1] = {1, 0, 0, 3}; // the default stream, with no vertex count given
    const VertexDeclarationGLES declaration(layout);
    VertexChannelBinding binding;
    binding.Assign(3, 3);
    binding.Assign(1, 2);
    ConsoleCapture console;
    BindVertexAttributes(*gl, nullptr, binding, declaration, &stream, 0, 1, 0);
    EXPECT_EQ(console.Text(), "Warning: unspecified texcoord bound\n");
    EXPECT_EQ(ReadAttributeGLES(2).enabled, GL_FALSE);
}
