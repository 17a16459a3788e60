#include "enginelib/binrec.h"

#include <bit>
#include <cstring>

namespace fortio {

static_assert(std::endian::native == std::endian::little, "record items are written little-endian");
static_assert(sizeof(float) == 4);

RecordBuilder& RecordBuilder::i4(std::int32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  bytes_.append(b, 4);
  return *this;
}

RecordBuilder& RecordBuilder::r4(float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  bytes_.append(b, 4);
  return *this;
}

RecordBuilder& RecordBuilder::text(std::string_view s, std::size_t width) {
  std::string t(s.substr(0, width));
  t.resize(width, ' ');
  bytes_ += t;
  return *this;
}

RecordBuilder& RecordBuilder::i4s(std::span<const std::int32_t> v) {
  for (auto x : v) i4(x);
  return *this;
}

RecordBuilder& RecordBuilder::r4s(std::span<const float> v) {
  for (auto x : v) r4(x);
  return *this;
}

RecordParser::RecordParser(std::string_view bytes, std::string where) : bytes_(bytes), where_(std::move(where)) {}

void RecordParser::need(std::size_t n) {
  if (remaining() < n)
    throw Error(Error::Kind::EndOfFile, "record too short (" + std::to_string(bytes_.size()) + " bytes) in " + where_);
}

std::int32_t RecordParser::i4() {
  need(4);
  std::int32_t v;
  std::memcpy(&v, bytes_.data() + pos_, 4);
  pos_ += 4;
  return v;
}

float RecordParser::r4() {
  need(4);
  float v;
  std::memcpy(&v, bytes_.data() + pos_, 4);
  pos_ += 4;
  return v;
}

std::string RecordParser::text(std::size_t width) {
  need(width);
  std::string t = bytes_.substr(pos_, width);
  pos_ += width;
  return t;
}

void RecordParser::i4s(std::span<std::int32_t> out) {
  need(out.size() * 4);
  for (auto& x : out) x = i4();
}

void RecordParser::r4s(std::span<float> out) {
  need(out.size() * 4);
  for (auto& x : out) x = r4();
}

RecordParser readRecordItems(Units& units, int unit) {
  auto bytes = units.readBinary(unit);
  std::string where = "unit " + std::to_string(unit) + " (" + units.fileOf(unit).string() + "), record " +
                      std::to_string(units.recordNumber(unit));
  if (!bytes) throw Error(Error::Kind::EndOfFile, "end of file reading " + where);
  return RecordParser(*bytes, std::move(where));
}

}  // namespace fortio
