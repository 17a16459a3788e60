// The unit table of the Fortran-style I/O kit: opening, positioning,
// sequential, unformatted and direct-access files; the binary layouts are
// checked against gfortran.
#include "enginelib/fortio.h"
#include "fortio_oracle.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fortio::Access;
using fortio::Error;
using fortio::Form;
using fortio::Status;
using testenv::namesIn;
using testenv::readRaw;
using testenv::writeRaw;

// Each test runs with its own folder and its own unit table, so unit numbers and file names can be
// reused from test to test without clashing.
class UnitsTest : public ::testing::Test {
 protected:
  // Puts the bytes on disk as given, line ends included, and returns the path so that a test can
  // prepare a file inside the open call itself.
  fs::path file(const std::string& name, const std::string& bytes) {
    writeRaw(dir / name, bytes);
    return dir / name;
  }
  // Runs the callable and hands back a copy of the fortio::Error it threw, so a test can check
  // kind and text after the throw. An exception of another type is not caught here and fails the
  // test through gtest.
  template <class F>
  static Error errorOf(F&& f) {
    try {
      f();
    } catch (const Error& e) {
      return e;
    }
    ADD_FAILURE() << "no error thrown";
    return Error(Error::Kind::Write, "");
  }

  // The folder is declared before the unit table because members are destroyed in reverse order:
  // units goes first and may still write out open files, which needs the folder to be there.
  testenv::TempDir dir;
  fortio::Units units;
};

// ------------------------------------------------------------------ opening

TEST_F(UnitsTest, OpeningAMissingInputFileNeverCreatesIt) {
  const fs::path missing = dir / "ECM.Dat";
  const Error e = errorOf([&] { units.open(11, missing, Status::Old); });
  EXPECT_EQ(e.kind(), Error::Kind::Open);
  EXPECT_EQ(std::string(e.what()), "cannot open " + missing.string() + ": file not found");
  EXPECT_FALSE(units.isConnected(11));

  // Unknown accepts a name that is not on disk. The unit then reads as an empty file, and closing
  // it without a write leaves the folder empty.
  units.open(11, missing, Status::Unknown);
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  units.close(11);
  EXPECT_TRUE(namesIn(dir.path()).empty());

  units.open(11, missing, Status::Unknown);  // made once something is written
  units.writeRecord(11, " 0 Vasp");
  units.close(11);
  // writeRecord adds CR LF itself; the caller passes the record without a line end.
  EXPECT_EQ(readRaw(missing), " 0 Vasp\r\n");

  // A folder that does not exist is reported by open, even under Unknown, and not put off until
  // the first write or the close.
  EXPECT_EQ(errorOf([&] { units.open(12, dir / "nofolder" / "x.dat", Status::Unknown); }).kind(), Error::Kind::Open);
  // A folder, under any status and any case spelling: the same message.
  fs::create_directory(dir / "Case");
  // The message carries the spelling that was asked for, CASE, although the folder on disk is
  // Case. A refused open must leave unit 12 unconnected under each of the four statuses.
  for (const Status status : {Status::Old, Status::Unknown, Status::New, Status::Replace}) {
    const Error folder = errorOf([&] { units.open(12, dir / "CASE", status); });
    EXPECT_EQ(folder.kind(), Error::Kind::Open);
    EXPECT_EQ(std::string(folder.what()), "cannot open " + (dir / "CASE").string() + ": is a folder");
    EXPECT_FALSE(units.isConnected(12));
  }
}

TEST_F(UnitsTest, NamesAreResolvedWithoutRegardToCase) {
  file("WSState.dat", "1,2,3\r\n");
  fs::create_directory(dir / "Case");
  units.open(11, dir / "wsstate.dat", Status::Old);
  // fileOf gives the spelling found on disk, not the one passed to open.
  EXPECT_EQ(units.fileOf(11), dir / "WSState.dat");
  EXPECT_EQ(units.readRecord(11), "1,2,3");
  // After the rewind the write lands on record 1 and ends the file there, so the old record is
  // replaced and not followed by the new one.
  units.rewind(11);
  units.writeRecord(11, "4,5,6");
  units.close(11);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Case", "WSState.dat"}));  // no twin file
  EXPECT_EQ(readRaw(dir / "WSState.dat"), "4,5,6\r\n");

  // The folder part of a path is matched without regard to case as well: the file must land in
  // Case, with no second folder made. New creates the file at the close although nothing was
  // written.
  units.open(12, dir / "CASE" / "new.dat", Status::New);
  units.close(12);
  EXPECT_EQ(namesIn(dir / "Case"), std::vector<std::string>{"new.dat"});
}

