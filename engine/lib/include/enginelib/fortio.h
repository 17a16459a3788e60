// Fortran-style file input and output for the engines.
//
// The engines talk only through files in the formats of their original
// Fortran: fixed-column formatted records, list-directed ("free-format")
// records, unformatted sequential records framed by their byte length, and
// direct-access files of fixed-length records. Files are addressed by unit
// numbers held in a small table owned by the engine run (no global state).
//
// Text records are Windows-1252 bytes; readers accept LF and CR LF and strip
// the CR before counting columns; formatted records are written with CR LF.
// Opening an input file never creates it. A sequential write after reads
// ends the file at the last record written.
#pragma once

#include "enginelib/fortio_fields.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fortio {

// Every failure of this kit: which unit and file, which record, and what.
class Error : public std::runtime_error {
 public:
  enum class Kind { Open, EndOfFile, BadValue, BadFormat, NotConnected, Write };
  Error(Kind kind, std::string message) : std::runtime_error(std::move(message)), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// ---------------------------------------------------------------- formats
// One edit descriptor of a format: Iw, Fw.d, Ew.d, Aw (w 0: the value's own
// length), nX, Tn, '/' and quoted literals. Repeat counts and parenthesised
// groups are expanded by parseFormat.
struct Edit {
  enum class Type { I, F, E, A, X, T, Slash, Literal };
  Type type;
  int width = 0;
  int decimals = 0;
  std::string text;  // for literals
};
std::vector<Edit> parseFormat(std::string_view format);  // "(I2,1X,A10)"; throws Error::BadFormat

// Fixed-column reading of one record. Fields beyond the end of the record
// read as blanks; blanks inside a numeric field are ignored and a blank
// field is 0; a real without a point gets `decimals` implied decimals; an
// exponent may be written 1.5E+03, 1.5E3, 1.5D3 or 1.5+3. A field that is
// not a number throws Error::BadValue naming its columns and its text (and
// the `where` given, for example "unit 11 (/case/DAT1.DAT), record 3").
// Input files never hold a non-finite number: "NaN", "Inf", "Infinity" (any
// case, signed) are refused as not finite, and a number beyond the target
// type (a float for readReal: 3.5e38 is refused there) as out of range.
// Where a record came from, for a message that is usually never made: a
// name shared with its unit and the record's number, joined into text only
// when asked ("unit 12 (file), record 7").
// A given text stands as it is (no record number).
struct RecordOrigin {
  std::shared_ptr<const std::string> name;
  const char* joint = ", record ";
  long number = 0;  // below 0: `name` is the whole text
  static RecordOrigin given(std::string text) {
    return {std::make_shared<const std::string>(std::move(text)), "", -1};
  }
  std::string text() const {
    if (!name) return {};
    return number < 0 ? *name : *name + joint + std::to_string(number);
  }
};

class FieldReader {
 public:
  explicit FieldReader(std::string_view record);
  FieldReader(std::string_view record, std::string where);
  FieldReader(std::string record, RecordOrigin origin);
  std::int32_t readInt(int width);
  float readReal(int width, int decimals);
  // readReal of a field that must hold a number: one holding no digit (blank,
  // or a sign or a point alone), which readReal reads as 0, is refused with
  // Error::BadValue, the message `at` and `what` joined ("<file>, line 6" and
  // ": zenith angle"), the columns and the text.
  float readGivenReal(int width, int decimals, std::string_view at, std::string_view what);
  double readDouble(int width, int decimals);
  std::string readText(int width);  // width 0: the rest of the record
  void skip(int columns);   // nX
  void tab(int column);     // Tn, columns counted from 1
  std::size_t column() const;  // next column, from 1

 private:
  std::string field(int width);  // the next `width` columns, blanks past the end
  std::string_view numberField(int width);  // the same without the blanks past the end
  [[noreturn]] void bad(std::string_view what, std::size_t first, int width, std::string_view text) const;
  template <class T>
  T readFloating(int width, int decimals);  // readReal and readDouble

