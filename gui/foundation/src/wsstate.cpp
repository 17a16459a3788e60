// Reader, writer and line composers of the window-and-shading state file.
#include "foundation/wsstate.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <stdexcept>
#include <system_error>

namespace WSState {

namespace {


// A line cut at its commas. field(k) is the k-th field (1 the kind); the
// last field of a layout is read with rest(k), everything after the
// (k-1)-th comma, as the front end has always read it.
class Fields {
 public:
  // Notes where each field starts. A line with n commas has n + 1 fields, so even an empty line
  // has one. Only a view of the line is kept, and the text behind it must outlive this object.
  explicit Fields(std::string_view line) : line_(line) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = line.find(',', start);
      starts_.push_back(start);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  int count() const { return static_cast<int>(starts_.size()); }
  std::string field(int k) const {
    if (k < 1 || k > count()) return {};
    const std::size_t start = starts_[static_cast<std::size_t>(k - 1)];
    // A field ends at the comma just before the next start. In "20,2,1,150" the starts are 0, 3, 5
    // and 7, so field 2 runs from 3 up to 4 and is "2", while rest(3) gives "1,150".
    const std::size_t end = k < count() ? starts_[static_cast<std::size_t>(k)] - 1 : line_.size();
    return TORVE1::Trim(line_.substr(start, end - start));
  }
  std::string rest(int k) const {
    if (k < 1 || k > count()) return {};
    return TORVE1::Trim(line_.substr(starts_[static_cast<std::size_t>(k - 1)]));
  }

 private:
  std::string_view line_;
  std::vector<std::size_t> starts_;
};

// Collects the problems of one line while its fields are read.
class LineReader {
 public:
  // A short line is reported once here, and the getters then stay silent about its missing fields.
  // Surplus fields are not reported here; text hands them over as part of the last field.
  LineReader(std::string_view line, int lineNo, std::vector<Problem>& problems, int layoutFields)
      : fields_(line), lineNo_(lineNo), problems_(problems), layout_(layoutFields) {
    if (fields_.count() < layout_)
      problems_.push_back({lineNo_, "record kind " + fields_.field(1) + " has " + std::to_string(fields_.count()) +
                                        " fields, " + std::to_string(layout_) +
                                        " expected; the missing ones read as 0"});
  }
  std::string text(int k) const { return k == layout_ ? fields_.rest(k) : fields_.field(k); }
  // Whole-number fields (32 bits here); a fraction is rounded (halves to
  // even) as the front end has always read them.
  int whole(int k) const {
    // The range is checked before rounding, so the result fits 32 bits. 2.5 reads as 2 and 3.5 as
    // 4.
    const auto v = number(k, kWholeLow, kWholeHigh);
    return v ? vb::CInt(*v) : 0;
  }
  // Decimal fields are read as singles by the engines.
  float single(int k) const { return static_cast<float>(number(k, -kSingleMax, kSingleMax).value_or(0.0)); }
  // Stays a double but accepts only the range of a single.
  double real(int k) const { return number(k, -kSingleMax, kSingleMax).value_or(0.0); }
  // A text field; a missing one reads as "0", its value.
  std::string word(int k) const { return k <= fields_.count() ? text(k) : std::string("0"); }

 private:
  static constexpr double kWholeLow = -2147483648.0;
  static constexpr double kWholeHigh = 2147483647.0;
  // The largest finite float; the limit keeps the cast in single from overflowing.
  static constexpr double kSingleMax = 3.4028234663852886e38;
  // A field that is there must be one plain finite number within the range;
  // any other text is listed with the line and reads as 0. A missing field
  // reads as 0 (listed once for the line).
  std::optional<double> number(int k, double low, double high) const {
    if (k > fields_.count()) return std::nullopt;
    std::string problem;
    const auto v = TORVE1::FieldNumber(text(k), low, high, "field " + std::to_string(k), problem);
    if (!v) problems_.push_back({lineNo_, problem});
    return v;
  }

