// The unit table of the Fortran-style I/O kit.
//
// Each connected unit holds its file's bytes and a position in them: the
// file mapped while the unit only reads it, a copy in memory once a write
// changes it. Reads walk the bytes; a sequential write cuts the bytes at the
// position and appends, so writing after reads ends the file at the last
// record written. A changed file is written out whole through
// platform::writeFileAtomic by flush(), close() and closeAll(); appending is
// amortised constant time, so a file of many records costs one write.
#include "enginelib/fortio.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <limits>
#include <system_error>

namespace fortio {

namespace fs = std::filesystem;

struct Units::Connection {
  int unit = 0;
  fs::path file;  // resolved and absolute; as given (maybe empty) for a scratch unit
  std::string key;  // `file` case-folded (not for a scratch unit), for the already-open check
  Access access = Access::Sequential;
  Form form = Form::Formatted;
  int recordLength = 0;
  bool scratch = false;

  // The file's bytes: `mapped` (or `held`, a file held in memory: see
  // Units::hold) while the unit has only read them, `data` once a write
  // changes them (own()).
  std::optional<platform::FileBytes> mapped;
  std::optional<std::string_view> held;
  std::string data;
  std::size_t offset = 0;  // next byte (sequential)
  long records = 0;        // records before `offset` (sequential)
  long lastDirect = 0;     // last record read or written (direct)
  bool atEnd = false;      // a read met the end of the file
  bool dirty = false;      // `data` differs from the file on disk
  // A long file written from its start goes to its temporary file in pieces
  // while it is written: bytes [0, streamed) are there, `data` holds the
  // rest. An operation that needs the earlier bytes takes them back first
  // (Units::whole).
  std::unique_ptr<platform::AtomicFileStream> stream;
  std::size_t streamed = 0;
  std::size_t size() const { return streamed + bytes().size(); }

  bool readOnly() const { return mapped || held; }
  std::string_view bytes() const { return mapped ? mapped->view() : held ? *held : std::string_view(data); }
  std::string& own() {
    if (readOnly()) {
      data.assign(bytes());
      mapped.reset();
      held.reset();
    }
    return data;
  }
  // The same for a write that cuts the file at `keep` bytes of `data`: only
  // those are taken over from the file read (a file written again from its
  // start is not copied first).
  std::string& ownCut(std::size_t keep) {
    if (readOnly()) {
      const std::string_view view = bytes();
      data.assign(view.substr(0, std::min(keep, view.size())));
      mapped.reset();
      held.reset();
    }
    data.resize(keep);
    return data;
  }

  std::string where() const {
    return "unit " + std::to_string(unit) + " (" + (file.empty() ? std::string("scratch") : file.string()) + ")";
  }
  // where() and the file's name, made once for the messages of the records read.
  mutable std::shared_ptr<const std::string> whereName, fileName;
};

namespace {

fs::path absoluteNormal(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  if (ec) a = p;
  return a.lexically_normal();
}

// Where a name leads: the existing file under any case spelling, else the
// place a write would create it.
fs::path located(const fs::path& file) {
  if (auto existing = platform::resolve(file)) return absoluteNormal(*existing);
  return absoluteNormal(platform::resolveForWrite(file));
}

// The 4-byte little-endian record length of the unformatted framing.
std::array<char, 4> lengthBytes(std::uint32_t n) {
  std::array<char, 4> b{};
  for (int k = 0; k < 4; ++k) b[static_cast<std::size_t>(k)] = static_cast<char>((n >> (8 * k)) & 0xFFu);
  return b;
}

std::int64_t getLength(std::string_view data, std::size_t at) {
  std::uint32_t n = 0;
  for (int k = 0; k < 4; ++k) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + k])) << (8 * k);
  return static_cast<std::int32_t>(n);  // the framing is a signed 32-bit length
}

constexpr int kFirstFreeUnit = 11;
// Bytes a written file holds in memory before they go to its temporary file.
constexpr std::size_t kSpillBytes = 64 * 1024;
constexpr int kLastFreeUnit = 99;

}  // namespace

Units::Units() = default;

Units::~Units() {
  try {
    closeAll();
  } catch (const std::exception& e) {
    // A destructor cannot throw; the screen is standard error.
    std::cerr << e.what() << '\n';
  }
}

