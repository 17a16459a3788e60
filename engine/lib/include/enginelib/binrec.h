// Items of one unformatted record: 16- and 32-bit little-endian signed
// integers, 32- and 64-bit IEEE reals and fixed-length blank-padded texts,
// packed without gaps (so items need not be aligned).
// The record framing itself is the unit table's (fortio::Units::writeBinary
// and readBinary); these two classes only build and take apart the bytes.
#pragma once

#include "enginelib/fortio.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fortio {

class RecordBuilder {
 public:
  RecordBuilder& i2(std::int16_t v);
  RecordBuilder& i4(std::int32_t v);
  RecordBuilder& r4(float v);
  RecordBuilder& r8(double v);
  // `width` bytes: the text cut or padded with blanks.
  RecordBuilder& text(std::string_view s, std::size_t width);
  RecordBuilder& i4s(std::span<const std::int32_t> v);
  RecordBuilder& r4s(std::span<const float> v);
  const std::string& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  // Room for `bytes` bytes in all, so that the items do not grow the record
  // piece by piece.
  RecordBuilder& reserve(std::size_t bytes) {
    bytes_.reserve(bytes);
    return *this;
  }
  // Empty again, its room kept for the next record.
  RecordBuilder& clear() {
    bytes_.clear();
    return *this;
  }

 private:
  std::string bytes_;
};

// Reads the items of one record in order. Reading past the record's end
// throws Error::EndOfFile naming `where` (for example the file and record),
// as a Fortran read of more items than the record holds does.
class RecordParser {
 public:
  RecordParser(std::string_view bytes, std::string where);
  RecordParser(std::string bytes, RecordOrigin origin);
  std::int16_t i2();
  std::int32_t i4();
  float r4();
  double r8();
  std::string text(std::size_t width);
  void i4s(std::span<std::int32_t> out);
  void r4s(std::span<float> out);
  std::size_t remaining() const { return bytes_.size() - pos_; }
  std::string where() const { return origin_.text(); }

 private:
  void need(std::size_t n);
  template <typename T>
  T item();
  std::string bytes_;
  std::size_t pos_ = 0;
  RecordOrigin origin_;
};

// Reads the next record of a unit as a parser whose messages name the unit's
// file and record number; Error::EndOfFile at the end of the file.
RecordParser readRecordItems(Units& units, int unit);

}  // namespace fortio