  Fields fields_;
  int lineNo_;
  // Being a reference, it lets the const getters append problems to the caller's list.
  std::vector<Problem>& problems_;
  int layout_;
};

// Print and Plain are two ways to spell a number. The line composers choose between them field by
// field, so exchanging them can change the text of the file.
std::string Print(int value) { return vb::PrintForm(value); }
std::string Plain(int value) { return vb::NumberText(value); }
std::string Plain(float value) { return vb::NumberText(value); }
std::string Plain(double value) { return vb::NumberText(value); }

// Kind and position of the last device line read, for the kind-53 line.
struct LastDevice {
  int kind = 0;
  int position = 0;
};

// Lines must come in file order, because a kind-53 line takes its device from the last kind-2 line
// before it. A later line of the same kind, and for kinds 2 and 20 of the same position or mode,
// overwrites the earlier one.
void ReadOwnedLine(Contents& c, int kind, const std::string& line, int lineNo, LastDevice& last) {
  switch (kind) {
    case 1: {
      LineReader r(line, lineNo, c.problems, 3);
      c.hasWindowLine = true;
      c.windowType = r.whole(2);
      c.paneCount = r.whole(3);
      return;
    }
    case 2: {
      LineReader r(line, lineNo, c.problems, 14);
      // The position is read first because it selects the slot. A line with a bad position changes
      // neither a record nor last.
      const int position = r.whole(3);
      if (position < 1 || position > 3) {
        c.problems.push_back({lineNo, "device line with position " + std::to_string(position) +
                                          ", not 1, 2 or 3; the line is left out"});
        return;
      }
      DeviceRecord d;
      d.kind = r.whole(2);
      d.position = position;
      d.productId = r.whole(4);
      d.gapNumber = r.whole(5);
      d.field6 = r.whole(6);
      d.pvFlag = r.whole(7);
      d.pvEfficiency = r.single(8);
      d.pvTempDependence = r.single(9);
      d.shutterAirGap = r.whole(10);
      d.shutterThickness = r.whole(11);
      d.shutterConductivity = r.single(12);
      d.shutterVentilated = r.whole(13);
      d.shutterVentGap = r.whole(14);
      c.device(position) = d;
      last = {d.kind, d.position};
      // A line text set for this position no longer fits the new record, and OwnLines would prefer
      // it to the record.
      c.deviceLineText[static_cast<std::size_t>(position - 1)].clear();
      return;
    }
    case 3: {
      LineReader r(line, lineNo, c.problems, 4);
      WindowSize size;
      size.roomWidth = r.single(2);
      // Both fields stay text, so WindowSizeLine can write them back without any change from
      // number conversion.
      size.a = r.word(3);
      size.b = r.word(4);
      c.windowSize = size;
      return;
    }
    case 20: {
      LineReader r(line, lineNo, c.problems, 4);
      const int mode = r.whole(2);
      if (mode != 1 && mode != 2) {
        c.problems.push_back({lineNo, "control line with mode " + std::to_string(mode) +
                                          ", not 1 or 2; the line is left out"});
        return;
      }
      // Modes 1 and 2 lie at indexes 0 and 1 here, whereas ControlState uses the mode itself as
      // the index.
      auto& control = c.control[static_cast<std::size_t>(mode - 1)];
      control.state = r.whole(3);
      control.threshold = r.whole(4);
      return;
    }
    case 21: {
      LineReader r(line, lineNo, c.problems, 14);
      std::array<double, 13> values{};
      // Fields 2 to 14 go to indexes 0 to 12; field 1 is the kind.
      for (int k = 0; k < 13; ++k) values[static_cast<std::size_t>(k)] = r.real(k + 2);
      c.ventilation = values;
      return;
    }
    case 53: {
      LineReader r(line, lineNo, c.problems, 3);
      InteriorGap gap;
      gap.closedFlag = r.whole(2);
      gap.width = r.word(3);
      // Both stay 0 when no accepted device line came before this one.
      gap.afterDeviceKind = last.kind;
      gap.afterDevicePosition = last.position;
      c.interiorGap = gap;
      return;
    }
    case 54: {
      LineReader r(line, lineNo, c.problems, 13);
      VentilatedWindowSettings v;
      v.gapNumber = r.whole(2);
      v.on = r.whole(3);
      v.upperOpening = r.whole(4);
      v.lowerOpening = r.whole(5);
      v.pressureLoss = r.whole(6);
      v.airFromTop = r.whole(7);
      v.tControl = r.whole(8);
      v.mechanical = r.whole(9);
      v.flowRate = r.single(10);
      v.heightDiffers = r.whole(11);
      v.facadeHeight = r.single(12);
      v.roomLevel = r.whole(13);
      c.ventilatedWindow = v;
      return;
    }
    default:
      // An owned kind without a layout of its own (carried by nobody): the
      // owner composes it; the reader has nothing to keep.
      return;
  }
}

// Gives nothing only when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file, std::string* error) {
  const auto bytes = platform::readFile(file, error);
  if (!bytes) return std::nullopt;
  return platform::splitLines(*bytes);
}

}  // namespace