// A file held in memory reads as the file would, under any case spelling and
// whether or not it is on disk, through every kind of read; a write takes a
// copy, goes to the disk and ends the hold.
TEST_F(UnitsTest, FilesHeldInMemoryReadAsTheFileWould) {
  const fs::path onDisk = file("DAT4.DAT", "disk\r\n");
  const std::string text = " 1 2\r\nthird\nlast";
  std::string framed;
  // Builds unformatted records by hand: a four-byte length, low byte first, before and after the
  // data. "ab" becomes 2 0 0 0 a b 2 0 0 0. Filling just the first byte is enough for lengths this
  // small.
  for (const std::string rec : {"ab", "cde"}) {
    const char len[4] = {static_cast<char>(rec.size()), 0, 0, 0};
    framed.append(len, 4).append(rec).append(len, 4);
  }
  fortio::HeldFiles held;
  // The next add has the same name in another case, so it replaces these bytes and also sets the
  // spelling that fileOf reports.
  held.add(dir / "dat4.dat", "replaced");
  held.add(dir / "DAT4.dat", text);
  held.add(dir / "8.DAT", framed);  // not on disk
  held.add(dir / "Direct.dat", "abcdefgh");
  units.hold(held);

  units.open(11, dir / "Dat4.Dat", Status::Old);
  EXPECT_EQ(units.fileOf(11), fs::absolute(dir / "DAT4.dat").lexically_normal());  // as last held
  // The list reader is a temporary. When it goes away at the end of the statement it drops the
  // rest of its record, the 2, so the next read starts at "third".
  EXPECT_EQ(units.list(11).readInt(), 1);
  EXPECT_EQ(units.readRecord(11), "third");
  EXPECT_EQ(units.readFields(11).readText(4), "last");
  // The last line has no line end but still counts as a record, which makes three.
  EXPECT_EQ(units.recordNumber(11), 3);
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  // contents returns the whole file whatever the position; here the unit already stands at the
  // end.
  EXPECT_EQ(units.contents(11), text);
  units.rewind(11);
  EXPECT_EQ(units.readRecord(11), " 1 2");
  // The second open uses the disk spelling DAT4.DAT, yet it must be recognised as the held file
  // that unit 11 has open.
  const Error twice = errorOf([&] { units.open(12, onDisk, Status::Old); });
  EXPECT_NE(std::string(twice.what()).find("already open on unit 11"), std::string::npos) << twice.what();

  units.open(13, dir / "8.dat", Status::Unknown, Access::Sequential, Form::Unformatted);
  EXPECT_EQ(units.readBinary(13), "ab");
  EXPECT_EQ(units.readBinary(13), "cde");
  EXPECT_EQ(units.readBinary(13), std::nullopt);
  units.open(14, dir / "direct.dat", Status::Old, Access::Direct, Form::Unformatted, 4);
  // With a record length of 4, record 2 is bytes 5 to 8 of the held text.
  EXPECT_EQ(units.readDirect(14, 2), "efgh");
  // Discarding drops the units without writing, so the disk copy keeps its own bytes and 8.DAT,
  // which was held but not on disk, is not created.
  units.discardAll();
  EXPECT_EQ(readRaw(onDisk), "disk\r\n");
  EXPECT_FALSE(fs::exists(dir / "8.DAT"));

  // Held bytes are read again by each open; a write goes to the disk, after
  // which the disk is read.
  units.open(11, onDisk, Status::Old);
  EXPECT_EQ(units.readRecord(11), " 1 2");
  // The write comes after record 1 and ends the file there, so "third" and "last" are lost. What
  // reaches the disk is the held record 1 plus the new one, not the old disk text.
  units.writeRecord(11, "new");
  units.close(11);
  EXPECT_EQ(readRaw(onDisk), " 1 2\r\nnew\r\n");
  units.open(11, onDisk, Status::Old);
  EXPECT_EQ(units.readRecord(11), " 1 2");
  // This tells the two sources apart: the held bytes would give "third" as the second record, the
  // disk gives "new".
  EXPECT_EQ(units.readRecord(11), "new");
  units.close(11);
  // Replace and New do not take the held bytes.
  units.open(15, dir / "8.DAT", Status::Replace);
  units.close(15);
  // The held 8.DAT had two framed records. An empty file on disk shows that Replace started from
  // nothing.
  EXPECT_EQ(readRaw(dir / "8.DAT"), "");
}

TEST_F(UnitsTest, StatusesNewReplaceAndScratch) {
  const fs::path old = file("Old.dat", "keep\r\n");
  // New must find Old.dat under the other spelling and refuse it, leaving its bytes untouched. The
  // message quotes the name as asked for.
  const Error e = errorOf([&] { units.open(11, dir / "OLD.DAT", Status::New); });
  EXPECT_EQ(e.kind(), Error::Kind::Open);
  EXPECT_EQ(std::string(e.what()), "cannot open " + (dir / "OLD.DAT").string() + ": file already exists");
  EXPECT_EQ(readRaw(old), "keep\r\n");

  units.open(11, old, Status::Replace);  // starts empty, and is emptied even if nothing is written
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  units.close(11);
  EXPECT_EQ(readRaw(old), "");

  // Unlike Unknown, New puts an empty file on disk at the close even when nothing was written.
  units.open(12, dir / "Fresh.dat", Status::New);
  units.close(12);
  EXPECT_TRUE(fs::exists(dir / "Fresh.dat"));

  // A scratch unit takes no name. It can be written, rewound and read like a file, and the folder
  // listing below shows that nothing of it stays in the test folder.
  units.open(13, "", Status::Scratch);
  units.writeRecords(13, {"one", "two"});
  units.rewind(13);
  EXPECT_EQ(units.readRecord(13), "one");
  EXPECT_EQ(units.readRecord(13), "two");
  units.close(13);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Fresh.dat", "Old.dat"}));
}

