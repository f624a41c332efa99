#!/usr/bin/env python3
"""Decodes streamed meshes with a reader written from the stored format alone (struct module):
the mesh's fields in order, the vertex-data block laid out again from its channel records, and
the 16-bit index buffer.

  MeshStreamReader.py MESH_TESTS
      a quad with colours, streamed in both byte orders by the mesh rendering test program, which
      also prints the values the engine holds;
  MeshStreamReader.py --sample SAMPLE_TESTS BIG_ENDIAN_FILE
      the sample data's quad, found by its name in the shared assets the builder writes (printed
      by the sample-data test program with the quad as the engine reads it back) and in the
      big-endian copy of that file among the fuzz seeds."""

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
    uv0 = channel_values(3, "f") if records[3][3] else []
    indices = list(struct.unpack(order + "%dH" % (len(index_bytes) // 2), index_bytes))
    first = submeshes[0]
    return {"positions": positions, "colours": colors, "uv0": uv0,
            "indices": indices[first[0] // 2:first[0] // 2 + first[1]]}


def find_mesh(data, order, name):
    """The first place in a serialized file where a raw mesh of that name decodes."""
    encoded = name.encode()
    marker = struct.pack(order + "I", len(encoded)) + encoded
    at = data.find(marker)
    while at >= 0:
        try:
            return read_mesh(data[at:], order)
        except (ValueError, KeyError, struct.error):
            at = data.find(marker, at + 1)
    raise ValueError("no mesh named %s" % name)


def run_test(program, test):
    output = subprocess.run([program, "--gtest_filter=" + test], capture_output=True, text=True, check=True).stdout
    lines = {}
    for line in output.splitlines():
        key, _, rest = line.partition(" ")
        lines[key] = rest.split()
    return lines


def compare(label, decoded, expected):
    failures = 0
    for name, want in expected.items():
        if decoded[name] != want:
            print("%s %s: read %s, the engine holds %s" % (label, name, decoded[name], want))
            failures += 1
    return failures


def check_sample(program, big_endian_path):
    lines = run_test(program, "SampleDataBuilderTest.PrintSampleQuadForTheOutsideReader")
    name = lines["SAMPLE-NAME"][0]
    expected = {"positions": [float(v) for v in lines["SAMPLE-POSITIONS"]],
                "uv0": [float(v) for v in lines["SAMPLE-UV0"]],
                "indices": [int(v) for v in lines["SAMPLE-INDICES"]]}
    with open(big_endian_path, "rb") as seed:
        big_endian = seed.read()
    failures = 0
    for label, data, order in (("written file", bytes.fromhex(lines["SAMPLE-FILE"][0]), "<"),
                               ("big-endian seed", big_endian, ">")):
        failures += compare(label, find_mesh(data, order, name), expected)
    return failures


def main():
    if sys.argv[1] == "--sample":
        failures = check_sample(sys.argv[2], sys.argv[3])
        print("decoded the sample quad in both byte orders" if failures == 0 else "%d mismatches" % failures)
        return 1 if failures else 0
    lines = run_test(sys.argv[1], "MeshTransferTest.PrintQuadStreamsForTheOutsideReader")
    expected = {"positions": [float(v) for v in lines["MESH-POSITIONS"]],
                "indices": [int(v) for v in lines["MESH-INDICES"]],
                "colours": [int(v) for v in lines["MESH-COLORS"]]}
    failures = 0
    for key, order in (("MESH-LE", "<"), ("MESH-BE", ">")):
        failures += compare(key, read_mesh(bytes.fromhex(lines[key][0]), order), expected)
    print("decoded both byte orders" if failures == 0 else "%d mismatches" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