KindSet::KindSet(std::initializer_list<int> kinds) {
  for (int k : kinds) add(k);
}

KindSet KindSet::Range(int first, int last) { return KindSet().addRange(first, last); }

KindSet& KindSet::add(int kind) {
  // A kind outside 0 to kMaxKind is ignored without a message.
  if (kind >= 0 && kind <= kMaxKind) bits_.set(static_cast<std::size_t>(kind));
  return *this;
}

// Both ends belong to the range; when first is greater than last nothing is added.
KindSet& KindSet::addRange(int first, int last) {
  for (int k = first; k <= last; ++k) add(k);
  return *this;
}

std::string Contents::describe() const {
  std::string text;
  const std::string name = file.filename().string();
  for (const auto& p : problems) {
    if (!text.empty()) text += '\n';
    text += name + " line " + std::to_string(p.line) + ": " + p.message;
  }
  return text;
}

// Meant for contents with problems: without any, the text is only the closing sentence after a
// line break.
std::string LeftOutMessage(const Contents& contents) {
  std::string text = contents.describe();
  for (char& c : text)
    if (c == '\n') c = '\r';
  return text + "\rThese lines are left out when the file is written.";
}

std::filesystem::path FilePath(const std::filesystem::path& caseFolder) {
  return platform::resolveForWrite(caseFolder / kFileName);
}

// Returns 0 for a line without a comma and for a number that cannot be converted. Record kinds
// start at 1, so 0 means that the line is no record.
int KindOf(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return 0;
  try {
    return vb::CInt(vb::Val(line.substr(0, comma)));
  } catch (const std::exception&) {
    return 0;
  }
}

Contents Read(const std::filesystem::path& caseFolder, const KindSet& owned) {
  Contents c;
  c.file = FilePath(caseFolder);
  // A missing file is not a problem: found stays false and the problem list empty. An unreadable
  // file also leaves found false but adds a problem, which tells the two apart.
  if (!TORVE1::FileExists(c.file)) return c;
  std::string error;
  const auto lines = ReadLines(c.file, &error);
  if (!lines) {
    c.problems.push_back({0, error});
    return c;
  }
  c.found = true;
  LastDevice last;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const int lineNo = static_cast<int>(i + 1);
    const std::string line = TORVE1::Trim((*lines)[i]);
    // Blank lines are dropped without a problem and do not come back when the contents are
    // written.
    if (line.empty()) continue;
    const int kind = KindOf(line);
    if (kind < 1 || kind > kMaxKind) {
      c.problems.push_back({lineNo, "\"" + line + "\" is not a record of kind 1 to 100; it is not kept"});
      continue;
    }
    if (owned.has(kind))
      ReadOwnedLine(c, kind, line, lineNo, last);
    else
      c.carried.push_back(line);
  }
  return c;
}