Units::Connection& Units::connection(int unit) {
  const auto it = units_.find(unit);
  if (it == units_.end()) throw Error(Error::Kind::NotConnected, "unit " + std::to_string(unit) + " is not connected");
  return *it->second;
}

const Units::Connection* Units::find(int unit) const {
  const auto it = units_.find(unit);
  return it == units_.end() ? nullptr : it->second.get();
}

// The same file (under any case spelling) on two units is refused; the
// names are compared folded once per connection.
void Units::refuseOpenTwice(Connection& c, const std::string& shown) const {
  c.key = platform::foldCase(c.file.generic_string());
  const std::size_t size = c.file.native().size();
  for (const auto& [other, conn] : units_)
    if (!conn->scratch && conn->file.native().size() == size && conn->key == c.key)
      throw Error(Error::Kind::Open, "cannot open " + shown + ": already open on unit " + std::to_string(other));
}

void Units::open(int unit, const fs::path& file, Status status, Access access, Form form, int recordLength) {
  close(unit);
  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->access = access;
  c->form = form;
  c->recordLength = recordLength;
  const std::string shown = file.string();
  if (access == Access::Direct && recordLength <= 0)
    throw Error(Error::Kind::Open, "cannot open " + shown + " on unit " + std::to_string(unit) +
                                       ": direct access needs a positive record length");

  if (status == Status::Scratch) {
    c->scratch = true;
    c->file = file;
    units_[unit] = std::move(c);
    return;
  }
  if (file.empty()) throw Error(Error::Kind::Open, "cannot open unit " + std::to_string(unit) + ": no file name");

  const bool toRead = status == Status::Old || status == Status::Unknown;
  if (toRead && held_) {
    const HeldFiles::File* held = held_->find(file);
    if (held && (written_.empty() || std::find(written_.begin(), written_.end(), HeldFiles::key(file)) == written_.end())) {
      c->file = held->name;
      refuseOpenTwice(*c, shown);
      c->held = held->bytes;
      units_[unit] = std::move(c);
      return;
    }
  }

  const std::optional<fs::path> existing = platform::resolve(file);
  std::error_code ec;
  const auto isFolder = [&] { return existing && fs::is_directory(*existing, ec); };
  // A file to be read is found to be a folder when its reading fails: no
  // unit can hold a folder and the checks between do not apply to an
  // existing name, so the open fails as it would have failed here.
  if (!toRead && isFolder()) throw Error(Error::Kind::Open, "cannot open " + shown + ": is a folder");
  c->file = existing ? absoluteNormal(*existing) : absoluteNormal(platform::resolveForWrite(file));
  refuseOpenTwice(*c, shown);

  if (status == Status::Old && !existing) throw Error(Error::Kind::Open, "cannot open " + shown + ": file not found");
  if (status == Status::New && existing) throw Error(Error::Kind::Open, "cannot open " + shown + ": file already exists");
  if (!existing && !fs::is_directory(c->file.parent_path(), ec))
    throw Error(Error::Kind::Open, "cannot open " + shown + ": folder not found");

  if (existing && toRead) {
    std::string error;
    auto bytes = platform::readFileBytes(*existing, &error);
    if (!bytes && isFolder()) throw Error(Error::Kind::Open, "cannot open " + shown + ": is a folder");
    if (!bytes) throw Error(Error::Kind::Open, "cannot open " + shown + ": " + error);
    c->mapped = std::move(*bytes);
  }
  // New and Replace make the file even when nothing is written to it.
  c->dirty = status == Status::New || status == Status::Replace;
  units_[unit] = std::move(c);
}

void Units::writeOut(Connection& c) {
  if (c.scratch || !c.dirty) return;
  unhold(c.file);  // the file on disk is newer than the bytes held
  std::string error;
  if (c.stream) {
    const bool written = c.stream->append(c.data, &error) && c.stream->commit(&error);
    c.stream.reset();
    c.streamed = 0;
    c.data.clear();
    c.dirty = false;
    if (!written) throw Error(Error::Kind::Write, "cannot write " + c.file.string() + ": " + error);
    return;
  }
  if (!platform::writeFileAtomic(c.file, c.own(), &error))
    throw Error(Error::Kind::Write, "cannot write " + c.file.string() + ": " + error);
  c.dirty = false;
}

