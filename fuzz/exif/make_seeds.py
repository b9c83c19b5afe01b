#!/usr/bin/env python3
"""Writes the first files of the EXIF fuzz corpus: small JPEG files whose EXIF block has IFD0,
IFD1 and an Exif sub-IFD with one entry of each type, in both byte orders."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def tiff(order):
    e = '<' if order == 'II' else '>'
    # (tag, type, count, payload bytes)
    ifd0 = [(271, 2, 6, b'Canon\0'), (272, 2, 4, b'E95\0'), (282, 5, 1, struct.pack(e + 'II', 72, 1)),
            (700, 1, 6, bytes([1, 2, 3, 4, 5, 255])), (701, 3, 3, struct.pack(e + 'HHH', 1, 2, 3))]
    ifd1 = [(259, 3, 1, struct.pack(e + 'HH', 6, 0)), (282, 5, 1, struct.pack(e + 'II', 180, 1))]
    exif = [(33434, 5, 1, struct.pack(e + 'II', 1, 125)), (33437, 5, 1, struct.pack(e + 'II', 28, 10)),
            (34855, 3, 2, struct.pack(e + 'HH', 100, 0)), (36867, 2, 20, b'2006:05:01 13:45:10\0'),
            (36864, 7, 4, b'0220'), (37377, 10, 1, struct.pack(e + 'ii', -1, 3)),
            (40962, 4, 1, struct.pack(e + 'I', 640)), (40963, 4, 2, struct.pack(e + 'II', 480, 0)),
            (41000, 11, 1, struct.pack(e + 'f', 1.0))]
    ifd0 = ifd0 + [(34665, 4, 1, b'')]
    size = lambda d: 2 + 12 * len(d) + 4
    at0 = 8
    at1 = at0 + size(ifd0)
    atx = at1 + size(ifd1)
    data_at = atx + size(exif)
    ifd0[-1] = (34665, 4, 1, struct.pack(e + 'I', atx))
    out = (b'II*\0' if order == 'II' else b'MM\0*') + struct.pack(e + 'I', at0)
    data = b''
    for ifd, link in ((ifd0, at1), (ifd1, 0), (exif, 0)):
        out += struct.pack(e + 'H', len(ifd))
        for tag, typ, count, payload in ifd:
            out += struct.pack(e + 'HHI', tag, typ, count)
            if len(payload) <= 4:
                out += payload.ljust(4, b'\0')
            else:
                out += struct.pack(e + 'I', data_at + len(data))
                data += payload + (b'\0' if len(payload) % 2 else b'')
        out += struct.pack(e + 'I', link)
    return out + data


def jpeg(block):
    return b'\xff\xd8\xff\xe1' + struct.pack('>H', 8 + len(block)) + b'Exif\0\0' + block + b'\xff\xd9'


for order in ('II', 'MM'):
    with open(os.path.join(HERE, 'corpus', 'seed_' + order.lower() + '.jpg'), 'wb') as f:
        f.write(jpeg(tiff(order)))