// The lines come in a fixed order of kinds, whatever their order was in the file. The window line
// is written whenever kind 1 is owned, even if none was read, while the other kinds need something
// to write.
std::vector<std::string> OwnLines(const Contents& c, const KindSet& owned) {
  std::vector<std::string> lines;
  if (owned.has(1)) lines.push_back(WindowLine(c.windowType, c.paneCount));
  if (owned.has(2)) {
    for (int p = 1; p <= 3; ++p) {
      const auto& d = c.device(p);
      // A product number of 0 or less marks an empty position.
      if (d.productId <= 0) continue;
      const auto& own = c.deviceLineText[static_cast<std::size_t>(p - 1)];
      // A text set by the owner wins over the line composed from the record.
      lines.push_back(own.empty() ? CarriedDeviceLine(d) : own);
    }
  }
  if (owned.has(3) && c.windowSize) lines.push_back(WindowSizeLine(*c.windowSize));
  if (owned.has(20)) {
    for (int mode = 1; mode <= 2; ++mode) {
      const auto& control = c.control[static_cast<std::size_t>(mode - 1)];
      // A negative state means that this mode has no line; 0 is a state like any other and is
      // written.
      if (control.state >= 0) lines.push_back(SolarControlLine(mode, control));
    }
  }
  // A negative first value suppresses the line even though the values are present.
  if (owned.has(21) && c.ventilation && (*c.ventilation)[0] >= 0) lines.push_back(VentilationLine(*c.ventilation));
  if (owned.has(53) && c.interiorGap) lines.push_back(InteriorGapLine(*c.interiorGap));
  if (owned.has(54) && c.ventilatedWindow) lines.push_back(VentilatedWindowLine(*c.ventilatedWindow));
  return lines;
}

// Returns 0 on success and -1 on failure. The file is never created here: a missing one is an
// error, so it must exist before the first write.
int WriteLines(const std::filesystem::path& caseFolder, const std::vector<std::string>& ownLines,
               const std::vector<std::string>& carried, std::string* error) {
  const auto file = FilePath(caseFolder);
  if (!TORVE1::FileExists(file)) {
    if (error) *error = file.string() + ": file not found; nothing written";
    return -1;
  }
  // Own lines go first and carried ones after them, so a carried line may change its place in the
  // file.
  std::vector<std::string> lines = ownLines;
  lines.insert(lines.end(), carried.begin(), carried.end());
  return TORVE1::WriteFileUnlessSame(file, platform::joinLinesCrlf(lines), error) ? 0 : -1;
}

// Pass the same owned set as to Read. A kind owned only here could be written twice, once composed
// and once carried; a kind owned only when reading would vanish from the file.
int Write(const std::filesystem::path& caseFolder, const Contents& contents, const KindSet& owned,
          std::string* error) {
  return WriteLines(caseFolder, OwnLines(contents, owned), contents.carried, error);
}

std::string WindowLine(int windowType, int paneCount) {
  return "1," + Print(windowType) + "," + Print(paneCount);
}

// The 14 fields must stand in the order in which ReadOwnedLine reads kind 2.
std::string CarriedDeviceLine(const DeviceRecord& d) {
  return "2," + Print(d.kind) + "," + Print(d.position) + "," + Print(d.productId) + "," + Print(d.gapNumber) + "," +
         Print(d.field6) + "," + Print(d.pvFlag) + "," + Plain(d.pvEfficiency) + "," + Plain(d.pvTempDependence) +
         "," + Plain(d.shutterAirGap) + "," + Plain(d.shutterThickness) + "," + Plain(d.shutterConductivity) + "," +
         Plain(d.shutterVentilated) + "," + Plain(d.shutterVentGap);
}