  std::string record_;
  RecordOrigin origin_;
  std::size_t pos_ = 0;  // next column, from 0
};

// Single fields as the F, E and I descriptors write them; a value that does
// not fit its field is written as `width` asterisks. Rounding is on the exact
// binary value, ties to even. F drops the zero before the point when the
// field is one short ("-.50" in F4.2); width 0 gives the shortest form (I0,
// F0.d). E needs width and decimals of at least 1 (else Error::BadFormat);
// an exponent beyond 99 is written without its E ("0.1000+101").
// Infinity and NaN are written "Infinity"/"Inf", "-Infinity"/"-Inf", "NaN".
std::string formatI(long long value, int width);
std::string formatF(double value, int width, int decimals);
std::string formatE(double value, int width, int decimals);
std::string formatA(std::string_view text, int width);  // cut or padded on the right; width 0: as it stands
// formatI and formatF appended in place to `out` (for records built in one string).
std::string& appendFormatI(std::string& out, long long value, int width);
std::string& appendFormatF(std::string& out, double value, int width, int decimals);

// What a list-directed read of a double gives back from the field that
// formatF(value, width, decimals) writes, when the field is a value of its
// own: the double nearest to its decimal text. Nothing when the field does
// not start with a blank (it would run into the text before it), is
// asterisks or not a finite number, or has more digits than a double holds
// exactly.
std::optional<double> readBackF(double value, int width, int decimals);
// formatF's field appended to `out`, and readBackF of it, in one go.
std::optional<double> appendFReadBack(std::string& out, double value, int width, int decimals);

// One record built field by field in a buffer kept from record to record:
// each field is written in place, and the buffer grows only when a record
// is longer than every one before it. Its fields are the bytes formatI,
// formatF and formatA give. For records written many times over (an hourly
// row).
class RowBuffer {
 public:
  RowBuffer& clear() {
    size_ = 0;
    return *this;
  }
  RowBuffer& i(long long value, int width);
  // The common fields (detail::shortScaled) laid in place here, the others
  // by the writers' general path.
  RowBuffer& f(double value, int width, int decimals) {
    std::uint32_t scaled = 0;
    if (!detail::shortScaled(value, width, decimals, scaled)) return fLong(value, width, decimals);
    static_assert(kSpare >= detail::kWidestShortF);
    detail::putShortF(room(static_cast<std::size_t>(width)), std::signbit(value), scaled, width, decimals);
    size_ += static_cast<std::size_t>(width);
    return *this;
  }
  // f's field, returning readBackF of it: the read-back from the columns
  // the field took (the scaled value and the power of ten are exact
  // doubles, one division rounds as the read does).
  std::optional<double> fReadBack(double value, int width, int decimals) {
    std::uint32_t scaled = 0;
    if (!detail::shortScaled(value, width, decimals, scaled)) return fLongReadBack(value, width, decimals);
    const bool negative = std::signbit(value);
    const int used = detail::putShortF(room(static_cast<std::size_t>(width)), negative, scaled, width, decimals);
    size_ += static_cast<std::size_t>(width);
    if (used >= width) return std::nullopt;
    return detail::scaledValue(negative, scaled, decimals);
  }
  RowBuffer& text(std::string_view text);
  RowBuffer& put(char c) {
    *room(1) = c;
    ++size_;
    return *this;
  }
  RowBuffer& blanks(std::size_t count);
  std::string_view view() const { return {bytes_.data(), size_}; }
  std::size_t size() const { return size_; }
  std::string str() const { return std::string(view()); }