void Units::spill(Connection& c) {
  if (c.scratch || c.readOnly() || c.data.size() < kSpillBytes) return;
  std::string error;
  if (!c.stream) {
    auto stream = std::make_unique<platform::AtomicFileStream>();
    if (!stream->open(c.file, &error)) throw Error(Error::Kind::Write, "cannot write " + c.file.string() + ": " + error);
    c.stream = std::move(stream);
  }
  if (!c.stream->append(c.data, &error)) {
    // The file stays as it was: nothing of this unit's writing is kept.
    c.stream.reset();
    c.streamed = 0;
    c.data.clear();
    c.offset = 0;
    c.records = 0;
    c.dirty = false;
    throw Error(Error::Kind::Write, "cannot write " + c.file.string() + ": " + error);
  }
  c.streamed += c.data.size();
  c.data.clear();  // the capacity is kept for the next piece
}

void Units::whole(Connection& c) {
  if (!c.stream) return;
  std::string earlier;
  std::string error;
  if (!c.stream->written(earlier, &error)) throw Error(Error::Kind::Write, "cannot write " + c.file.string() + ": " + error);
  c.stream.reset();
  earlier += c.data;
  c.data = std::move(earlier);
  c.streamed = 0;
}

void Units::close(int unit, bool deleteFile) {
  const auto it = units_.find(unit);
  if (it == units_.end()) return;
  std::unique_ptr<Connection> c = std::move(it->second);
  units_.erase(it);
  if (c->scratch) return;
  if (deleteFile) {
    unhold(c->file);
    c->stream.reset();
    std::error_code ec;
    fs::remove(c->file, ec);
    if (ec) throw Error(Error::Kind::Write, "cannot delete " + c->file.string() + ": " + ec.message());
    return;
  }
  writeOut(*c);
}

void HeldFiles::add(const fs::path& file, std::string_view bytes) {
  const fs::path name = absoluteNormal(file);
  files_.insert_or_assign(platform::foldCase(name.generic_string()), File{name, bytes});
}

std::string HeldFiles::key(const fs::path& file) { return platform::foldCase(absoluteNormal(file).generic_string()); }

const HeldFiles::File* HeldFiles::find(const fs::path& file) const {
  if (file.is_absolute())
    if (const auto known = found_.find(file.native()); known != found_.end()) return known->second;
  const auto it = files_.find(key(file));
  if (it == files_.end()) return nullptr;
  if (file.is_absolute()) found_.emplace(file.native(), &it->second);
  return &it->second;
}

void Units::unhold(const fs::path& file) {
  if (held_ && held_->find(file)) written_.push_back(HeldFiles::key(file));
}

void Units::discard(int unit) {
  // The connection's temporary file, if it has one, goes with it.
  units_.erase(unit);
}

void Units::discardAll() { units_.clear(); }

std::vector<int> Units::connectedUnits() const {
  std::vector<int> all;
  all.reserve(units_.size());
  for (const auto& [unit, connection] : units_) all.push_back(unit);
  return all;
}

void Units::closeAll() { closeGroup(connectedUnits(), false); }

void Units::closeTogether(const std::vector<int>& units) { closeGroup(units, true); }

void Units::closeAllThen(const fs::path& file, std::string_view bytes, std::string& error) {
  error.clear();
  closeGroup(connectedUnits(), true, &file, bytes, &error);
}

