#!/usr/bin/env python3
"""Writes the streams of the sample controller constant (BlobTestSupport.h, BuildSampleController)
and of the sample muscle clip (AnimationClips/Tests/MuscleClipTests.cpp, FillSample) in little-
and big-endian byte order, with Python's struct module, as C++ headers. Run from this folder:
  python3 make_controller_streams.py controller > ../ControllerStreams.h
  python3 make_controller_streams.py muscle > ../../../AnimationClips/Tests/MuscleClipStreams.h"""
import sys
import struct


class Stream:
    def __init__(self, order):
        self.order = order
        self.data = bytearray()

    def u32(self, *values):
        for v in values:
            self.data += struct.pack(self.order + 'I', v & 0xFFFFFFFF)

    def i32(self, *values):
        for v in values:
            self.data += struct.pack(self.order + 'i', v)

    def f32(self, *values):
        for v in values:
            self.data += struct.pack(self.order + 'f', v)

    def byte(self, *values):
        for v in values:
            self.data += struct.pack('B', v)

    def align(self):
        while len(self.data) % 4:
            self.data += b'\0'


def condition(s, mode, event, threshold, exit_time):
    s.u32(mode, event)
    s.f32(threshold, exit_time)


def transition(s, conditions, destination, ids, duration, offset, exit_time, has_exit, fixed, interruption, ordered, to_self):
    s.u32(len(conditions))
    for c in conditions:
        condition(s, *c)
    s.u32(destination, *ids)
    s.f32(duration, offset, exit_time)
    s.byte(has_exit, fixed)
    s.align()
    s.i32(interruption)
    s.byte(ordered, to_self)
    s.align()


def node(s, blend_type, event, event_y, children, thresholds, clip, duration):
    s.u32(blend_type, event, event_y)
    s.u32(len(children), *children)
    s.u32(len(thresholds))
    s.f32(*thresholds)
    s.u32(0, 0, 0, 0, 0)  # the two-dimensional data: five empty arrays
    s.u32(0)  # direct data: no parameters
    s.byte(0)  # m_NormalizedBlendValues
    s.align()
    s.u32(clip)
    s.f32(duration, 0.0)
    s.byte(0)
    s.align()


def state(s, transitions, indices, nodes, ids, speed, flags):
    s.u32(len(transitions))
    for t in transitions:
        transition(s, *t)
    s.u32(len(indices))
    s.i32(*indices)
    s.u32(1)  # one blend tree
    s.u32(len(nodes))
    for n in nodes:
        node(s, *n)
    s.u32(*ids)
    s.f32(speed, 0.0)
    s.byte(*flags)
    s.align()


def controller(order):
    s = Stream(order)
    s.u32(1)  # layers
    s.u32(0, 0, 1, 2, 3)  # state machine, motion set, body mask words
    s.u32(1, 7)
    s.f32(1.0)  # skeleton mask: one element
    s.u32(5)
    s.i32(1)
    s.f32(1.0)
    s.byte(1, 0)
    s.align()
    s.u32(1)  # state machines
    s.u32(2)  # states
    state(s, [([(3, 100, 0.25, 0.0)], 1, (11, 12, 13), 0.25, 0.0, 0.75, 1, 0, 2, 1, 0)], [0],
          [(0, 0xFFFFFFFF, 0xFFFFFFFF, [], [], 0, 1.5)], (21, 22, 23, 24, 0, 0, 0), 1.0, (1, 1, 1, 0))
    state(s, [([], 30002, (0, 0, 0), 0.0, 0.0, 0.9, 0, 0, 0, 1, 0)], [0, -1],
          [(0, 100, 0xFFFFFFFF, [1, 2], [0.0, 1.0], 0xFFFFFFFF, 0.0),
           (0, 0xFFFFFFFF, 0xFFFFFFFF, [], [], 1, 0.0),
           (0, 0xFFFFFFFF, 0xFFFFFFFF, [], [], 2, 0.0)],
          (31, 32, 33, 34, 100, 0, 0), 2.0, (0, 1, 0, 1))
    s.u32(1)  # any-state transitions
    transition(s, [], 1, (0, 0, 0), 0.0, 0.0, 0.9, 0, 0, 0, 1, 0)
    s.u32(3)  # selectors
    for i in range(3):
        s.u32(1, 0, 0)  # one selector transition to state 0 without conditions
        s.u32(40 + i)
        s.byte(1 if i == 0 else 0)
        s.align()
    s.u32(1, 2)  # default state, motion sets
    s.u32(2, 100, 0, 1, 0, 200, 0, 9, 0)  # parameters
    s.u32(1)
    s.byte(0)
    s.align()  # bools
    s.u32(0, 1)
    s.f32(0.5)
    s.u32(0, 0, 0)
    return bytes(s.data)


def emit(name, data):
    print('inline const std::vector<uint8_t> %s = {' % name)
    for at in range(0, len(data), 16):
        print('    ' + ', '.join('0x%02x' % b for b in data[at:at + 16]) + ',')
    print('};')


def xform(s, t=(0.0, 0.0, 0.0, 0.0)):
    s.f32(*t)
    s.f32(0.0, 0.0, 0.0, 1.0)
    s.f32(1.0, 1.0, 1.0, 1.0)


def muscle_clip(order):
    s = Stream(order)
    s.u32(0)  # m_MuscleClipSize
    xform(s)  # m_RootX
    s.f32(*[0.0] * 8)  # look-at position and weight
    s.u32(4)
    for goal in range(4):
        xform(s)
        s.f32(0.25 if goal == 1 else 0.0, 0.0)
        s.f32(*[0.0] * 5)  # hint and its weight
    for hand in range(2):
        xform(s)
        s.u32(20)
        s.f32(*[0.0] * 24)  # the 20 values, override, close-open, in-out, grab
    s.u32(52)
    s.f32(*([0.0] * 51 + [51.0]))
    s.u32(7)
    s.f32(5.0, 6.0, 7.0, 8.0, *[0.0] * 24)
    xform(s, (9.0, 10.0, 11.0, 0.0))  # m_StartX
    xform(s)
    xform(s)
    s.f32(0.0, 0.0, 0.0, 0.0)  # m_AverageSpeed
    s.u32(3, 1, 2, 3, 1)  # streamed clip
    s.i32(2)
    s.u32(1)
    s.f32(30.0, 0.0)
    s.u32(2)
    s.f32(0.5, 1.5)  # dense clip
    s.u32(1)
    s.f32(4.0)  # constant clip
    s.u32(2, 1, 2, 1, 0, 3, 4, 1, 1)  # binding
    s.f32(0.0, 2.5, 0.0, 0.0, 0.0, 0.0)
    s.u32(155)
    s.i32(*[1 if i == 3 else -1 for i in range(155)])
    s.u32(1)
    s.f32(1.0, 2.0)
    s.u32(2)
    s.f32(7.0, 8.0)
    s.byte(0, 0, 1, 0, 0, 0, 0, 1, 0, 0)
    s.align()
    return bytes(s.data)


if __name__ == '__main__':
    print('#pragma once')
    print('// Written by Runtime/Animator/Tests/Fixtures/make_controller_streams.py (Python struct); do not')
    print('// edit by hand.')
    print('#include <cstdint>')
    print('#include <vector>')
    print()
    if sys.argv[1:] == ['muscle']:
        emit('kSampleMuscleClipLittleEndian', muscle_clip('<'))
        emit('kSampleMuscleClipBigEndian', muscle_clip('>'))
    else:
        emit('kSampleControllerLittleEndian', controller('<'))
        emit('kSampleControllerBigEndian', controller('>'))
