#pragma once
// Hand-made enhanced-metafile images of a given size for the page store tests.
#include "reportengine/EmfRecords.h"
#include "reportengine/Metafile.h"

// A header for a page of Width x Height reference pixels, Fill records of 12 bytes that carry
// Seed, then the end record.
inline TMetafile SampleEmf(int Fill, uint32_t Seed = 1, int Width = 794, int Height = 1123)
{
    QByteArray b;
    PutU32(b, EMR_HEADER);
    PutU32(b, TMetafile::HeaderSize);
    for (int v : {0, 0, Width - 1, Height - 1})
        PutI32(b, v);
    for (int v : {0, 0, Width * 2540 / 96, Height * 2540 / 96})
        PutI32(b, v);
    PutU32(b, EmfSignature);
    PutU32(b, 0x10000);
    PutU32(b, 0);                      // nBytes, set below
    PutU32(b, uint32_t(Fill + 2));     // nRecords
    PutU16(b, 1);
    PutU16(b, 0);
    for (int i = 0; i < 3; ++i)
        PutU32(b, 0);                  // description, palette
    for (int v : {Width, Height, Width * 254 / 960, Height * 254 / 960})
        PutI32(b, v);
    for (int i = 0; i < 3; ++i)
        PutU32(b, 0);                  // pixel format, OpenGL
    PutI32(b, Width * 254000 / 960);
    PutI32(b, Height * 254000 / 960);
    for (int i = 0; i < Fill; ++i) {
        PutU32(b, EMR_SETBKMODE);
        PutU32(b, 12);
        PutU32(b, Seed + uint32_t(i));
    }
    PutU32(b, EMR_EOF);
    PutU32(b, 20);
    PutU32(b, 0);
    PutU32(b, 16);
    PutU32(b, 20);
    SetU32(b, TMetafile::SizeFieldOffset, uint32_t(b.size()));
    return TMetafile(b);
}