void Units::closeGroup(const std::vector<int>& units, bool stopAtFailure, const fs::path* lastFile,
                       std::string_view lastBytes, std::string* lastError) {
  platform::AtomicFileGroup group(stopAtFailure);
  std::vector<std::pair<std::size_t, std::string>> added;     // by group number: place in `units`, file
  std::vector<std::pair<std::size_t, std::string>> failures;  // place in `units`, message
  for (std::size_t k = 0; k < units.size() && !group.stopped(); ++k) {
    const auto it = units_.find(units[k]);
    if (it == units_.end()) continue;
    std::unique_ptr<Connection> c = std::move(it->second);
    units_.erase(it);
    if (c->scratch || !c->dirty) continue;
    unhold(c->file);  // the file on disk is newer than the bytes held
    std::string error;
    if (c->stream && !c->stream->append(c->data, &error)) {
      failures.push_back({k, "cannot write " + c->file.string() + ": " + error});
      if (stopAtFailure) break;  // the units after it are left unwritten, as a stop leaves them
      continue;
    }
    const std::size_t number = c->stream ? group.add(std::move(c->stream)) : group.write(c->file, c->own());
    if (added.size() <= number) added.resize(number + 1);
    added[number] = {k, c->file.string()};
  }
  std::optional<std::size_t> last;
  if (lastFile && failures.empty() && !group.stopped()) last = group.write(*lastFile, lastBytes);
  for (const platform::AtomicFileGroup::Failure& f : group.commit()) {
    if (last && f.number == *last) {
      *lastError = f.message;
      continue;
    }
    failures.push_back({added[f.number].first, "cannot write " + added[f.number].second + ": " + f.message});
  }
  if (failures.empty()) return;
  std::stable_sort(failures.begin(), failures.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (stopAtFailure) failures.resize(1);
  std::string joined;
  for (const auto& failure : failures) {
    joined += joined.empty() ? "" : "; ";
    joined += failure.second;
  }
  throw Error(Error::Kind::Write, joined);
}

void Units::flush(int unit) {
  Connection& c = connection(unit);
  whole(c);
  writeOut(c);
}

bool Units::isConnected(int unit) const { return find(unit) != nullptr; }

std::optional<int> Units::unitOf(const fs::path& file) const {
  if (file.empty()) return std::nullopt;
  // Compared as refuseOpenTwice compares: the folded names (folding keeps
  // the length), each connection's made when it was opened.
  const std::string key = platform::foldCase(located(file).generic_string());
  for (const auto& [unit, conn] : units_)
    if (!conn->scratch && conn->key == key) return unit;
  return std::nullopt;
}

fs::path Units::fileOf(int unit) const {
  const Connection* c = find(unit);
  return c ? c->file : fs::path();
}

std::optional<int> Units::freeUnit() const {
  for (int unit = kFirstFreeUnit; unit <= kLastFreeUnit; ++unit)
    if (!isConnected(unit)) return unit;
  return std::nullopt;
}

// Checks and write preparation as templates: the connection type is
// private to Units.
namespace {

template <class C>
void checkSequential(const C& c, Form wanted) {
  if (c.access != Access::Sequential)
    throw Error(Error::Kind::BadFormat, c.where() + " is open for direct access, not sequential");
  if (c.form != wanted)
    throw Error(Error::Kind::BadFormat,
                c.where() + " is open for " + (c.form == Form::Formatted ? "formatted" : "unformatted") + " records");
}

template <class C>
void checkDirect(const C& c) {
  if (c.access != Access::Direct) throw Error(Error::Kind::BadFormat, c.where() + " is open for sequential access");
}

// Cuts the file at the position before a sequential write (the unit holds
// the bytes from c.streamed on, see Units::whole).
template <class C>
void startWrite(C& c) {
  c.ownCut(c.offset - c.streamed);
  if (c.form == Form::Formatted && !c.data.empty() && c.data.back() != '\n') c.data += "\r\n";
  c.atEnd = false;
  c.dirty = true;
}

}  // namespace

std::optional<std::string> Units::readRecord(int unit) {
  Connection& c = connection(unit);
  checkSequential(c, Form::Formatted);
  whole(c);
  const std::string_view data = c.bytes();
  if (c.offset >= data.size()) {
    c.atEnd = true;
    return std::nullopt;
  }
  const std::size_t lf = data.find('\n', c.offset);
  const std::size_t end = lf == std::string::npos ? data.size() : lf;
  std::string record(data.substr(c.offset, end - c.offset));
  if (!record.empty() && record.back() == '\r') record.pop_back();
  c.offset = lf == std::string::npos ? data.size() : lf + 1;
  ++c.records;
  return record;
}

FieldReader Units::readFields(int unit) {
  auto record = readRecord(unit);
  const Connection& c = connection(unit);
  if (!record)
    throw Error(Error::Kind::EndOfFile, "end of file on " + c.where() + " after record " + std::to_string(c.records));
  return FieldReader(std::move(*record), origin(unit));
}

RecordOrigin Units::origin(int unit, bool fileAlone) const {
  RecordOrigin o;
  o.number = recordNumber(unit);
  const Connection* c = find(unit);
  if (c == nullptr) {
    o.name = std::make_shared<const std::string>(fileAlone ? std::string() : "unit " + std::to_string(unit) + " (scratch)");
  } else if (fileAlone) {
    if (!c->fileName) c->fileName = std::make_shared<const std::string>(c->file.string());
    o.name = c->fileName;
  } else {
    if (!c->whereName) c->whereName = std::make_shared<const std::string>(c->where());
    o.name = c->whereName;
  }
  if (fileAlone) o.joint = ", line ";
  return o;
}

void Units::writeRecord(int unit, std::string_view record) {
  Connection& c = connection(unit);
  checkSequential(c, Form::Formatted);
  if (c.offset != c.size()) whole(c);
  startWrite(c);
  c.data += record;
  c.data += "\r\n";
  c.offset = c.size();
  ++c.records;
  spill(c);
}

void Units::writeRecords(int unit, const std::vector<std::string>& records) {
  for (const auto& r : records) writeRecord(unit, r);
}

std::optional<std::string> Units::readBinary(int unit) {
  Connection& c = connection(unit);
  checkSequential(c, Form::Unformatted);
  whole(c);
  const std::string_view data = c.bytes();
  if (c.offset >= data.size()) {
    c.atEnd = true;
    return std::nullopt;
  }
  const long number = c.records + 1;
  auto corrupt = [&](const std::string& what) -> Error {
    return Error(Error::Kind::BadValue,
                 "corrupt unformatted record " + std::to_string(number) + " on " + c.where() + ": " + what);
  };
  const std::size_t left = data.size() - c.offset;
  if (left < 4) throw corrupt("only " + std::to_string(left) + " bytes left, no length marker");
  const std::int64_t length = getLength(data, c.offset);
  if (length < 0) throw corrupt("negative length " + std::to_string(length));
  if (static_cast<std::uint64_t>(length) + 8 > left)
    throw corrupt("length " + std::to_string(length) + " runs past the end of the file");
  const std::int64_t after = getLength(data, c.offset + 4 + static_cast<std::size_t>(length));
  if (after != length)
    throw corrupt("length " + std::to_string(length) + " before the record and " + std::to_string(after) + " after it");
  std::string bytes(data.substr(c.offset + 4, static_cast<std::size_t>(length)));
  c.offset += static_cast<std::size_t>(length) + 8;
  ++c.records;
  return bytes;
}

void Units::writeBinary(int unit, std::string_view bytes) {
  Connection& c = connection(unit);
  checkSequential(c, Form::Unformatted);
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw Error(Error::Kind::Write, c.where() + ": record of " + std::to_string(bytes.size()) + " bytes is too long");
  if (c.offset != c.size()) whole(c);
  startWrite(c);
  // Length, bytes and length again, the room taken once.
  const std::array<char, 4> length = lengthBytes(static_cast<std::uint32_t>(bytes.size()));
  c.data.reserve(c.data.size() + bytes.size() + 8);
  c.data.append(length.data(), length.size()).append(bytes).append(length.data(), length.size());
  c.offset = c.size();
  ++c.records;
  spill(c);
}

std::string Units::readDirect(int unit, long record) {
  Connection& c = connection(unit);
  checkDirect(c);
  whole(c);
  if (record < 1) throw Error(Error::Kind::BadValue, c.where() + ": record number " + std::to_string(record) + " is not positive");
  const auto length = static_cast<std::uint64_t>(c.recordLength);
  const std::uint64_t start = static_cast<std::uint64_t>(record - 1) * length;
  const std::string_view data = c.bytes();
  if (start + length > data.size())
    throw Error(Error::Kind::EndOfFile, "record " + std::to_string(record) + " is beyond the end of " + c.where() + " (" +
                                            std::to_string(data.size() / length) + " records)");
  c.lastDirect = record;
  return std::string(data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

void Units::writeDirect(int unit, long record, std::string_view bytes) {
  Connection& c = connection(unit);
  checkDirect(c);
  if (record < 1) throw Error(Error::Kind::Write, c.where() + ": record number " + std::to_string(record) + " is not positive");
  const auto length = static_cast<std::size_t>(c.recordLength);
  if (bytes.size() > length)
    throw Error(Error::Kind::Write, c.where() + ": record " + std::to_string(record) + " of " + std::to_string(bytes.size()) +
                                        " bytes is longer than the record length " + std::to_string(length));
  std::size_t start = static_cast<std::size_t>(record - 1) * length;
  // Records written one after another from the first can go out in pieces.
  if (start != c.size()) whole(c);
  c.own();
  start -= c.streamed;
  if (c.data.size() < start + length) c.data.resize(start + length, '\0');  // gap records are zero bytes
  std::memcpy(c.data.data() + start, bytes.data(), bytes.size());
  const char pad = c.form == Form::Formatted ? ' ' : '\0';
  std::memset(c.data.data() + start + bytes.size(), pad, length - bytes.size());
  c.lastDirect = record;
  c.dirty = true;
  spill(c);
}

void Units::backspace(int unit) {
  Connection& c = connection(unit);
  if (c.access != Access::Sequential) throw Error(Error::Kind::BadFormat, "backspace on " + c.where() + ", a direct-access unit");
  whole(c);
  if (c.atEnd) {  // step back over the end of the file only
    c.atEnd = false;
    return;
  }
  if (c.offset == 0) return;
  const std::string_view data = c.bytes();
  if (c.form == Form::Formatted) {
    std::size_t p = c.offset;
    if (data[p - 1] == '\n') --p;  // the line end of the last record
    const std::size_t lf = p == 0 ? std::string::npos : data.rfind('\n', p - 1);
    c.offset = lf == std::string::npos ? 0 : lf + 1;
  } else {
    const long number = c.records;
    if (c.offset < 8)
      throw Error(Error::Kind::BadValue, "corrupt unformatted record " + std::to_string(number) + " on " + c.where() +
                                             ": no length marker before the position");
    const std::int64_t length = getLength(data, c.offset - 4);
    if (length < 0 || static_cast<std::uint64_t>(length) + 8 > c.offset ||
        getLength(data, c.offset - 8 - static_cast<std::size_t>(length)) != length)
      throw Error(Error::Kind::BadValue, "corrupt unformatted record " + std::to_string(number) + " on " + c.where() +
                                             ": length markers disagree");
    c.offset -= static_cast<std::size_t>(length) + 8;
  }
  --c.records;
}

void Units::rewind(int unit) {
  Connection& c = connection(unit);
  whole(c);
  c.offset = 0;
  c.records = 0;
  c.lastDirect = 0;
  c.atEnd = false;
}

void Units::endfile(int unit) {
  Connection& c = connection(unit);
  if (c.access != Access::Sequential) throw Error(Error::Kind::BadFormat, "endfile on " + c.where() + ", a direct-access unit");
  if (c.offset != c.size()) whole(c);  // at the end nothing is cut
  c.ownCut(c.offset - c.streamed);
  c.atEnd = true;
  c.dirty = true;
}

void Units::toEnd(int unit) {
  Connection& c = connection(unit);
  if (c.access != Access::Sequential) throw Error(Error::Kind::BadFormat, "append on " + c.where() + ", a direct-access unit");
  whole(c);
  if (c.form == Form::Formatted) {
    while (readRecord(unit)) {
    }
  } else {
    while (readBinary(unit)) {
    }
  }
  c.atEnd = false;
}

std::string_view Units::contents(int unit) const {
  const Connection* c = find(unit);
  if (!c) throw Error(Error::Kind::NotConnected, "unit " + std::to_string(unit) + " is not connected");
  // A long file being written has only its last piece in memory; the readers
  // that scan a whole file have opened it to read, mapped.
  return c->bytes();
}

long Units::recordNumber(int unit) const {
  const Connection* c = find(unit);
  if (!c) return 0;
  return c->access == Access::Direct ? c->lastDirect : c->records;
}

}  // namespace fortio
