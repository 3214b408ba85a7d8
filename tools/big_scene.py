#!/usr/bin/env python3
"""Writes a large scene file for measuring the loader: OBJECTS objects
(default 350,000, about 50 MB) in rooms of 1,000, each with a position and a
component, some built from a template.

    python3 tools/big_scene.py OUT.json [OBJECTS]
    /usr/bin/time -v build/release/bistro check OUT.json
"""
import sys

out = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 350_000
per_room = 1000
with open(out, "w") as f:
    f.write('{"templates": {"Crate": {"tag": "Crate", "scale": [1, 1, 1], '
            '"components": [{"component": "Joystick", "handleRange": 40}]}},\n "objects": [\n')
    made = 0
    room = 0
    while made < count:
        f.write('  {"name": "Room%d", "position": [%d.5, 0, 0], "children": [\n' % (room, room))
        n = min(per_room, count - made - 1)
        made += 1
        for i in range(n):
            sep = "," if i + 1 < n else ""
            if i % 4 == 0:
                f.write('    {"template": "Crate", "name": "Crate%d_%d", "position": [%d.25, 0.5, %d.75]}%s\n'
                        % (room, i, i % 97, i % 89, sep))
            else:
                f.write('    {"name": "Shelf%d_%d", "tag": "Shelf", "position": [%d.25, 1.5, %d.75], '
                        '"rotation": [0, %d, 0], "components": [{"component": "Joystick", "handleRange": %d}]}%s\n'
                        % (room, i, i % 97, i % 89, i % 360, i % 100 + 1, sep))
        made += n
        room += 1
        f.write("  ]}%s\n" % ("," if made < count else ""))
    f.write("]}\n")
