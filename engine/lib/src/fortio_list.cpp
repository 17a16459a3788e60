// List-directed ("free-format") reading of the Fortran-style I/O kit.
#include "enginelib/fortio.h"

#include "fortio_numbers.h"

namespace fortio {
namespace {

// A value as read: its text lies in the record being read, or in the
// reader's own copy of a quoted text or a repeated value. Valid until the
// next value is read.
struct Token {
  bool null = true;  // a null value: "r*", nothing between commas, or after "/"
  bool quoted = false;
  std::string_view text;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSeparator(char c) { return isBlank(c) || c == ',' || c == '/'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> splitRecords(std::string_view text) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string r(text.substr(start, end - start));
    if (!r.empty() && r.back() == '\r') r.pop_back();
    records.push_back(std::move(r));
    start = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  if (records.empty()) records.emplace_back();  // an empty internal record still reads as blanks
  return records;
}

constexpr int kMaxRepeatDigits = 9;

}  // namespace

struct ListReader::State {
  // Source: a unit, or the records of an internal read.
  Units* units = nullptr;
  int unit = 0;
  std::vector<std::string> lines;
  std::size_t nextLine = 0;
  std::string name;

  std::string record;
  std::size_t pos = 0;
  bool haveRecord = false;  // the statement has taken a record
  bool begun = true;        // a statement is in progress (end() not yet called)
  bool slash = false;
  bool afterValue = false;  // a comma now only separates
  int repeatLeft = 0;
  Token repeat;
  std::string quotedText;  // the text of the last quoted value
  std::string repeatText;  // the text of `repeat`

  long recordNumber() const { return units ? units->recordNumber(unit) : static_cast<long>(nextLine); }

  std::string source() const {
    if (units) return "unit " + std::to_string(unit) + " (" + units->fileOf(unit).string() + ")";
    return name;
  }

  std::string where() const { return source() + ", record " + std::to_string(recordNumber()); }

  void fetch() {
    if (units) {
      auto r = units->readRecord(unit);
      if (!r)
        throw Error(Error::Kind::EndOfFile,
                    "end of file on " + source() + " after record " + std::to_string(recordNumber()));
      record = std::move(*r);
    } else {
      if (nextLine >= lines.size())
        throw Error(Error::Kind::EndOfFile, "end of " + name + " after record " + std::to_string(nextLine));
      record = lines[nextLine++];
    }
    pos = 0;
    haveRecord = true;
  }

  [[noreturn]] void bad(const std::string& what) const { throw Error(Error::Kind::BadValue, where() + ": " + what); }

  Token quoted() {
    const char quote = record[pos++];
    Token t;
    t.null = false;
    t.quoted = true;
    quotedText.clear();
    for (;;) {
      if (pos >= record.size()) {  // a quoted text goes on in the next record
        fetch();
        continue;
      }
      const char c = record[pos++];
      if (c == quote) {
        if (pos < record.size() && record[pos] == quote) {
          quotedText += quote;
          ++pos;
          continue;
        }
        t.text = quotedText;
        return t;
      }
      quotedText += c;
    }
  }

  Token single() {
    if (record[pos] == '\'' || record[pos] == '"') return quoted();
    return unquotedTo(separatorFrom(pos));
  }

  // The unquoted value from pos up to `end`, where the scan stops.
  Token unquotedTo(std::size_t end) {
    Token t;
    t.null = false;
    t.text = std::string_view(record).substr(pos, end - pos);
    pos = end;
    return t;
  }

  // The first separator from `at` on, or the end of the record; the scans
  // keep their place in a local, not in the member written on every step.
  std::size_t separatorFrom(std::size_t at) const {
    const char* const data = record.data();
    const std::size_t size = record.size();
    while (at < size && !isSeparator(data[at])) ++at;
    return at;
  }

  Token value() {
    std::size_t j = pos;
    {
      const char* const data = record.data();
      const std::size_t size = record.size();
      while (j < size && isDigit(data[j])) ++j;
    }
    if (j > pos && j < record.size() && record[j] == '*') {
      const std::string_view count = std::string_view(record).substr(pos, j - pos);
      if (count.size() > kMaxRepeatDigits) bad("repeat count " + std::string(count) + " is too large");
      int r = 0;
      for (char c : count) r = r * 10 + (c - '0');
      if (r == 0) bad("repeat count 0 in '" + std::string(count) + "*'");
      pos = j + 1;
      Token t;  // "r*" alone: r null values
      if (pos < record.size() && !isSeparator(record[pos])) t = single();
      repeatText.assign(t.text);
      repeat = t;
      repeat.text = repeatText;
      repeatLeft = r - 1;
      return t;
    }
    if (j == pos) return single();
    // A value that starts with digits: the rest of it after them.
    return unquotedTo(separatorFrom(j));
  }

