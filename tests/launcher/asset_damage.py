#!/usr/bin/env python3
"""asset_damage.py FILE FAULT: damages one asset file in place, in one of these ways.

truncated     the first half of the file only
garbage       4 KiB of bytes that are no format at all
empty         no bytes
missing       the file removed (a file the other assets refer to)
wrong_type    valid JSON of the wrong type: a list where an object belongs
wrong_field   the scene's "nodes" list replaced by a number
bad_header    a PNG whose signature is broken
bad_buffers   a glTF whose embedded buffer holds far fewer bytes than its views
buffer_file   a glTF whose buffer names a file that is not there
huge_count    a glTF accessor claiming 2^31 - 1 elements
not_a_font    an "OTTO" tag followed by bytes that are no font tables
too_deep      JSON objects nested 300,000 deep
"""
import json
import os
import sys


def main():
    path, fault = sys.argv[1], sys.argv[2]
    data = open(path, 'rb').read() if os.path.exists(path) else b''

    def write(b):
        with open(path, 'wb') as f:
            f.write(b)

    def gltf(change):
        model = json.loads(data)
        change(model)
        write(json.dumps(model).encode())

    if fault == 'truncated':
        write(data[: len(data) // 2])
    elif fault == 'garbage':
        write(bytes((i * 131 + 17) % 256 for i in range(4096)))
    elif fault == 'empty':
        write(b'')
    elif fault == 'missing':
        os.remove(path)
    elif fault == 'wrong_type':
        write(b'[1, 2, 3]\n')
    elif fault == 'wrong_field':
        write(b'{"format": 1, "nodes": 7}\n')
    elif fault == 'bad_header':
        b = bytearray(data)
        b[1:4] = b'XYZ'
        write(bytes(b))
    elif fault == 'bad_buffers':
        def cut(m):
            head, body = m['buffers'][0]['uri'].split(',', 1)
            m['buffers'][0]['uri'] = head + ',' + body[:64]
        gltf(cut)
    elif fault == 'buffer_file':
        gltf(lambda m: m['buffers'][0].update(uri='nowhere.bin'))
    elif fault == 'huge_count':
        gltf(lambda m: m['accessors'][0].update(count=2**31 - 1))
    elif fault == 'not_a_font':
        write(b'OTTO' + bytes((i * 7) % 256 for i in range(2000)))
    elif fault == 'too_deep':
        write(b'{"a": ' * 300000 + b'1' + b'}' * 300000)
    else:
        sys.exit('unknown fault: ' + fault)


main()
