// The 24-bit bitmap codec.
#include "maps/bmp.h"

#include "platform/textfile.h"

#include <cstring>

namespace maps {

namespace {

// The codec builds and parses whole bitmap files as byte strings, with header fields at fixed
// offsets. Encoding turns top-down RGB rows into bottom-up BGR rows; decoding checks the header
// and the file's length before it allocates an image, then undoes both changes. Numbers are
// assembled by shifts, so the byte order of the host does not matter.
void put16(std::string& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t get32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  // Starts at the highest byte, so 36 00 00 00 (hex) reads as 54. The unsigned cast keeps bytes
  // above 7F from extending their sign into the higher bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t get16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

RgbImage::RgbImage(int w, int h, std::uint32_t fill) : width(w), height(h) {
  // A negative dimension counts as 0 for the buffer, while width and height keep the value given;
  // contains() then refuses every point.
  rgb.resize(3u * static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0));
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = static_cast<std::uint8_t>(red_of(fill));
    rgb[i + 1] = static_cast<std::uint8_t>(green_of(fill));
    rgb[i + 2] = static_cast<std::uint8_t>(blue_of(fill));
  }
}

// Does no range check, unlike set_pixel: the caller must make sure that contains(x, y) holds. In
// an image 4 wide, (1, 2) starts at byte 3 * (2 * 4 + 1) = 27.
std::uint32_t RgbImage::pixel(int x, int y) const {
  const std::size_t at = 3u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
  return rgb_colour(rgb[at], rgb[at + 1], rgb[at + 2]);
}

void RgbImage::set_pixel(int x, int y, std::uint32_t c) {
  if (!contains(x, y)) return;
  const std::size_t at = 3u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
  rgb[at] = static_cast<std::uint8_t>(red_of(c));
  rgb[at + 1] = static_cast<std::uint8_t>(green_of(c));
  rgb[at + 2] = static_cast<std::uint8_t>(blue_of(c));
}

std::string encode_bmp24(const RgbImage& image, BmpRows rows) {
  const int w = image.width > 0 ? image.width : 0;
  const int h = image.height > 0 ? image.height : 0;
  const int storedWidth = rows == BmpRows::WidenToMultipleOf4 ? (w + 3) / 4 * 4 : w;
  // For a width of 5, widening stores 8 columns in 24 bytes, while padding keeps 5 columns and
  // rounds 15 bytes up to 16.
  const std::size_t rowBytes = rows == BmpRows::WidenToMultipleOf4
                                   ? 3u * static_cast<std::size_t>(storedWidth)
                                   : (3u * static_cast<std::size_t>(w) + 3u) / 4u * 4u;
  const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(h);
  // Starting from zero bytes leaves the reserved fields and any row padding correct without
  // writing them.
  std::string out(kBmpHeaderBytes + pixelBytes, '\0');
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(out.size()));
  put32(out, 10, kBmpHeaderBytes);
  put32(out, 14, 40);
  // This is the widened width, so an image 5 wide saved in the widening mode decodes as 8 wide.
  put32(out, 18, static_cast<std::uint32_t>(storedWidth));
  put32(out, 22, static_cast<std::uint32_t>(h));
  put16(out, 26, 1);
  put16(out, 28, 24);
  // Compression, image size, resolutions and colour counts stay 0.
  for (int y = 0; y < h; ++y) {
    char* row = out.data() + kBmpHeaderBytes + rowBytes * static_cast<std::size_t>(h - 1 - y);
    const std::uint8_t* src = image.rgb.data() + 3u * static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<char>(src[3 * x + 2]);
      row[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
      row[3 * x + 2] = static_cast<char>(src[3 * x]);
    }
    // The extra columns are real pixels to a reader, and left at zero they would show black.
    if (rows == BmpRows::WidenToMultipleOf4)
      std::memset(row + 3 * w, 0xFF, 3u * static_cast<std::size_t>(storedWidth - w));  // white beyond the page
  }
  return out;
}

std::optional<BmpSize> read_bmp_size(std::string_view bytes) {
  if (bytes.size() < kBmpHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  // Values come back as stored, without a range check; the height is negative for a top-down file.
  return BmpSize{static_cast<std::int32_t>(get32(bytes, 18)), static_cast<std::int32_t>(get32(bytes, 22))};
}

std::optional<RgbImage> decode_bmp24(std::string_view b, std::string* error) {
  if (b.size() < kBmpHeaderBytes || b[0] != 'B' || b[1] != 'M') {
    fail(error, "not a bitmap file (no BM header)");
    return std::nullopt;
  }
  const std::uint32_t offset = get32(b, 10);
  const std::uint32_t infoSize = get32(b, 14);
  const auto width = static_cast<std::int32_t>(get32(b, 18));
  const auto height = static_cast<std::int32_t>(get32(b, 22));
  // A longer information header is accepted, because the fields read here lie within its first 40
  // bytes.
  if (infoSize < 40 || get16(b, 26) != 1 || get16(b, 28) != 24 || get32(b, 30) != 0) {
    fail(error, "not an uncompressed 24-bit bitmap");
    return std::nullopt;
  }
  // The lower limit on height also makes the negation below safe from overflow.
  if (width <= 0 || height == 0 || width > 65535 || height > 65535 || height < -65535) {
    fail(error, "bitmap size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");
    return std::nullopt;
  }
  const int h = height > 0 ? height : -height;
  const std::size_t rowBytes = (3u * static_cast<std::size_t>(width) + 3u) / 4u * 4u;
  // The offset is compared with the size before the subtraction, which is unsigned and would
  // otherwise wrap. A 5 x 2 image needs 2 * 16 = 32 bytes from the offset on, the last row's
  // padding included.
  if (offset < kBmpHeaderBytes || offset > b.size() || b.size() - offset < rowBytes * static_cast<std::size_t>(h)) {
    fail(error, "bitmap file too short for its " + std::to_string(width) + " x " + std::to_string(h) + " pixels");
    return std::nullopt;
  }
  RgbImage image(width, h, 0);
  for (int y = 0; y < h; ++y) {
    // With a stored height of 3, image row 0 comes from stored row 2; with -3 it comes from stored
    // row 0.
    const int stored = height > 0 ? h - 1 - y : y;
    const char* row = b.data() + offset + rowBytes * static_cast<std::size_t>(stored);
    std::uint8_t* dst = image.rgb.data() + 3u * static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      dst[3 * x] = static_cast<std::uint8_t>(row[3 * x + 2]);
      dst[3 * x + 1] = static_cast<std::uint8_t>(row[3 * x + 1]);
      dst[3 * x + 2] = static_cast<std::uint8_t>(row[3 * x]);
    }
  }
  return image;
}

bool write_bmp24_file(const std::filesystem::path& file, const RgbImage& image, std::string* error, BmpRows rows) {
  return platform::writeFileAtomic(file, encode_bmp24(image, rows), error);
}

}  // namespace maps
