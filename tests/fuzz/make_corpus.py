#!/usr/bin/env python3
"""Writes the seed batches in corpus/: byte 0 is the fuzz target's mode byte, the rest a block."""
import os
import struct

def u32(*words):
    return b"".join(struct.pack("<I", w) for w in words)

def read(offset, size):
    return u32(1, offset, size, 0) + bytes(size)

def write(offset, payload):
    return u32(2, offset, len(payload)) + payload

def address_read(address, size):
    return u32(3, address, size, 0) + bytes(size)

def address_write(address, payload):
    return u32(4, address, len(payload)) + payload

def variable_read(variable):
    return u32(5, variable, 0) + bytes(8)

def variable_write(variable, value):
    return u32(6, variable) + struct.pack("<d", value)

def search(start, end, pattern):
    return u32(7, start, end, len(pattern)) + pattern

END = u32(0)
SPAN, BY_ADDRESS, SELECTOR = 0, 1, 2

seeds = {
    "position": (SPAN, read(0x0564, 4) + read(0x056C, 4) + read(0x0020, 4) + END),
    "every_type": (SPAN, read(0x0000, 4) + write(0x04E0, b"\x12\x34") + address_read(0x20A43020, 8)
                   + address_write(0x50000000, b"\x01\x02\x03\x04") + variable_read(1)
                   + variable_write(101, 2.5) + read(0x10000, 4) + write(0x2FFFF, b"\x42") + END),
    "controls": (SPAN, write(0x07C0, u32(1)) + write(0x0BB2, b"\x05\x00") + write(0x3123, b"\x0f")
                 + write(0x3125, b"\x00") + write(0x07CC, u32(65535)) + read(0x3300, 2) + read(0x3000, 6)
                 + read(0x0896, 2) + read(0x30D8, 8) + read(0x0BC0, 2) + END),
    "selector": (SELECTOR, read(0x0896, 2) + read(0x08BE, 2) + read(0x08E8, 8) + END),
    "search_block": (BY_ADDRESS, read(0x0020, 4) + search(0x30000000, 0x30000100, b"\xde\xad") + read(0x0564, 4)
                     + END),
    "search_down": (SPAN, search(0x50000010, 0x50000000, b"\x11") + END),
    "odd_unknown": (SPAN, write(0x04E0, b"\x77") + read(0x056C, 4) + u32(9, 0, 0) + END),
    "bounds": (SPAN, read(0x0000, 8) + read(0x0537, 4) + write(0x0536, b"\x01\x02\x03\x04")
               + address_read(0xFFFFFFFE, 4) + variable_write(102, 1.0) + variable_write(999, 1.0)),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)
for name, (mode, block) in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([mode]) + block)