 private:
  // Room for `count` more bytes and some to spare (a field may be laid
  // down a few bytes wider than it is and then cut back).
  char* room(std::size_t count) {
    if (size_ + count + kSpare > bytes_.size()) grow(count);
    return bytes_.data() + size_;
  }
  void grow(std::size_t count);
  RowBuffer& fLong(double value, int width, int decimals);
  std::optional<double> fLongReadBack(double value, int width, int decimals);
  static constexpr std::size_t kSpare = 32;
  std::string bytes_;
  std::size_t size_ = 0;
};

// Builds formatted records item by item; slash() ends a record.
class RecordWriter {
 public:
  // Room for a usual record at once, so that a record is not copied as it
  // grows field by field.
  RecordWriter() { current_.reserve(kRecordRoom); }
  RecordWriter& i(long long value, int width);
  RecordWriter& f(double value, int width, int decimals);
  // f's field, returning readBackF of it.
  std::optional<double> fReadBack(double value, int width, int decimals);
  RecordWriter& e(double value, int width, int decimals);
  RecordWriter& a(std::string_view text, int width = 0);
  RecordWriter& x(int blanks);
  RecordWriter& lit(std::string_view text);
  RecordWriter& slash();
  // The records built so far, the last one included even when not ended.
  std::vector<std::string> records() const;
  // The same, handed over: the writer is empty afterwards.
  std::vector<std::string> takeRecords();

 private:
  static constexpr std::size_t kRecordRoom = 256;
  std::vector<std::string> done_;
  std::string current_;
};

// List-directed output for messages: the record starts with one blank; text
// items follow as they stand; each number is written after one blank, whole
// numbers in their shortest form, reals in the shortest form that reads back
// as the same value, with a point ("2.5", "100.0", "1e+20"). Messages that
// need a layout for their numbers use RecordWriter.
class ListWriter {
 public:
  ListWriter& operator<<(std::string_view text);
  ListWriter& operator<<(long long value);
  ListWriter& operator<<(int value) { return *this << static_cast<long long>(value); }
  // Other whole-number types (long, std::size_t, ...), not char or bool.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  ListWriter& operator<<(T value) { return *this << static_cast<long long>(value); }
  ListWriter& operator<<(float value);
  ListWriter& operator<<(double value);
  std::string record() const { return record_; }

 private:
  std::string record_ = " ";
};

// ------------------------------------------------------------------ units
enum class Status { Old, New, Unknown, Replace, Scratch };
enum class Access { Sequential, Direct };
enum class Form { Formatted, Unformatted };

class Units;

// Files whose bytes are held in memory, for Units::hold; names are looked
// up without regard to case.
class HeldFiles {
 public:
  // Holds `bytes` (not copied) as the file; holding a file again replaces them.
  void add(const std::filesystem::path& file, std::string_view bytes);
  struct File {
    std::filesystem::path name;  // absolute, as added
    std::string_view bytes;
  };
  const File* find(const std::filesystem::path& file) const;
  static std::string key(const std::filesystem::path& file);