TEST_F(UnitsTest, UnitTableInquiries) {
  const fs::path a = file("Kmfrtbas.DAT", "");
  // freeUnit gives the lowest unconnected unit counting from 11, so it moves to 12 once 11 is
  // taken.
  EXPECT_EQ(units.freeUnit(), 11);
  units.open(11, a, Status::Old);
  EXPECT_TRUE(units.isConnected(11));
  // The lookup goes by the file, not by the text of the path: other letter case or a "." step in
  // the path still finds unit 11.
  EXPECT_EQ(units.unitOf(dir / "KMFRTBAS.dat"), 11);
  EXPECT_EQ(units.unitOf(dir / "." / "Kmfrtbas.DAT"), 11);
  EXPECT_EQ(units.unitOf(dir / "other.dat"), std::nullopt);
  EXPECT_EQ(units.freeUnit(), 12);
  EXPECT_EQ(units.fileOf(50), fs::path());

  // The same file on a second unit would hold a second copy of its bytes.
  const Error twice = errorOf([&] { units.open(12, dir / "kmfrtbas.dat", Status::Old); });
  EXPECT_EQ(twice.kind(), Error::Kind::Open);
  EXPECT_NE(std::string(twice.what()).find("already open on unit 11"), std::string::npos);

  // Fills the rest of the range, so 11 to 99 are all connected and freeUnit has nothing to give.
  // Closing 57 then makes that the one answer left.
  for (int u = 12; u <= 99; ++u) units.open(u, "", Status::Scratch);
  EXPECT_EQ(units.freeUnit(), std::nullopt);
  units.close(57);
  EXPECT_EQ(units.freeUnit(), 57);
  units.close(57);  // closing an unconnected unit does nothing
  // Inquiries on an unconnected unit give neutral answers, here 0, while a read from it throws
  // NotConnected.
  EXPECT_EQ(units.recordNumber(57), 0);

  EXPECT_EQ(errorOf([&] { units.readRecord(57); }).kind(), Error::Kind::NotConnected);
  // Unit 11 was opened with the default access and form, so neither the unformatted write nor the
  // direct read fits it. Both must be refused by kind and not attempted.
  EXPECT_EQ(errorOf([&] { units.writeBinary(11, "x"); }).kind(), Error::Kind::BadFormat);  // formatted unit
  EXPECT_EQ(errorOf([&] { units.readDirect(11, 1); }).kind(), Error::Kind::BadFormat);
}

// ------------------------------------------------------- formatted records

TEST_F(UnitsTest, ReadsLfAndCrLfAndAppendsAfterAnUnendedLastLine) {
  const fs::path p = file("mixed.txt", "one\r\ntwo\n\r\nthree");
  units.open(11, p, Status::Old);
  // The blank line is a record of its own, an empty string, and must not be taken for the end of
  // the file, which is nullopt.
  for (const char* expected : {"one", "two", "", "three"}) EXPECT_EQ(units.readRecord(11), expected);
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  units.writeRecord(11, "four");
  units.close(11);
  // The line end that "three" lacked is supplied before the new record, otherwise the two would
  // run together as "threefour". The earlier bytes stay as they were, with LF and CR LF mixed.
  EXPECT_EQ(readRaw(p), "one\r\ntwo\n\r\nthree\r\nfour\r\n");
}

TEST_F(UnitsTest, WriteAfterReadsEndsTheFileThere) {
  const fs::path p = file("DAT4.DAT", "a\nb\nc\n");
  units.open(11, p, Status::Old);
  EXPECT_EQ(units.readRecord(11), "a");
  // One record has been read, so X becomes record 2 and the old b and c are gone; the next read is
  // at the end of the file.
  units.writeRecord(11, "X");
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  units.rewind(11);  // what was written reads back on the same unit
  EXPECT_EQ(units.readRecord(11), "a");
  EXPECT_EQ(units.readRecord(11), "X");
  units.close(11);
  // The record that was kept still has its LF, while the written one gets CR LF.
  EXPECT_EQ(readRaw(p), "a\nX\r\n");

  units.open(11, p, Status::Old);
  units.readRecord(11);
  // endfile cuts at the current position, after record 1, so X is removed without anything being
  // written in its place.
  units.endfile(11);
  units.close(11);
  EXPECT_EQ(readRaw(p), "a\n");

  units.open(11, p, Status::Old);  // appending after the last record
  // toEnd also sets the record count: the file holds one record at this point, so the number is 1.
  units.toEnd(11);
  EXPECT_EQ(units.recordNumber(11), 1);
  units.writeRecord(11, "b");
  units.close(11);
  EXPECT_EQ(readRaw(p), "a\nb\r\n");
}

TEST_F(UnitsTest, BackspaceAndRewind) {
  units.open(11, file("r.txt", "r1\r\nr2\r\nr3\r\n"), Status::Old);
  units.backspace(11);  // at the start: nothing
  EXPECT_EQ(units.readRecord(11), "r1");
  EXPECT_EQ(units.readRecord(11), "r2");
  units.backspace(11);
  EXPECT_EQ(units.recordNumber(11), 1);
  EXPECT_EQ(units.readRecord(11), "r2");
  EXPECT_EQ(units.recordNumber(11), 2);
  EXPECT_EQ(units.readRecord(11), "r3");
  // Reading at the end moves the unit past the end of the file, which counts as a step of its own
  // for backspace.
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  units.backspace(11);  // back over the end of the file only, as Fortran does
  EXPECT_EQ(units.readRecord(11), std::nullopt);
  // The failed read above went past the end again, so two steps are needed: the first back over
  // the end, the second over r3.
  units.backspace(11);
  units.backspace(11);
  EXPECT_EQ(units.readRecord(11), "r3");
  units.rewind(11);
  EXPECT_EQ(units.recordNumber(11), 0);
  EXPECT_EQ(units.readRecord(11), "r1");
}