  Token next() {
    begun = true;
    if (slash) return Token{};
    if (repeatLeft > 0) {
      --repeatLeft;
      return repeat;
    }
    if (!haveRecord) fetch();
    for (;;) {
      {
        const char* const data = record.data();
        const std::size_t size = record.size();
        std::size_t at = pos;
        while (at < size && isBlank(data[at])) ++at;
        pos = at;
      }
      if (pos >= record.size()) {  // too few values: the statement goes on
        fetch();
        continue;
      }
      const char c = record[pos];
      if (c == ',') {
        ++pos;
        if (afterValue) {
          afterValue = false;
          continue;
        }
        return Token{};
      }
      if (c == '/') {
        slash = true;
        return Token{};
      }
      Token t = value();
      afterValue = true;
      return t;
    }
  }

  void finish() {
    if (!begun) return;
    if (!haveRecord) fetch();  // an empty statement passes over one record
    haveRecord = false;
    slash = false;
    afterValue = false;
    repeatLeft = 0;
    begun = false;
  }

  template <class T>
  std::optional<T> real(const char* kind) {
    Token t = next();
    if (t.null) return std::nullopt;
    T value{};
    if (!t.quoted) {
      switch (detail::parseInputReal(t.text, 0, false, value)) {
        case detail::NumberResult::Ok: return value;
        case detail::NumberResult::OutOfRange: bad("'" + std::string(t.text) + "' is out of range for a " + kind);
        case detail::NumberResult::NonFinite: bad("'" + std::string(t.text) + "' is not a finite number");
        case detail::NumberResult::Malformed: break;
      }
    }
    bad("'" + std::string(t.text) + "' is not a number");
  }
};

ListReader::ListReader(Units& units, int unit) : state_(std::make_unique<State>()) {
  if (!units.isConnected(unit)) throw Error(Error::Kind::NotConnected, "unit " + std::to_string(unit) + " is not connected");
  state_->units = &units;
  state_->unit = unit;
}

ListReader::ListReader(std::string_view text, std::string name) : state_(std::make_unique<State>()) {
  state_->lines = splitRecords(text);
  state_->name = std::move(name);
}

ListReader::~ListReader() {
  try {
    state_->finish();
  } catch (const Error&) {
    // The end of the file at the end of a statement is met again, and
    // reported, by the next read.
  }
}

std::optional<std::int32_t> ListReader::optInt() {
  Token t = state_->next();
  if (t.null) return std::nullopt;
  std::int32_t value = 0;
  if (!t.quoted) {
    switch (detail::parseInt(t.text, false, value)) {
      case detail::NumberResult::Ok: return value;
      case detail::NumberResult::OutOfRange: state_->bad("'" + std::string(t.text) + "' is out of range for an integer");
      case detail::NumberResult::NonFinite:
      case detail::NumberResult::Malformed: break;
    }
  }
  state_->bad("'" + std::string(t.text) + "' is not an integer");
}

std::optional<float> ListReader::optReal() { return state_->real<float>("real"); }
std::optional<double> ListReader::optDouble() { return state_->real<double>("double precision real"); }

std::optional<std::string> ListReader::optText() {
  Token t = state_->next();
  if (t.null) return std::nullopt;
  return std::string(t.text);
}

std::int32_t ListReader::readInt(std::int32_t fallback) { return optInt().value_or(fallback); }
float ListReader::readReal(float fallback) { return optReal().value_or(fallback); }
double ListReader::readDouble(double fallback) { return optDouble().value_or(fallback); }
std::string ListReader::readText(std::string fallback) {
  auto t = optText();
  return t ? std::move(*t) : std::move(fallback);
}

std::int32_t ListReader::readInt() { return readInt(0); }
float ListReader::readReal() { return readReal(0.0f); }
double ListReader::readDouble() { return readDouble(0.0); }
std::string ListReader::readText() { return readText(std::string()); }

void ListReader::skip(int items) {
  for (int k = 0; k < items; ++k) state_->next();
}

void ListReader::end() { state_->finish(); }

bool ListReader::slashSeen() const { return state_->slash; }

}  // namespace fortio