// Differs from CarriedDeviceLine in two ways: position 1 gets the gap number 0 whatever the record
// holds, and field6 and pvFlag use the plain number form.
std::string DeviceFormLine(const DeviceRecord& d) {
  return "2," + Print(d.kind) + "," + Print(d.position) + "," + Print(d.productId) + "," +
         (d.position == 1 ? std::string("0") : Print(d.gapNumber)) + "," + Plain(d.field6) + "," + Plain(d.pvFlag) +
         "," + Plain(d.pvEfficiency) + "," + Plain(d.pvTempDependence) + "," + Plain(d.shutterAirGap) + "," +
         Plain(d.shutterThickness) + "," + Plain(d.shutterConductivity) + "," + Plain(d.shutterVentilated) + "," +
         Plain(d.shutterVentGap);
}

std::string WindowSizeLine(const WindowSize& size) {
  // The room width is whole centimetres; a fraction read is rounded.
  int width = 0;
  // A width that cannot be converted is written as 0, so one bad value does not stop the whole
  // write.
  try {
    width = vb::CInt(size.roomWidth);
  } catch (const std::exception&) {
    width = 0;
  }
  return "3," + Print(width) + "," + size.a + "," + size.b;
}

std::string SolarControlLine(int mode, const SolarControl& control) {
  return "20," + Print(mode) + "," + Print(control.state) + "," + Print(control.threshold);
}

// Thirteen values after the kind make the 14 fields that the reader expects.
std::string VentilationLine(const std::array<double, 13>& values) {
  std::string line = "21";
  for (double v : values) line += "," + Plain(v);
  return line;
}

std::string InteriorGapLine(const InteriorGap& gap) { return "53," + Print(gap.closedFlag) + "," + gap.width; }

// Writes 13 fields in the order of the kind-54 reader; the flow rate and the facade height are
// decimals, the others whole numbers.
std::string VentilatedWindowLine(const VentilatedWindowSettings& v) {
  return "54," + Print(v.gapNumber) + "," + Print(v.on) + "," + Print(v.upperOpening) + "," + Print(v.lowerOpening) +
         "," + Print(v.pressureLoss) + "," + Print(v.airFromTop) + "," + Print(v.tControl) + "," +
         Print(v.mechanical) + "," + Plain(v.flowRate) + "," + Print(v.heightDiffers) + "," +
         Plain(v.facadeHeight) + "," + Print(v.roomLevel);
}

// Reads only the kind-20 lines as values and keeps the other records as text. The result goes back
// through WriteControlState, not through Write.
ControlState ReadControlState(const std::filesystem::path& caseFolder) {
  ControlState s;
  // Until a line says otherwise mode 1 is on. A state of -1 means that no line is written for that
  // mode.
  s.records[1].state = 0;
  s.records[2].state = -1;
  const auto file = platform::readTextLines(FilePath(caseFolder));
  if (!file.present) return s;
  s.found = true;
  for (const std::string& raw : file.lines) {
    const std::string line = TORVE1::Trim(raw);
    const int kind = KindOf(line);
    if (kind == 20) {
      const Fields fields(line);
      const double mode = TORVE1::SafeVal(fields.field(2)).value_or(0.0);
      if (mode == 1) {
        s.records[1].state = 0;
      } else if (mode == 2) {
        // Finding the line is enough to set state 1; its own state field is not read. "20,2,1,150"
        // gives mode 2 the value 150 and switches mode 1 off.
        s.records[2].state = 1;
        s.records[2].value = static_cast<float>(TORVE1::SafeVal(fields.rest(4)).value_or(0.0));
        s.records[1].state = -1;
      }
    } else if (kind >= 1 && kind <= kMaxKind) {
      // Lines without a valid kind, blank ones included, are not kept and so are missing from the
      // next write.
      s.kept.push_back(line);
    }
  }
  return s;
}

// Gives 0 when mode 2 is off or its value is not positive, so 0 means that there is no threshold.
float SolarThreshold(const ControlState& state) {
  const ControlRecord& r = state.records[2];
  return r.state > -1 && r.value > 0 ? r.value : 0.0f;
}