TEST_F(UnitsTest, ReadFieldsNamesUnitFileAndRecord) {
  const fs::path p = file("ECM.Dat", "-1 Start     \r\n");
  units.open(1, p, Status::Old);
  fortio::FieldReader f = units.readFields(1);
  // Fields are taken by column width: 2 columns for "-1", one skipped, then 10 for the text. The
  // text keeps its trailing blanks.
  EXPECT_EQ(f.readInt(2), -1);
  f.skip(1);
  EXPECT_EQ(f.readText(10), "Start     ");
  // readFields fetches the record at once, so the end of the file is thrown here and not by the
  // first field read.
  const Error eof = errorOf([&] { units.readFields(1); });
  EXPECT_EQ(eof.kind(), Error::Kind::EndOfFile);
  EXPECT_EQ(std::string(eof.what()), "end of file on unit 1 (" + p.string() + ") after record 1");

  units.rewind(1);
  fortio::FieldReader g = units.readFields(1);
  // Five columns take in "-1 St". The whole field must be an integer; a valid number at its start
  // is not enough, and the message quotes the field's columns and text.
  const Error bad = errorOf([&] { g.readInt(5); });
  EXPECT_EQ(std::string(bad.what()), "unit 1 (" + p.string() + "), record 1: columns 1-5: not an integer '-1 St'");
}

TEST_F(UnitsTest, WritesAreKeptUntilCloseAllOrDestruction) {
  units.open(6, dir / "Vasp.lis", Status::Unknown);
  units.writeRecord(6, " listing");
  units.open(7, dir / "Out.txt", Status::Replace);
  units.writeRecord(7, "x");
  // flush writes this unit's file while it stays connected. The listing on unit 6 must still be
  // absent, which shows that its record is held until its own close.
  units.flush(7);
  EXPECT_EQ(readRaw(dir / "Out.txt"), "x\r\n");
  EXPECT_FALSE(fs::exists(dir / "Vasp.lis"));
  units.closeAll();
  EXPECT_FALSE(units.isConnected(6));
  EXPECT_EQ(readRaw(dir / "Vasp.lis"), " listing\r\n");

  {
    // The inner scope ends without a close, so the destructor has to write the file out.
    fortio::Units scoped;
    scoped.open(20, dir / "late.txt", Status::Unknown);
    scoped.writeRecord(20, "kept");
  }
  EXPECT_EQ(readRaw(dir / "late.txt"), "kept\r\n");

  units.open(21, dir / "gone.txt", Status::Unknown);
  units.writeRecord(21, "y");
  // Closing with delete is tried both ways: gone.txt was written to the unit but not closed
  // before, and Out.txt is already on disk from the flush.
  units.close(21, true);  // close and delete
  units.open(22, dir / "Out.txt", Status::Old);
  units.close(22, true);
  EXPECT_FALSE(fs::exists(dir / "gone.txt"));
  EXPECT_FALSE(fs::exists(dir / "Out.txt"));
}

// Closing units together: as one close after another, a failure ends it
// (the files before it written, those after it not); closing all writes
// every file it can and names each failure.
TEST_F(UnitsTest, UnitsClosedTogetherStopAtAFailureAndCloseAllGoesOn) {
  const std::string longRecord(100, 'x');
  for (const bool all : {false, true}) {
    const fs::path folder = dir / (all ? "all" : "together");
    fs::create_directories(folder);
    units.open(1, folder / "A.txt", Status::Replace);
    units.writeRecord(1, "a");
    units.open(2, folder / "B.txt", Status::Replace);
    units.writeRecord(2, "b");
    units.open(3, folder / "C.txt", Status::Replace);
    // 2000 records of 100 characters plus a line end make 204000 bytes, enough that C is partly
    // written out before the close. The failure on B must not leave such a part behind.
    for (int k = 0; k < 2000; ++k) units.writeRecord(3, longRecord);  // long: written in pieces
    // The folder is made after the open because open itself refuses a folder. Taking the target's
    // name at this point moves the failure to the close.
    fs::create_directories(folder / "B.txt");  // B cannot be written now
    const Error e = errorOf([&] { all ? units.closeAll() : units.closeTogether({1, 2, 3}); });
    EXPECT_EQ(e.kind(), Error::Kind::Write);
    // Just the start of the message is compared, since the reason after the colon may differ
    // between systems.
    EXPECT_EQ(std::string(e.what()).rfind("cannot write " + (folder / "B.txt").string() + ": ", 0), 0u) << e.what();
    EXPECT_EQ(readRaw(folder / "A.txt"), "a\r\n");
    EXPECT_TRUE(fs::is_directory(folder / "B.txt"));
    // C comes after the failing B. closeTogether stops before it, so it is absent; closeAll goes
    // on and writes it in full.
    EXPECT_EQ(fs::exists(folder / "C.txt"), all);
    if (all) {
      EXPECT_EQ(fs::file_size(folder / "C.txt"), 2000u * (longRecord.size() + 2));
    }
    // Drops what the failed close left connected, so the next round can open units 1 to 3 afresh.
    // The listing then shows that no temporary file remains.
    units.discardAll();
    EXPECT_EQ(namesIn(folder), all ? (std::vector<std::string>{"A.txt", "B.txt", "C.txt"})
                                   : (std::vector<std::string>{"A.txt", "B.txt"}));
  }
  // Without a failure every file goes in place.
  units.open(1, dir / "One.txt", Status::Replace);
  units.writeRecord(1, "1");
  units.open(2, dir / "Two.txt", Status::Replace);
  for (int k = 0; k < 2000; ++k) units.writeRecord(2, longRecord);
  // Units may be given out of numeric order, and 9, which is not connected, is passed over without
  // an error.
  units.closeTogether({2, 1, 9});
  EXPECT_FALSE(units.isConnected(1));
  EXPECT_EQ(readRaw(dir / "One.txt"), "1\r\n");
  EXPECT_EQ(fs::file_size(dir / "Two.txt"), 2000u * (longRecord.size() + 2));
}

