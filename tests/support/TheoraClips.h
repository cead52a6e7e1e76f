#pragma once

#include <cstdint>
#include <string>

namespace test {

// What the clips below paint: in frame i the upper half of the picture has the luma LumaOf(i),
// the lower half is black; chroma is neutral, so the decoded picture is grey.
int LumaOf(int frame);
// The grey level (0..255) a luma decodes to.
int GreyOf(int luma);

// An Ogg Theora file of `frames` frames of width × height pixels at fpsNum / fpsDen frames a
// second, encoded with libtheora at its best quality. `pixelFormat`: 0 4:2:0, 2 4:2:2, 3 4:4:4.
std::string TheoraBytes(int width, int height, int frames, int fpsNum = 10, int fpsDen = 1,
                        int pixelFormat = 0);

// The same file whose identification header claims another size (frame size in 16-pixel blocks,
// picture in pixels), with its page checksum made right again.
std::string TheoraWithClaimedSize(std::string file, int blocksWide, int blocksHigh, int picWidth,
                                  int picHeight);

}  // namespace test
