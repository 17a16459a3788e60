// 24-bit uncompressed Windows bitmaps: the map programs store their
// diagrams in this format and show them from it.
//
// File layout (little-endian): the 14-byte file header ("BM", file size, two
// reserved zeros, offset 54 of the pixels), the 40-byte information header
// (size 40, width, height > 0 for rows bottom-up, 1 plane, 24 bits, no
// compression, image size, resolutions, colour counts 0), then the rows,
// bottom row first, blue, green, red per pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maps {

// An image in memory: rows top-down, red, green, blue per pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 * width * height bytes

  RgbImage() = default;
  RgbImage(int w, int h, std::uint32_t fill = 0xFFFFFF);
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Colours as red + 256 * green + 65536 * blue.
  std::uint32_t pixel(int x, int y) const;
  void set_pixel(int x, int y, std::uint32_t colour);  // outside the image: nothing
};

// Colour helpers: red + 256 * green + 65536 * blue.
constexpr std::uint32_t rgb_colour(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) + 256u * static_cast<std::uint32_t>(g) + 65536u * static_cast<std::uint32_t>(b);
}
constexpr int red_of(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

enum class BmpRows {
  // The stored width is the image width rounded up to a multiple of 4, so
  // rows need no padding; the extra columns are white. (The comfort maps.)
  WidenToMultipleOf4,
  // The stored width is the image width; each row is padded with zero bytes
  // to a multiple of 4 bytes.
  PadRows,
};

inline constexpr int kBmpHeaderBytes = 54;

// The whole file for the image.
std::string encode_bmp24(const RgbImage& image, BmpRows rows = BmpRows::WidenToMultipleOf4);

// Width and height from the information header (bytes 18 and 22); nothing
// when the bytes are too short or do not start with "BM".
struct BmpSize {
  int width = 0;
  int height = 0;
};
std::optional<BmpSize> read_bmp_size(std::string_view bytes);

// Decodes an uncompressed 24-bit bitmap (rows bottom-up or, with a negative
// height, top-down; rows padded to 4 bytes). Nothing, with the reason in
// *error, for anything else or a file too short for its header.
std::optional<RgbImage> decode_bmp24(std::string_view bytes, std::string* error = nullptr);

// Writes the image as a bitmap file, whole or not at all (a temporary file
// renamed over the target). False, with the reason in *error, on failure.
bool write_bmp24_file(const std::filesystem::path& file, const RgbImage& image, std::string* error = nullptr,
                      BmpRows rows = BmpRows::WidenToMultipleOf4);

}  // namespace maps