 private:
  std::map<std::string, File> files_;
  // The files found under an absolute name as asked for: the same names
  // are asked for at every open, and an entry of files_ stays where it is
  // when its bytes are replaced.
  mutable std::map<std::string, const File*, std::less<>> found_;
};

// List-directed reading of one read statement: values separated by blanks,
// commas, TABs and line ends; text values are apostrophe- (or quote-)
// quoted strings, '' standing for one apostrophe, or the next word; a
// statement continues on the next records when a record holds too few
// values, and the rest of its last record is dropped when the statement ends
// (destructor or end()). A statement that read nothing still passes over
// one record, as an empty Fortran read does. After end() the next read
// starts a new statement on the same reader.
//
// "r*v" gives r copies of v. A null value ("r*", or nothing between two
// commas) and every item after "/" leave the variable unchanged: the opt*
// reads return nothing, the fallback reads return the fallback, and
// operator>> does not assign. The plain reads return 0 or "" then.
// Integers accept a leading sign; reals accept 1, 1., .5, 1e5, 1.5D0, 1.5+3,
// and refuse NaN, the infinities and numbers beyond their type, as the
// fixed-column reads do. A value of the wrong kind throws Error::BadValue
// naming file and record;
// running out of records throws Error::EndOfFile naming the file.
class ListReader {
 public:
  ListReader(Units& units, int unit);
  // An internal read of `text` (records split at line ends); `name` is used
  // in messages.
  explicit ListReader(std::string_view text, std::string name = "internal record");
  ~ListReader();
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  std::int32_t readInt();
  float readReal();
  double readDouble();
  std::string readText();
  std::int32_t readInt(std::int32_t fallback);
  float readReal(float fallback);
  double readDouble(double fallback);
  std::string readText(std::string fallback);
  std::optional<std::int32_t> optInt();
  std::optional<float> optReal();
  std::optional<double> optDouble();
  std::optional<std::string> optText();
  void skip(int items = 1);  // passes over values of any kind
  ListReader& operator>>(std::int32_t& v) { if (auto x = optInt()) v = *x; return *this; }
  ListReader& operator>>(float& v) { if (auto x = optReal()) v = *x; return *this; }
  ListReader& operator>>(double& v) { if (auto x = optDouble()) v = *x; return *this; }
  ListReader& operator>>(std::string& v) { if (auto x = optText()) v = std::move(*x); return *this; }
  void end();
  bool slashSeen() const;  // a "/" ended the current statement

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The unit table of one engine run. Units are small integers chosen by the
// engine; free units are searched from 11 to 99.
class Units {
 public:
  Units();
  ~Units();  // closes (and so writes out) every unit still open
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;

  // Opens `file` on `unit` (closing what the unit held). Old: the file must
  // exist (else Error::Open naming it). New: must not exist. Unknown: read
  // if it exists, else start empty; the file is made only when written.
  // Replace: start empty. New and Replace make the file (empty if nothing is
  // written) at close. Scratch: held in memory only, `file` may be empty.
  // The name is resolved without regard to case; a file already open on
  // another unit, a missing folder, or a direct-access open without a
  // positive record length (bytes) throw Error::Open.
  //
  // The unit holds the file's bytes; writes change them in memory and are
  // written out whole (platform::writeFileAtomic) by flush, close and
  // closeAll, which also write a file opened New or Replace. A write failure
  // throws Error::Write.
  void open(int unit, const std::filesystem::path& file, Status status, Access access = Access::Sequential,
            Form form = Form::Formatted, int recordLength = 0);
  // Reads the files of `files` from memory: an open of one of them (any
  // case spelling) for reading (Old, Unknown) takes its held bytes instead
  // of the disk, and its records read as the file's would. The table and
  // its bytes stay the caller's and must outlive the units. A unit that
  // writes such a file takes a copy and writes it to the disk as for any
  // file; once written (or deleted) the file is read from the disk again.
  // For a caller that reads the same files many times over (a fuzz target).
  void hold(const HeldFiles& files) { held_ = &files; }
  void close(int unit, bool deleteFile = false);  // an unconnected unit: nothing
  void closeAll();   // writes out every unit; used on every stop path
  // close() for each of `units` in turn, their files replaced as a group
  // (platform::AtomicFileGroup: each whole and synced before its rename,
  // the renames in this order). As with one close after another, the first
  // failure is thrown and the files of the units after it are not written.
  void closeTogether(const std::vector<int>& units);
  // closeTogether for every unit, then `bytes` written whole as `file` in
  // the same group, last, when every unit was written; a failure of that
  // file leaves its message in `error` (else emptied) instead of throwing.
  void closeAllThen(const std::filesystem::path& file, std::string_view bytes, std::string& error);
  void discard(int unit);  // disconnects without writing: the file stays as it was
  void discardAll();       // discard() for every unit
  void flush(int unit);  // writes the unit's file now if it was changed
  bool isConnected(int unit) const;
  std::optional<int> unitOf(const std::filesystem::path& file) const;  // inquire by file
  std::filesystem::path fileOf(int unit) const;  // empty when not connected
  // The origin of the record last read on a unit, for messages: named
  // "unit N (file)", or by its file alone when `fileAlone` (the joint then
  // is ", line "). Cheap: the name is made once per connection.
  RecordOrigin origin(int unit, bool fileAlone = false) const;
  std::optional<int> freeUnit() const;  // first unconnected unit from 11 to 99

