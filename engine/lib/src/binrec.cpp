/*
 * Builds and parses the item bytes of binary records. The builder appends numbers, fixed-width
 * text and arrays to one string; the parser walks such a string with a cursor, and each read
 * checks the bytes left before it copies them and moves on. Items carry no type or length, so they
 * must be read with the types, widths and order they were written with.
 */
#include "enginelib/binrec.h"

#include <bit>
#include <cstring>

namespace fortio {

static_assert(std::endian::native == std::endian::little, "record items are written little-endian");
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

namespace {

template <typename T>
void appendItem(std::string& bytes, T v) {
  // Copies the value's own bytes, so the record has the host's byte order; the assertion above
  // ties that to little-endian.
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  bytes.append(b, sizeof(T));
}

}  // namespace

RecordBuilder& RecordBuilder::i2(std::int16_t v) {
  appendItem(bytes_, v);
  return *this;
}

RecordBuilder& RecordBuilder::i4(std::int32_t v) {
  appendItem(bytes_, v);
  return *this;
}

RecordBuilder& RecordBuilder::r4(float v) {
  appendItem(bytes_, v);
  return *this;
}

RecordBuilder& RecordBuilder::r8(double v) {
  appendItem(bytes_, v);
  return *this;
}

RecordBuilder& RecordBuilder::text(std::string_view s, std::size_t width) {
  // The item takes exactly width bytes: with width 4, "AB" gains two blanks and "ABCDEF" becomes
  // "ABCD".
  std::string t(s.substr(0, width));
  t.resize(width, ' ');
  bytes_ += t;
  return *this;
}

// The items of a span are laid out as the record lays them out (little-endian,
// no padding): one append.
RecordBuilder& RecordBuilder::i4s(std::span<const std::int32_t> v) {
  bytes_.append(reinterpret_cast<const char*>(v.data()), v.size_bytes());
  return *this;
}

RecordBuilder& RecordBuilder::r4s(std::span<const float> v) {
  bytes_.append(reinterpret_cast<const char*>(v.data()), v.size_bytes());
  return *this;
}

RecordParser::RecordParser(std::string_view bytes, std::string where)
    : bytes_(bytes), origin_(RecordOrigin::given(std::move(where))) {}

RecordParser::RecordParser(std::string bytes, RecordOrigin origin) : bytes_(std::move(bytes)), origin_(std::move(origin)) {}

void RecordParser::need(std::size_t n) {
  // Runs before the copy and the cursor move, so a failed read leaves the cursor where it was.
  if (remaining() < n)
    throw Error(Error::Kind::EndOfFile, "record too short (" + std::to_string(bytes_.size()) + " bytes) in " + where());
}

template <typename T>
T RecordParser::item() {
  need(sizeof(T));
  T v;
  std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
  pos_ += sizeof(T);
  return v;
}

std::int16_t RecordParser::i2() { return item<std::int16_t>(); }
std::int32_t RecordParser::i4() { return item<std::int32_t>(); }
float RecordParser::r4() { return item<float>(); }
double RecordParser::r8() { return item<double>(); }

std::string RecordParser::text(std::size_t width) {
  need(width);
  std::string t = bytes_.substr(pos_, width);
  pos_ += width;
  return t;
}

void RecordParser::i4s(std::span<std::int32_t> out) {
  need(out.size_bytes());
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + pos_, out.size_bytes());
  pos_ += out.size_bytes();
}

void RecordParser::r4s(std::span<float> out) {
  need(out.size_bytes());
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + pos_, out.size_bytes());
  pos_ += out.size_bytes();
}

RecordParser readRecordItems(Units& units, int unit) {
  auto bytes = units.readBinary(unit);
  RecordOrigin origin = units.origin(unit);
  if (!bytes) throw Error(Error::Kind::EndOfFile, "end of file reading " + origin.text());
  return RecordParser(std::move(*bytes), std::move(origin));
}

}  // namespace fortio