TEST_F(UnitsTest, AFileHeldAgainIsReadWithItsNewBytesUnderEverySpelling) {
  // The fuzz targets hold each input's bytes as the same file again and
  // again: every open after that must read the new bytes, whichever name it
  // was found under before.
  fortio::HeldFiles held;
  const std::string first = "first\n", second = "second\n";
  held.add(dir / "9.DAT", first);
  units.hold(held);
  units.open(11, dir / "9.DAT", Status::Old);
  EXPECT_EQ(units.readRecord(11), "first");
  // The unit has to be let go before the file is opened again, and discard does that without
  // writing to the disk, which would end the hold.
  units.discard(11);
  held.add(dir / "9.dat", second);
  // The first name is the one already used above, so an answer remembered from that open would
  // give the old bytes or the old spelling and fail here.
  for (const fs::path& name : {dir / "9.DAT", dir / "9.dat", dir / "." / "9.Dat"}) {
    units.open(11, name, Status::Old);
    EXPECT_EQ(units.readRecord(11), "second") << name;
    EXPECT_EQ(units.fileOf(11), fs::absolute(dir / "9.dat").lexically_normal()) << name;
    units.discard(11);
  }
  // A name looked up before its file was held finds it afterwards.
  EXPECT_EQ(held.find(dir / "7.dat"), nullptr);
  held.add(dir / "7.DAT", first);
  ASSERT_NE(held.find(dir / "7.dat"), nullptr);
  EXPECT_EQ(held.find(dir / "7.dat")->bytes, first);
}

TEST_F(UnitsTest, ReopeningAUnitWritesOutWhatItHeld) {
  units.open(11, dir / "first.txt", Status::Unknown);
  units.writeRecord(11, "1");
  // Opening a connected unit closes it first, so first.txt must be complete on disk before
  // second.txt takes its place.
  units.open(11, dir / "second.txt", Status::Unknown);
  EXPECT_EQ(readRaw(dir / "first.txt"), "1\r\n");
  EXPECT_EQ(units.fileOf(11), dir / "second.txt");
}

TEST_F(UnitsTest, ManyRecordsAreWrittenOnceAndReadBack) {
  const fs::path p = dir / "Surf_Tmp.TXT";
  constexpr int kRecords = 100000;
  units.open(11, p, Status::Replace);
  for (int k = 1; k <= kRecords; ++k) units.writeRecord(11, fortio::formatI(k, 8) + fortio::formatF(k * 0.5, 12, 2));
  units.close(11);
  // Each record is 8 plus 12 characters and a two-byte line end, 22 bytes, so the file is 2200000
  // bytes long.
  EXPECT_EQ(fs::file_size(p), static_cast<std::uintmax_t>(kRecords) * 22u);

  units.open(11, p, Status::Old);
  long count = 0;
  std::optional<std::string> last;
  // The loop ends on nullopt, the end of the file; an empty record would still count as a value.
  while (auto r = units.readRecord(11)) {
    ++count;
    last = std::move(r);
  }
  EXPECT_EQ(count, kRecords);
  // Record 100000 is the number right-aligned in 8 columns followed by 50000.00 right-aligned in
  // 12.
  EXPECT_EQ(last, "  100000    50000.00");
}

