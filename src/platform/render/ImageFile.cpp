/*
 * Decodes image bytes into RGBA pixels and writes such pixels out as PNG, returning an error text
 * or an empty string on success. The file loader reads the whole file and passes its bytes to the
 * memory loader, so the limits and the decoding sit in one place. The caller's image is changed
 * only once decoding has succeeded.
 */
#include "platform/render/ImageFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <stb_image.h>
#include <stb_image_write.h>

namespace mf {
namespace {
// Larger images are not assets of this game; refusing them keeps a corrupt header from
// asking for gigabytes.
constexpr int MAX_SIDE = 8192;
}  // namespace

// Alpha is every fourth byte, starting at index 3. An image without pixels counts as opaque.
bool ImagePixels::HasTransparency() const {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return true;
    return false;
}

std::string LoadImageMemory(const std::uint8_t* data, std::size_t size, ImagePixels& out) {
    // stb takes the length as an int, so a larger size would be mangled by the casts below.
    if (size == 0 || size > std::size_t(std::numeric_limits<int>::max()))
        return "empty or oversized image data";
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels))
        return std::string("not an image: ") + stbi_failure_reason();
    // Checked on the header alone, before anything is decoded: the largest image let through,
    // 8192x8192 at 4 bytes a pixel, takes 256 MiB.
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE)
        return "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
    // The final 4 makes stb expand any format to RGBA, which is why the copy below counts four
    // bytes a pixel whatever `channels` says.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) return std::string("cannot decode image: ") + stbi_failure_reason();
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return "";
}

std::string LoadImageFile(const std::string& path, ImagePixels& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": " + std::strerror(errno);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (std::string err = LoadImageMemory(bytes.data(), bytes.size(), out); !err.empty())
        return path + ": " + err;
    return "";
}

std::string WritePng(const std::string& path, const ImagePixels& image) {
    // stb reads width * height * 4 bytes without knowing the vector's length, so the two must
    // agree.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return path + ": no pixels to write";
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4))
        return path + ": cannot write the PNG file";
    return "";
}

}  // namespace mf
