#!/usr/bin/env python3
"""Decodes streamed meshes with a reader written from the stored format alone (struct module):
the mesh's fields in order, the vertex-data block laid out again from its channel records, and
the 16-bit index buffer. The streams, in both byte orders, and the values the engine holds come
from the mesh rendering test program."""

import struct
import subprocess
import sys

FORMAT_SIZES = {0: 4, 1: 2, 2: 1, 3: 1}


class Stream:
    def __init__(self, data, order):
        self.data, self.order, self.at = data, order, 0

    def take(self, size):
        if self.at + size > len(self.data):
            raise ValueError("stream ends early at %d" % self.at)
        chunk = self.data[self.at:self.at + size]
        self.at += size
        return chunk

    def value(self, code):
        return struct.unpack(self.order + code, self.take(struct.calcsize(code)))[0]

    def u32(self):
        return self.value("I")

    def align(self):
        self.at = (self.at + 3) & ~3

    def skip_array(self, element_size):
        self.take(self.u32() * element_size)


def read_mesh(data, order):
    s = Stream(data, order)
    s.take(s.u32())  # m_Name
    s.align()
    submeshes = [struct.unpack(order + "IIiII6f", s.take(44)) for _ in range(s.u32())]
    # m_Shapes: vertices (40 bytes), frames (12), named channels, full weights.
    s.skip_array(40)
    s.skip_array(12)
    for _ in range(s.u32()):
        s.take(s.u32())
        s.align()
        s.take(12)
    s.skip_array(4)
    s.skip_array(64)  # m_BindPose
    s.skip_array(4)  # m_BoneNameHashes
    s.u32()  # m_RootBoneNameHash
    compression = s.value("B")
    s.take(3)  # m_IsReadable, m_KeepVertices, m_KeepIndices
    s.align()
    if compression != 0:
        raise ValueError("this reader takes raw meshes only")
    index_bytes = s.take(s.u32())
    s.align()
    s.skip_array(32)  # m_Skin
    channels, vertex_count = s.u32(), s.u32()
    records = [struct.unpack("4B", s.take(4)) for _ in range(s.u32())]
    block = s.take(s.u32())
    s.align()
    if len(records) != 8:
        raise ValueError("expected 8 channel records")

    # Streams: channels in channel order packed without gaps; each further stream starts at the
    # end of the previous one rounded up to 16.
    strides, starts, offsets, end = [0] * 4, [0] * 4, {}, 0
    for stream in range(4):
        stride = 0
        for channel, (record_stream, _, fmt, dimension) in enumerate(records):
            if record_stream == stream and dimension:
                offsets[channel] = stride
                stride += FORMAT_SIZES[fmt] * dimension
        if stride:
            starts[stream] = (end + 15) & ~15
            strides[stream] = stride
            end = starts[stream] + vertex_count * stride
    if len(block) < end:
        raise ValueError("vertex block smaller than its layout")

    def channel_values(channel, code):
        record_stream, _, fmt, dimension = records[channel]
        size = FORMAT_SIZES[fmt]
        values = []
        for vertex in range(vertex_count):
            at = starts[record_stream] + vertex * strides[record_stream] + offsets[channel]
            for component in range(dimension):
                raw = block[at + component * size:at + (component + 1) * size]
                values.append(struct.unpack(order + code, raw)[0] if size > 1 else raw[0])
        return values

    positions = channel_values(0, "f")
    colors = channel_values(2, "B") if records[2][3] else []
    indices = list(struct.unpack(order + "%dH" % (len(index_bytes) // 2), index_bytes))
    first = submeshes[0]
    return positions, colors, indices[first[0] // 2:first[0] // 2 + first[1]]


def main():
    output = subprocess.run([sys.argv[1], "--gtest_filter=MeshTransferTest.PrintQuadStreamsForTheOutsideReader"],
                            capture_output=True, text=True, check=True).stdout
    lines = {}
    for line in output.splitlines():
        if line.startswith("MESH-"):
            key, _, rest = line.partition(" ")
            lines[key] = rest.split()
    expected_positions = [float(v) for v in lines["MESH-POSITIONS"]]
    expected_indices = [int(v) for v in lines["MESH-INDICES"]]
    expected_colors = [int(v) for v in lines["MESH-COLORS"]]
    failures = 0
    for key, order in (("MESH-LE", "<"), ("MESH-BE", ">")):
        positions, colors, indices = read_mesh(bytes.fromhex(lines[key][0]), order)
        for name, got, want in (("positions", positions, expected_positions), ("indices", indices, expected_indices),
                                ("colours", colors, expected_colors)):
            if got != want:
                print("%s %s: read %s, the engine holds %s" % (key, name, got, want))
                failures += 1
    print("decoded both byte orders" if failures == 0 else "%d mismatches" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
