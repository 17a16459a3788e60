/*
 * Writes two unformatted sequential records through one set of units, then checks the raw bytes on
 * disk and the items read back in order by a second set. It ends by reading too far, first within
 * a record, then past the last one, and compares the exact error texts.
 */
#include "enginelib/binrec.h"

#include <gtest/gtest.h>

#include "test_env.h"

namespace {

TEST(BinaryRecords, ItemsRoundTripThroughAFramedFile) {
  testenv::TempDir dir;
  auto file = dir.path() / "5.DAT";
  {
    fortio::Units units;
    units.open(12, file, fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
    const float reals[] = {0.25f, -1.5e10f};
    // The items take 4 + 6 + 2 * 4 = 18 bytes.
    units.writeBinary(12, fortio::RecordBuilder().i4(-7).text("Wall", 6).r4s(reals).bytes());
    units.writeBinary(12, fortio::RecordBuilder().i4(1).bytes());
    units.close(12);
  }
  auto raw = testenv::readRaw(file);
  // Four bytes of framing stand on both sides of each record: 26 + 12 = 38 bytes.
  ASSERT_EQ(raw.size(), 4u + 18u + 4u + 4u + 4u + 4u);
  EXPECT_EQ(static_cast<unsigned char>(raw[0]), 18u);  // byte count before the first record
  // Offset 8 skips the leading count and the integer.
  EXPECT_EQ(raw.substr(8, 6), "Wall  ");

  fortio::Units units;
  units.open(12, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  auto r = fortio::readRecordItems(units, 12);
  EXPECT_EQ(r.i4(), -7);
  EXPECT_EQ(r.text(6), "Wall  ");
  float back[2];
  r.r4s(back);
  EXPECT_EQ(back[0], 0.25f);
  EXPECT_EQ(back[1], -1.5e10f);
  EXPECT_EQ(r.remaining(), 0u);
  auto second = fortio::readRecordItems(units, 12);
  EXPECT_EQ(second.i4(), 1);
  // More items than the record holds: the message names the unit, its file
  // and the record, also after the unit has read on.
  const std::string where = "unit 12 (" + units.fileOf(12).string() + "), record 2";
  EXPECT_EQ(second.where(), where);
  try {
    second.i4();
    ADD_FAILURE() << "read past the record";
  } catch (const fortio::Error& e) {
    // The 4 bytes are the record's whole length, already used up by the first i4().
    EXPECT_EQ(std::string(e.what()), "record too short (4 bytes) in " + where);
  }
  try {
    fortio::readRecordItems(units, 12);
    ADD_FAILURE() << "read past the end";
  } catch (const fortio::Error& e) {
    // The failed read does not advance the record number, so it stays 2.
    EXPECT_EQ(std::string(e.what()), "end of file reading unit 12 (" + units.fileOf(12).string() + "), record 2");
  }
}

}  // namespace