  // Formatted sequential: one record per call. readRecord returns nullopt
  // at the end of the file.
  std::optional<std::string> readRecord(int unit);
  // The next record as a FieldReader whose messages name unit, file and
  // record; Error::EndOfFile naming the file at the end.
  FieldReader readFields(int unit);
  void writeRecord(int unit, std::string_view record);
  void writeRecords(int unit, const std::vector<std::string>& records);
  ListReader list(int unit) { return ListReader(*this, unit); }

  // Unformatted sequential records, each framed by its byte length as a
  // 4-byte little-endian integer before and after. Corrupt framing (lengths
  // that disagree or run past the end) throws Error::BadValue naming the
  // file and the record number.
  std::optional<std::string> readBinary(int unit);
  void writeBinary(int unit, std::string_view bytes);

  // Direct access: fixed-length records numbered from 1, no framing; a
  // shorter record is padded with zero bytes (blanks on a formatted unit).
  // Reading past the last record throws Error::EndOfFile; writing past it
  // extends the file, records in the gap being zero bytes. A record longer
  // than the record length throws Error::Write.
  std::string readDirect(int unit, long record);
  void writeDirect(int unit, long record, std::string_view bytes);

  // Sequential positioning. After a read met the end of the file, backspace
  // steps back over the end only, as in Fortran (the next read meets the end
  // again).
  void backspace(int unit);
  void rewind(int unit);
  void endfile(int unit);  // ends the file at the current position
  void toEnd(int unit);    // positions after the last record, for appending

  // Line number (from 1) of the record last read on a unit, for messages:
  // the number of records before the current position (sequential), the last
  // record read or written (direct); 0 when not connected.
  long recordNumber(int unit) const;

  // The bytes of a connected unit's file as they are in memory (what was
  // read at the open and written since); valid until the unit is written,
  // closed or reopened. For readers that scan a whole file at once.
  std::string_view contents(int unit) const;

 private:
  struct Connection;
  Connection& connection(int unit);
  const Connection* find(int unit) const;
  void writeOut(Connection& c);
  // The connected units, in unit order.
  std::vector<int> connectedUnits() const;
  // closeAll (every failure reported, the others written) and closeTogether.
  void closeGroup(const std::vector<int>& units, bool stopAtFailure, const std::filesystem::path* lastFile = nullptr,
                  std::string_view lastBytes = {}, std::string* lastError = nullptr);
  void spill(Connection& c);  // a long written file's bytes so far to its temporary file
  void whole(Connection& c);  // those bytes back into the unit
  void unhold(const std::filesystem::path& file);
  void refuseOpenTwice(Connection& c, const std::string& shown) const;
  std::map<int, std::unique_ptr<Connection>> units_;
  const HeldFiles* held_ = nullptr;
  std::vector<std::string> written_;  // keys of held files written or deleted since
  friend class ListReader;
};

// Closes a unit that was opened for reading when the scope ends, also when
// it ends in an error (a failure to close is ignored: nothing was written).
class ScopedClose {
 public:
  ScopedClose(Units& units, int unit) : units_(units), unit_(unit) {}
  ~ScopedClose() {
    try {
      units_.close(unit_);
    } catch (...) {
    }
  }
  ScopedClose(const ScopedClose&) = delete;
  ScopedClose& operator=(const ScopedClose&) = delete;

 private:
  Units& units_;
  int unit_;
};

}  // namespace fortio
