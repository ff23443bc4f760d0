#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mf {

// Decoded pixels: RGBA, 8 bits per channel, rows from the top.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool HasTransparency() const;
};

// Reads a PNG, JPEG, TGA or BMP file. Returns "" or a message naming the file and the fault;
// a broken file yields an error, never a crash.
std::string LoadImageFile(const std::string& path, ImagePixels& out);
std::string LoadImageMemory(const std::uint8_t* data, std::size_t size, ImagePixels& out);

// Writes RGBA pixels (rows from the top) as a PNG. Returns "" or the error.
std::string WritePng(const std::string& path, const ImagePixels& image);

}  // namespace mf