// Control lines come first, then the kept ones. After reading "20,2,1,150" only the line of mode 2
// is composed, since mode 1 then has state -1.
std::vector<std::string> ControlStateLines(const ControlState& state) {
  std::vector<std::string> lines;
  for (int mode = 1; mode <= 2; ++mode) {
    const ControlRecord& r = state.records[static_cast<std::size_t>(mode)];
    if (r.state > -1)
      lines.push_back("20," + Print(mode) + "," + vb::PrintForm(r.state) + "," + vb::PrintForm(r.value));
  }
  lines.insert(lines.end(), state.kept.begin(), state.kept.end());
  return lines;
}

int WriteControlState(const std::filesystem::path& caseFolder, const ControlState& state, std::string* error) {
  // The kept lines are already part of the composed list, so nothing is passed as carried; passing
  // them again would double them.
  return WriteLines(caseFolder, ControlStateLines(state), {}, error);
}

// Copies the bytes without parsing, so lines that Read would drop survive in the backup. Fails
// when there is no state file to copy.
bool Backup(const std::filesystem::path& caseFolder, std::string* error) {
  const auto file = FilePath(caseFolder);
  const auto bytes = platform::readFile(file, error);
  if (!bytes) return false;
  return platform::writeFileAtomic(caseFolder / kBackupName, *bytes, error);
}

bool RestoreBackup(const std::filesystem::path& caseFolder, std::string* error) {
  const auto backup = platform::resolve(caseFolder / kBackupName);
  if (!backup) {
    if (error) *error = (caseFolder / kBackupName).string() + ": no backup";
    return false;
  }
  const auto bytes = platform::readFile(*backup, error);
  // The backup is removed only after the state file has been written, so a failed write leaves it
  // for another try.
  if (!bytes || !TORVE1::WriteFileUnlessSame(FilePath(caseFolder), *bytes, error)) return false;
  std::error_code ec;
  std::filesystem::remove(*backup, ec);
  // A false result here concerns only the leftover backup; the state file has already been
  // restored.
  if (ec) {
    if (error) *error = backup->string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace WSState

namespace Shade {

// Looks for a line of the given kind with 7 in field 2 and 1 in fields 3 and 13. In the kind-2
// layout these are the device kind, the position and the ventilated flag. A missing or unreadable
// file counts as no such line.
bool IsWSStateRecordActive(int recordKind) {
  const auto file = WSState::FilePath(TORVE1::CasePath);
  if (!TORVE1::FileExists(file)) return false;
  const auto lines = WSState::ReadLines(file, nullptr);
  if (!lines) return false;
  for (const auto& line : *lines) {
    if (WSState::KindOf(line) != recordKind) continue;
    const WSState::Fields fields(line);
    auto whole = [&](int k) { return vb::Val(k == 14 ? fields.rest(k) : fields.field(k)); };
    try {
      if (whole(2) == 7 && whole(3) == 1 && whole(13) == 1) return true;
    } catch (const std::exception&) {
      // A number beyond the double range is not a shutter line.
    }
  }
  return false;
}

}  // namespace Shade

namespace SysInit {

// Only kind 1 is read as values. Problems found on the way are not passed on, and a missing file
// gives the initial values of Contents.
WindowState GetWSSTATE() {
  const auto c = WSState::Read(TORVE1::CasePath, WSState::KindSet{1});
  return {c.windowType, c.paneCount};
}

// Replaces the whole content of an existing state file with these three lines. Nothing is carried
// over, so device, control and ventilation lines are gone afterwards.
int SaveWSSTATE(const WindowState& window, std::string* error) {
  const std::vector<std::string> lines = {
      WSState::WindowLine(window.windowType, window.paneCount),
      WSState::WindowSizeLine(WSState::WindowSize{250, "1", "1"}),
      WSState::VentilatedWindowLine(Shade::VentilatedWindow),
  };
  return WSState::WriteLines(TORVE1::CasePath, lines, {}, error);
}

}  // namespace SysInit