// A file of several megabytes goes to its temporary file while it is
// written; the target appears whole at the close only, and every operation
// that looks back (rewind, backspace, reads, an earlier direct record,
// flush) sees all of it. Deleting at the close leaves nothing behind.
TEST_F(UnitsTest, LongFilesWrittenInPiecesBehaveAsHeldInMemory) {
  constexpr int kRecords = 200000;  // 4.4 MB
  auto record = [](int k) { return fortio::formatI(k, 8) + fortio::formatF(k * 0.5, 12, 2); };
  std::string expected;
  for (int k = 1; k <= kRecords; ++k) expected += record(k) + "\r\n";

  const fs::path p = dir / "Vol_load.txt";
  writeRaw(p, "old\r\n");
  units.open(11, p, Status::Replace);
  for (int k = 1; k <= kRecords; ++k) units.writeRecord(11, record(k));
  EXPECT_EQ(readRaw(p), "old\r\n");  // the old file until the close
  // Stepping back needs the last record, which may already have gone to the temporary file. The
  // write after the re-read must continue at the end and cut nothing.
  units.backspace(11);
  EXPECT_EQ(units.readRecord(11), record(kRecords));
  units.writeRecord(11, "after");
  units.endfile(11);  // at the end: nothing to cut
  units.close(11);
  EXPECT_EQ(readRaw(p), expected + "after\r\n");
  // Only the target is listed, so the temporary file is gone after the close.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Vol_load.txt"});

  units.open(12, dir / "again.txt", Status::Replace);
  for (int k = 1; k <= kRecords; ++k) units.writeRecord(12, record(k));
  units.rewind(12);
  EXPECT_EQ(units.readRecord(12), record(1));
  // Millions of bytes written earlier have to be dropped, including those already sent to the
  // temporary file; the result is just two records.
  units.writeRecord(12, "cut");  // ends the file after the first record
  units.close(12);
  EXPECT_EQ(readRaw(dir / "again.txt"), record(1) + "\r\ncut\r\n");

  units.open(13, dir / "flushed.txt", Status::Replace);
  for (int k = 1; k <= kRecords; ++k) units.writeRecord(13, record(k));
  units.flush(13);
  EXPECT_EQ(readRaw(dir / "flushed.txt"), expected);
  // The flush must not restart the file: these records follow the flushed ones, so the final file
  // holds the sequence twice.
  for (int k = 1; k <= kRecords; ++k) units.writeRecord(13, record(k));
  units.close(13);
  EXPECT_EQ(readRaw(dir / "flushed.txt"), expected + expected);

  units.open(14, dir / "gone.txt", Status::Replace);
  for (int k = 1; k <= kRecords; ++k) units.writeRecord(14, record(k));
  units.close(14, true);
  EXPECT_FALSE(fs::exists(dir / "gone.txt"));

  constexpr int kLength = 64;
  units.open(15, dir / "Comfort.DDD", Status::Replace, Access::Direct, Form::Unformatted, kLength);
  // Each number is written as text and filled up to 64 bytes, which makes 6.4 MB and puts the
  // early records well behind the write position.
  for (int r = 1; r <= 100000; ++r) units.writeDirect(15, r, std::to_string(r));
  units.writeDirect(15, 3, "three");  // an earlier record, after pieces went out
  // The read returns the full 64 bytes, so the comparison takes the digits and leaves out the
  // fill.
  EXPECT_EQ(units.readDirect(15, 99999).substr(0, 5), "99999");
  units.writeDirect(15, 100001, "last");
  units.close(15);
  const std::string direct = readRaw(dir / "Comfort.DDD");
  ASSERT_EQ(direct.size(), 100001u * kLength);
  // Record 3 starts at byte 2 * 64 = 128. The explicit length 6 keeps the zero byte in the
  // expected string, which a plain literal would lose, and so checks that the fill begins right
  // after the text.
  EXPECT_EQ(direct.substr(2 * kLength, 6), std::string("three\0", 6));
  EXPECT_EQ(direct.substr(99999 * kLength, 6), std::string("100000", 6));
  EXPECT_EQ(direct.substr(100000 * kLength, 5), std::string("last\0", 5));
  // The names are expected in byte order, capitals before small letters. gone.txt is not among
  // them, nor is a temporary file.
  EXPECT_EQ(namesIn(dir.path()),
            (std::vector<std::string>{"Comfort.DDD", "Vol_load.txt", "again.txt", "flushed.txt"}));
}

// ----------------------------------------------------- unformatted records

