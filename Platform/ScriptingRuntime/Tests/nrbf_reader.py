#!/usr/bin/env python3
"""A reader of binary object streams (MS-NRBF), written from the published record grammar and kept
apart from the engine's codec, to check the streams the codec writes.

Usage: nrbf_reader.py FILE
Reads the whole stream, fails (status 1, the reason on stderr) on anything the grammar does not
allow, and prints every leaf value of the graph under the root as "path=value", one per line:
"sets[0].worlds[1].records[3].progress=0.2". Strings print as Python literals, null as None.
"""
import struct
import sys

PRIMITIVES = {  # PrimitiveTypeEnumeration: struct format
    1: '<?', 2: '<B', 6: '<d', 7: '<h', 8: '<i', 9: '<q', 10: '<b', 11: '<f', 14: '<H', 15: '<I', 16: '<Q',
}


class Malformed(Exception):
    pass


class Ref:
    def __init__(self, object_id):
        self.id = object_id


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0
        self.objects = {}   # object id -> ('class', name, [(member, value)]) | ('array', [values]) | str
        self.metadata = {}  # object id of a class record -> (name, member names, member types)
        self.libraries = {}

    def take(self, count):
        if self.at + count > len(self.data):
            raise Malformed('stream ends inside a record at %d' % self.at)
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def byte(self):
        return self.unpack('<B')

    def int32(self):
        return self.unpack('<i')

    def string(self):  # LengthPrefixedString: 7 bits a byte, at most 5 bytes
        length = 0
        for shift in range(0, 35, 7):
            part = self.byte()
            length |= (part & 0x7f) << shift
            if not part & 0x80:
                break
        else:
            raise Malformed('length prefix longer than five bytes')
        if length > 0x7fffffff:
            raise Malformed('length prefix out of range')
        return self.take(length).decode('utf-8')

    def primitive(self, code):
        if code not in PRIMITIVES:
            raise Malformed('primitive type %d not handled' % code)
        return self.unpack(PRIMITIVES[code])

    def define(self, object_id, value):
        if object_id in self.objects:
            raise Malformed('object id %d defined twice' % object_id)
        self.objects[object_id] = value

    # MemberTypeInfo: the binary type of each member, then each one's additional information.
    def member_types(self, count):
        kinds = [self.byte() for _ in range(count)]
        types = []
        for kind in kinds:
            if kind in (0, 7):      # Primitive, PrimitiveArray
                types.append((kind, self.byte()))
            elif kind == 3:         # SystemClass
                types.append((kind, self.string()))
            elif kind == 4:         # Class: ClassTypeInfo
                name = self.string()
                library = self.int32()
                if library not in self.libraries:
                    raise Malformed('class type names an undefined library %d' % library)
                types.append((kind, name))
            elif kind in (1, 2, 5, 6):
                types.append((kind, None))
            else:
                raise Malformed('binary type %d unknown' % kind)
        return types

    def record(self):
        return self.byte()

    # memberReference of the grammar, with the libraries that may precede it.
    def member_value(self, kind, info, in_array=False):
        if kind == 0:
            return self.primitive(info)
        record = self.record()
        while record == 12:
            self.library()
            record = self.record()
        if record == 10:
            return None
        if in_array and record == 13:
            return ('nulls', self.byte())
        if in_array and record == 14:
            return ('nulls', self.int32())
        if record == 9:
            return Ref(self.int32())
        if record == 6:
            return Ref(self.object_string())
        if record == 8:
            return self.primitive(self.byte())
        if record in (1, 4, 5):
            return Ref(self.class_record(record))
        raise Malformed('record %d cannot stand as a member value' % record)

    def library(self):
        library_id = self.int32()
        self.libraries[library_id] = self.string()

    def object_string(self):
        object_id = self.int32()
        self.define(object_id, self.string())
        return object_id

    def class_record(self, record):
        object_id = self.int32()
        if record == 1:  # ClassWithId
            metadata = self.int32()
            if metadata not in self.metadata:
                raise Malformed('ClassWithId refers to unknown metadata %d' % metadata)
            name, names, types = self.metadata[metadata]
        else:            # (System)ClassWithMembersAndTypes: ClassInfo, MemberTypeInfo[, LibraryId]
            name = self.string()
            count = self.int32()
            if count < 0:
                raise Malformed('negative member count')
            names = [self.string() for _ in range(count)]
            types = self.member_types(count)
            if record == 5:
                library = self.int32()
                if library not in self.libraries:
                    raise Malformed('class names an undefined library %d' % library)
        self.metadata[object_id] = (name, names, types)
        members = []
        self.define(object_id, ('class', name, members))
        for member, (kind, info) in zip(names, types):
            members.append((member, self.member_value(kind, info)))
        return object_id

    def elements(self, length, kind, info):
        values = []
        while len(values) < length:
            value = self.member_value(kind, info, in_array=True)
            if isinstance(value, tuple) and value[0] == 'nulls':
                if value[1] <= 0 or len(values) + value[1] > length:
                    raise Malformed('run of nulls passes the end of its array')
                values.extend([None] * value[1])
            else:
                values.append(value)
        return values

    def array(self, record):
        object_id = self.int32()
        if record == 15:    # ArraySinglePrimitive
            length = self.int32()
            code = self.byte()
            values = [self.primitive(code) for _ in range(length)]
        elif record in (16, 17):  # ArraySingleObject, ArraySingleString
            length = self.int32()
            values = self.elements(length, 2 if record == 16 else 1, None)
        else:               # BinaryArray
            shape = self.byte()
            rank = self.int32()
            lengths = [self.int32() for _ in range(rank)]
            if shape in (3, 4, 5):
                [self.int32() for _ in range(rank)]
            if shape != 0 or rank != 1:
                raise Malformed('only single arrays are read here')
            (kind, info), = self.member_types(1)
            values = self.elements(lengths[0], kind, info)
        if len(values) < 0:
            raise Malformed('negative array length')
        self.define(object_id, ('array', values))

    def read(self):
        if self.record() != 0:
            raise Malformed('no SerializationHeaderRecord')
        root, _header, major, minor = struct.unpack('<iiii', self.take(16))
        if (major, minor) != (1, 0):
            raise Malformed('version %d.%d' % (major, minor))
        while True:
            record = self.record()
            if record == 11:
                break
            if record == 12:
                self.library()
            elif record in (1, 4, 5):
                self.class_record(record)
            elif record == 6:
                self.object_string()
            elif record in (7, 15, 16, 17):
                self.array(record)
            else:
                raise Malformed('record %d cannot stand at the top level' % record)
        if self.at != len(self.data):
            raise Malformed('bytes after MessageEnd')
        if root not in self.objects:
            raise Malformed('root %d is not defined' % root)
        return root

    def leaves(self, value, path, out, seen):
        if isinstance(value, Ref):
            if value.id not in self.objects:
                raise Malformed('reference to undefined object %d' % value.id)
            if value.id in seen:
                out.append('%s=<ref %d>' % (path, value.id))
                return
            target = self.objects[value.id]
            if isinstance(target, str):
                out.append('%s=%r' % (path, target))
                return
            seen = seen | {value.id}
            if target[0] == 'class':
                for member, member_value in target[2]:
                    self.leaves(member_value, '%s.%s' % (path, member) if path else member, out, seen)
            else:
                out.append('%s.Length=%d' % (path, len(target[1])))
                for index, element in enumerate(target[1]):
                    self.leaves(element, '%s[%d]' % (path, index), out, seen)
        elif isinstance(value, float):
            out.append('%s=%s' % (path, repr(round(value, 6))))
        else:
            out.append('%s=%r' % (path, value))


def main():
    with open(sys.argv[1], 'rb') as stream:
        reader = Reader(stream.read())
    try:
        root = reader.read()
        target = reader.objects[root]
        out = ['$root=%s' % (target[1] if isinstance(target, tuple) and target[0] == 'class' else type(target).__name__)]
        reader.leaves(Ref(root), '', out, frozenset())
    except (Malformed, UnicodeDecodeError, struct.error) as error:
        print('malformed: %s' % error, file=sys.stderr)
        return 1
    print('\n'.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