std::string bytesOf(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// The argument's type picks the overload and so the width: 2.5f gives 4 bytes, -0.125 is a double
// and gives 8. An f too few or too many changes the record layout.
std::string bytesOf(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string bytesOf(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// Copies a value out of a record at a byte offset. memcpy works at offsets that are not aligned
// for T. The offset is not checked, so the caller must first make sure that at + sizeof(T) bytes
// are there.
template <class T>
T decode(const std::string& bytes, std::size_t at) {
  T v{};
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

TEST_F(UnitsTest, UnformattedRecordsAreFramedByTheirLength) {
  const fs::path p = dir / "5.DAT";
  units.open(11, p, Status::Replace, Access::Sequential, Form::Unformatted);
  units.writeBinary(11, bytesOf(std::int32_t{7}) + bytesOf(2.5f));
  units.writeBinary(11, "");
  units.writeBinary(11, "abc");
  units.close(11);
  // The expected file is 35 bytes: 4 + 8 + 4 for the two values, 4 + 4 for the empty record, which
  // is nothing but its two lengths, and 4 + 3 + 4 for "abc".
  const std::string framed = bytesOf(8) + bytesOf(std::int32_t{7}) + bytesOf(2.5f) + bytesOf(8) + bytesOf(0) +
                             bytesOf(0) + bytesOf(3) + "abc" + bytesOf(3);
  EXPECT_EQ(readRaw(p), framed);

  units.open(11, p, Status::Old, Access::Sequential, Form::Unformatted);
  EXPECT_EQ(units.readBinary(11)->size(), 8u);
  // An empty record comes back as an empty string and is distinct from nullopt, which marks the
  // end.
  EXPECT_EQ(units.readBinary(11), "");
  EXPECT_EQ(units.readBinary(11), "abc");
  EXPECT_EQ(units.readBinary(11), std::nullopt);
  // The first step back undoes the read at the end, the second passes over "abc", so two records
  // lie before the position.
  units.backspace(11);
  units.backspace(11);
  EXPECT_EQ(units.recordNumber(11), 2);
  EXPECT_EQ(units.readBinary(11), "abc");
  units.backspace(11);
  // Two steps from after "abc" lead to just after record 1, so "z" replaces the empty record and
  // "abc" is cut off.
  units.backspace(11);
  units.writeBinary(11, "z");  // ends the file after the new second record
  units.rewind(11);
  EXPECT_EQ(decode<std::int32_t>(*units.readBinary(11), 0), 7);
  EXPECT_EQ(units.readBinary(11), "z");
  EXPECT_EQ(units.readBinary(11), std::nullopt);
  EXPECT_EQ(errorOf([&] { units.readRecord(11); }).kind(), Error::Kind::BadFormat);
}

// Lengths past one byte are written low byte first, in all four bytes; a
// record longer than what the unit holds in memory goes out whole.
TEST_F(UnitsTest, LongUnformattedRecordsKeepTheirLengthBytesInOrder) {
  const fs::path p = dir / "6.DAT";
  std::string long_record(70000, '\0');
  // The pattern repeats after 251 bytes, a length that does not divide the usual power-of-two
  // buffer sizes, so a piece lost, doubled or out of place would show in the comparison.
  for (std::size_t i = 0; i < long_record.size(); ++i) long_record[i] = static_cast<char>(i * 7 % 251);
  const std::string mid(300, 'm');
  units.open(11, p, Status::Replace, Access::Sequential, Form::Unformatted);
  units.writeBinary(11, mid);
  units.writeBinary(11, long_record);
  units.writeBinary(11, "e");
  units.close(11);
  // 300 is 0x12C, stored as 2C 01 00 00, and 70000 is 0x11170, stored as 70 11 01 00. The length
  // argument of 4 is needed because the literals contain zero bytes.
  const std::string mid_length("\x2c\x01\x00\x00", 4), long_length("\x70\x11\x01\x00", 4);
  EXPECT_EQ(readRaw(p), mid_length + mid + mid_length + long_length + long_record + long_length + bytesOf(1) + "e" +
                            bytesOf(1));
}

TEST_F(UnitsTest, CorruptFramingNamesFileAndRecord) {
  // A sound record goes before each corrupt one, so the error must name record 2 and the first
  // read must still succeed.
  const std::string good = bytesOf(2) + "ok" + bytesOf(2);
  struct Corrupt {
    std::string tail;
    std::string reason;
  };
  const Corrupt cases[] = {
      {bytesOf(4) + "abcd" + bytesOf(5), "length 4 before the record and 5 after it"},
      {bytesOf(40) + "abcd" + bytesOf(40), "length 40 runs past the end of the file"},
      {std::string("\x01\x00", 2), "only 2 bytes left, no length marker"},
      {bytesOf(-8) + "abcdefgh" + bytesOf(-8), "negative length -8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path p = file("6.DAT", good + c.tail);
    units.open(11, p, Status::Old, Access::Sequential, Form::Unformatted);
    EXPECT_EQ(units.readBinary(11), "ok");
    const Error e = errorOf([&] { units.readBinary(11); });
    EXPECT_EQ(e.kind(), Error::Kind::BadValue);
    EXPECT_EQ(std::string(e.what()), "corrupt unformatted record 2 on unit 11 (" + p.string() + "): " + c.reason);
    units.close(11);
  }
}

// ------------------------------------------------------------ direct access

TEST_F(UnitsTest, DirectAccessRecords) {
  const fs::path p = dir / "Comfort.DDD";
  // Direct access needs a positive record length, since record positions are multiples of it; 0 is
  // refused at the open.
  EXPECT_EQ(errorOf([&] { units.open(11, p, Status::Replace, Access::Direct, Form::Unformatted, 0); }).kind(),
            Error::Kind::Open);
  units.open(11, p, Status::Replace, Access::Direct, Form::Unformatted, 6);
  // Writing record 3 first makes the file three records long, with records 1 and 2 as gaps of zero
  // bytes.
  units.writeDirect(11, 3, "abc");
  EXPECT_EQ(units.readDirect(11, 2), std::string(6, '\0'));  // a gap record
  // After a direct read the record number is that of the record just read, not a count of the
  // reads made.
  EXPECT_EQ(units.recordNumber(11), 2);
  const Error beyond = errorOf([&] { units.readDirect(11, 4); });
  EXPECT_EQ(beyond.kind(), Error::Kind::EndOfFile);
  EXPECT_EQ(std::string(beyond.what()), "record 4 is beyond the end of unit 11 (" + p.string() + ") (3 records)");
  // Seven bytes do not fit a record of 6. The write is refused and not cut short, because a longer
  // record would run into the next one.
  EXPECT_EQ(errorOf([&] { units.writeDirect(11, 1, "1234567"); }).kind(), Error::Kind::Write);
  // Direct records are numbered from 1, so 0 is a bad value and not the end of the file.
  EXPECT_EQ(errorOf([&] { units.readDirect(11, 0); }).kind(), Error::Kind::BadValue);
  units.writeDirect(11, 1, "123456");
  units.writeDirect(11, 3, "xy");  // rewriting a record pads it again
  units.close(11);
  EXPECT_EQ(readRaw(p), std::string("123456") + std::string(6, '\0') + std::string("xy\0\0\0\0", 6));

  units.open(11, p, Status::Old, Access::Direct, Form::Formatted, 6);  // formatted records pad with blanks
  EXPECT_EQ(units.readDirect(11, 1), "123456");
  // Record 4 is skipped and becomes a gap. The gap is zero bytes even on a formatted unit; the
  // blank fill applies to the record that was written.
  units.writeDirect(11, 5, "q");
  // A direct unit has no sequence to step back in, so backspace is refused.
  EXPECT_EQ(errorOf([&] { units.backspace(11); }).kind(), Error::Kind::BadFormat);
  units.close(11);
  EXPECT_EQ(readRaw(p).substr(18), std::string(6, '\0') + "q     ");
}

// ------------------------------------------------------------ gfortran

TEST_F(UnitsTest, UnformattedSequentialFilesAgreeWithGfortran) {
  // Without the compiler the test is skipped, not failed; the hand-built layouts in the tests
  // above still cover the format.
  if (!fortio_oracle::haveGfortran()) GTEST_SKIP() << "gfortran not found";
  // Ours, for gfortran to read.
  units.open(11, dir / "c.bin", Status::Replace, Access::Sequential, Form::Unformatted);
  // An integer, a real and ten characters, 18 bytes with no gaps between them, must match the
  // Fortran read list item by item.
  units.writeBinary(11, bytesOf(std::int32_t{7}) + bytesOf(2.5f) + "abc       ");
  units.writeBinary(11, bytesOf(-0.125));
  // The Fortran program passes over this record with an empty read. It finds the -42 after it only
  // if the length marks are right.
  units.writeBinary(11, "zz");
  units.writeBinary(11, bytesOf(std::int32_t{-42}));
  units.close(11);

  const std::string out = fortio_oracle::runFortran(dir.path(), R"(program seq
  implicit none
  integer(4) :: i1, i2
  real(4) :: r
  real(8) :: d
  character(len=10) :: name
  open(10, file='g.bin', form='unformatted', access='sequential', status='replace')
  write(10) 1_4, -2_4, 300000_4
  write(10) 1.5, -2.25d0
  write(10) 'Stockholm '
  write(10)
  close(10)
  open(11, file='c.bin', form='unformatted', status='old')
  read(11) i1, r, name
  read(11) d
  read(11)
  read(11) i2
  close(11)
  write(*,'(I0,1X,F6.3,1X,A,1X,F8.4,1X,I0)') i1, r, '['//name//']', d, i2
end program seq
)");
  EXPECT_EQ(out, "7  2.500 [abc       ]  -0.1250 -42\n");

  // gfortran's, read by us.
  units.open(12, dir / "G.BIN", Status::Old, Access::Sequential, Form::Unformatted);
  // The checks of presence and size are ASSERTs because decode would otherwise read from a missing
  // or too short record.
  const auto r1 = units.readBinary(12);
  ASSERT_TRUE(r1);
  ASSERT_EQ(r1->size(), 12u);
  EXPECT_EQ(decode<std::int32_t>(*r1, 0), 1);
  EXPECT_EQ(decode<std::int32_t>(*r1, 4), -2);
  EXPECT_EQ(decode<std::int32_t>(*r1, 8), 300000);
  const auto r2 = units.readBinary(12);
  ASSERT_TRUE(r2);
  // The real and the double stand directly one after the other, 4 + 8 bytes, so the double is
  // decoded at offset 4 with no alignment gap.
  ASSERT_EQ(r2->size(), 12u);
  EXPECT_EQ(decode<float>(*r2, 0), 1.5f);
  EXPECT_EQ(decode<double>(*r2, 4), -2.25);
  EXPECT_EQ(units.readBinary(12), "Stockholm ");
  // The Fortran write with no list makes a record of length 0, which must read as an empty string
  // before the end of the file is reported.
  EXPECT_EQ(units.readBinary(12), "");
  EXPECT_EQ(units.readBinary(12), std::nullopt);
}

TEST_F(UnitsTest, DirectAccessFilesAgreeWithGfortran) {
  if (!fortio_oracle::haveGfortran()) GTEST_SKIP() << "gfortran not found";
  units.open(11, dir / "cd.bin", Status::Replace, Access::Direct, Form::Unformatted, 8);
  // Records 1 and 3 are left unwritten on purpose, so gfortran also reads a gap made by this kit.
  units.writeDirect(11, 2, bytesOf(std::int32_t{21}) + bytesOf(-1.5f));
  units.writeDirect(11, 4, bytesOf(std::int32_t{41}));  // padded with zero bytes
  units.close(11);

  const std::string out = fortio_oracle::runFortran(dir.path(), R"(program direct
  implicit none
  integer(4) :: i1, i2, i3, ios
  real(4) :: r1, r2
  open(10, file='gd.bin', access='direct', form='unformatted', recl=8, status='replace')
  write(10, rec=1) 11_4, 12_4
  write(10, rec=3) 31_4, 2.5
  close(10)
  open(11, file='cd.bin', access='direct', form='unformatted', recl=8, status='old')
  read(11, rec=4) i1, i2
  read(11, rec=1) i3, r1
  write(*,'(3(I0,1X),F4.1)') i1, i2, i3, r1
  read(11, rec=2) i1, r2
  write(*,'(I0,1X,F4.1)') i1, r2
  read(11, rec=5, iostat=ios) i1
  write(*,'(L1)') ios /= 0
  close(11)
end program direct
)");
  // Record 4 gives 41 and a zero from its fill, the gap record 1 gives 0 and 0.0, record 2 gives
  // 21 and -1.5. T says that reading record 5, past the end, failed in Fortran too.
  EXPECT_EQ(out, "41 0 0  0.0\n21 -1.5\nT\n");

  units.open(12, dir / "gd.bin", Status::Old, Access::Direct, Form::Unformatted, 8);
  EXPECT_EQ(units.readDirect(12, 1), bytesOf(std::int32_t{11}) + bytesOf(std::int32_t{12}));
  // gfortran skipped record 2 when writing, and its gap is eight zero bytes, the same fill that
  // the kit uses.
  EXPECT_EQ(units.readDirect(12, 2), std::string(8, '\0'));
  EXPECT_EQ(units.readDirect(12, 3), bytesOf(std::int32_t{31}) + bytesOf(2.5f));
  EXPECT_EQ(errorOf([&] { units.readDirect(12, 4); }).kind(), Error::Kind::EndOfFile);
}

}  // namespace
