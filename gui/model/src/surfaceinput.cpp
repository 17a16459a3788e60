/*
 * Reads a case's building elements and the project's libraries, works out what the element form
 * would show, tests it, and lets an Editor change and save the elements without the form's
 * controls. Read and ReadLibraryEntries feed View, and its ElementView goes to Check, which the
 * form also calls with a view filled from its controls. The Editor keeps the table, the current
 * element (counted from 1, 0 for none) and the texts typed since that element was shown. Moving to
 * another element checks the shown one first. Once a check has failed, refused_ stops further
 * selecting, changing and saving.
 */
#include "model/surfaceinput.h"
#include "model/surface.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/fieldlimits.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <cmath>

namespace fs = std::filesystem;

namespace SurfaceInput {

namespace {

using TORVE1::Trim;
namespace Attr = TORVE1::SurfaceAttr;
namespace Limits = TORVE1::FieldLimits;

// ---- Libraries ----------------------------------------------------------------

// The lines of a project library file, found whatever its letter case;
// empty when it is missing or unreadable.
std::vector<std::string> libraryLines(const fs::path& projectFolder, const char* fileName) {
  const auto path = platform::resolve(projectFolder / fileName);
  if (!path) return {};
  const auto bytes = platform::readFile(*path);
  if (!bytes) return {};
  return platform::splitLines(*bytes);
}

// entryNumber takes the number back out of this text at the bar, so the two must change together.
std::string libraryEntry(const std::string& number, const std::string& name) {
  return TORVE1::PadField(Trim(number), 3, "V") + "| " + name;
}

// A text without a bar counts as a number as a whole. The result is trimmed, so it can be compared
// with a trimmed attribute.
std::string entryNumber(const std::string& entry) {
  const std::size_t bar = entry.find('|');
  return Trim(bar == std::string::npos ? entry : entry.substr(0, bar));
}

// ---- The check ------------------------------------------------------------------

// Collects the messages of failed tests and the control of the first one.
class Findings {
 public:
  // The carriage return ends each message, so several failures stand as separate lines in one
  // message box.
  void fail(const QString& message, Field focus) {
    text_ += message + QLatin1Char('\r');
    note(focus);
  }
  // Makes `focus` the target when no earlier test has named one.
  void note(Field focus) {
    // The first target stays: later failures add their text but do not move the focus, so the
    // order of the tests decides where the user lands.
    if (first_ == Field::None) first_ = focus;
  }
  CheckResult result() const { return {text_, first_}; }

 private:
  QString text_;
  Field first_ = Field::None;
};

// A box's text as it is stored: with the comma setting a typed comma counts
// as the point the files hold.
std::string boxText(const std::string& text) {
  const std::string trimmed = Trim(text);
  return TORVE1::DecimalFlag == 1 ? Shade::ToPointDecimal(trimmed) : trimmed;
}

// The value of a text: its longest leading number read with a point, in
// single precision; 0 when there is none or it is beyond every range.
float valueOf(const std::string& text) {
  // "12abc" gives 12 and "abc" gives 0. A caller that must tell an unreadable text from a real 0
  // has to test the text as well, as inRange does. The 1e30 limit keeps the cast within what a
  // float can hold.
  const double v = TORVE1::SafeVal(text).value_or(0.0);
  return std::isfinite(v) && std::fabs(v) < 1e30 ? static_cast<float>(v) : 0.0f;
}

// The forms' number test (digits, points, signs and the capital E), and the
// text one number as a whole: "1-2" would read as 1.
bool inRange(const std::string& text, float low, float high) {
  // These tests come before the value is used, because valueOf turns an unreadable text into 0,
  // which a range that includes 0 would accept.
  if (!TORVE1::IsNumericText(text) || !TORVE1::IsPlainNumber(text) || !TORVE1::SafeVal(text)) return false;
  // Value and bounds are both singles, so a typed 0.01 equals a lower bound of 0.01f and passes.
  const float v = valueOf(text);
  return v >= low && v <= high;
}

// A bound as a single turns into text: whole numbers without decimals, a
// leading zero before a fraction, the user's decimal separator.
QString boundText(float value) {
  std::string text = vb::NumberText(value);
  // The number text can start with a bare point: ".01" becomes "0.01", and "-.5" becomes "-0.5"
  // with the zero placed after the sign.
  if (text.rfind(".", 0) == 0) text.insert(0, "0");
  if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return platform::fromCp1252(Shade::ToLocalDecimal(text));
}

// The head brings the opening parenthesis and this adds the closing one. Heads are read as UTF-8
// because some hold Swedish letters.
QString rangeMessage(const char* head, float low, float high) {
  return QString::fromUtf8(head) + boundText(low) + QStringLiteral(" - ") + boundText(high) + QStringLiteral(")");
}

constexpr float kMinHoleSide = 0.01f;  // m, the least hole side and frame around a hole

// Row 0 is for the main area and row 1 for the hole; the columns are front and back absorptance,
// then front and back emittance. View puts them in boxes whose attribute is empty and does not
// store them.
const char* const kFaceDefaults[2][4] = {{"70", "70", "90", "90"}, {"20", "20", "90", "90"}};

}  // namespace

// ---- Libraries ----------------------------------------------------------------------

LibraryEntries ReadLibraryEntries(const fs::path& projectFolder) {
  LibraryEntries entries;
  for (const auto& line : libraryLines(projectFolder, "WALLS.LIB")) {
    // The empty test must stand first, since front() may not be called on an empty line.
    if (Trim(line).empty() || line.front() == '\t') continue;  // layer lines begin with a TAB
    const std::size_t tab = line.find('\t');
    const std::string number = tab == std::string::npos ? line : line.substr(0, tab);
    // Everything after the first TAB is the name here; a line without a TAB is a number with an
    // empty name.
    const std::string name = tab == std::string::npos ? std::string() : Trim(line.substr(tab + 1));
    entries.walls.push_back(libraryEntry(number, name));
  }
  for (const auto& line : libraryLines(projectFolder, "WNDTP.LIB")) {
    if (Trim(line).empty()) continue;
    const std::size_t tab = line.find('\t');
    const std::string number = tab == std::string::npos ? line : line.substr(0, tab);
    std::string name;
    if (tab != std::string::npos) {
      const std::size_t next = line.find('\t', tab + 1);
      // Only the second field is the name. In "3\tGlass\t2" the TABs stand at 1 and 7, so 7 - 1 -
      // 1 = 5 characters are taken.
      name = Trim(line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    }
    entries.windows.push_back(libraryEntry(number, name));
  }
  int position = 0;
  for (const auto& line : libraryLines(projectFolder, "MOVEINS.LIB")) {
    ++position;  // a curtain is named by the position of its line
    if (Trim(line).empty()) continue;
    entries.curtains.push_back(libraryEntry(std::to_string(position), Trim(line.substr(0, line.find('\t')))));
  }
  return entries;
}

// The screen comes from no library file. It has the number 0, so a stored main construction of "0"
// means the screen.
std::string ScreenEntry() { return libraryEntry("0", "Shading screen"); }

// Gives the combo row of a stored number: 0 is the blank row for an empty value, -1 means the
// number is in no entry. With walls 1 and 4, the value "4" is row 3 when the screen is listed and
// row 2 when it is not. Numbers are compared as text, so "04" does not match "4".
int EntryRow(const std::vector<std::string>& entries, bool withScreen, const std::string& value) {
  const std::string wanted = Trim(value);
  if (wanted.empty()) return 0;
  int row = 1;
  if (withScreen) {
    // Tested ahead of the library, so "0" means the screen even if a wall has that number too.
    if (entryNumber(ScreenEntry()) == wanted) return 1;
    row = 2;
  }
  for (const std::string& entry : entries) {
    if (entryNumber(entry) == wanted) return row;
    ++row;
  }
  return -1;
}

QString LookupMessage(const QString& combo, const std::string& wanted, const QString& entry) {
  // The library is picked by the ending of the combo's name, which makes the names listed in
  // LookupMessages part of the logic; a name with neither ending is taken for a curtain combo.
  const char* library = combo.endsWith(QStringLiteral("Wall"))   ? "Walls.Lib"
                        : combo.endsWith(QStringLiteral("Wind")) ? "Wndtp.LIB"
                                                                 : "MOVEINS.LIB";
  const QString value = platform::fromCp1252(wanted);
  // Passing both texts to one arg call fills them in a single pass, so a "%1" or "%2" inside a
  // stored value is not replaced in turn.
  return QStringLiteral("Error in GetListIndex \r%1: %2").arg(combo, value) + QStringLiteral("\r") +
         Shade::LookupText(1176, "SURFACE.INP, element %1: %2 is not in %3")
             .arg(entry, value, QString::fromLatin1(library));
}

// ---- The check ------------------------------------------------------------------------

CheckResult Check(const ElementView& v) {
  // No failure ends the check early: each test that applies adds its message, and the order of the
  // tests settles which control gets the focus.
  Findings found;
  // Returns whether the text passed as well as recording a failure, so that the tests combining
  // several values can be left out when one of them is bad.
  auto range = [&found](const std::string& text, Limits::Range r, const char* head, Field focus) {
    const auto low = static_cast<float>(r.low), high = static_cast<float>(r.high);
    const bool ok = inRange(text, low, high);
    if (!ok) found.fail(rangeMessage(head, low, high), focus);
    return ok;
  };
  // For boxes the user types in: the text is brought to its stored form first, so a comma is
  // accepted when the comma setting is on.
  auto box = [&](const std::string& text, Field field, Limits::Range r, const char* head) {
    return range(boxText(text), r, head, field);
  };
  // Sides of the hole start at the least hole side instead of the general lower bound; the upper
  // bound is the common one.
  auto holeBox = [&](const std::string& text, Field field, const char* head) {
    return box(text, field, {kMinHoleSide, Limits::kDimension.high}, head);
  };

  // Geometry, while an element is current.
  bool volumesPassed = false;
  // Both flags stay false while no element is current, which also keeps the later tests on volumes
  // and corners from running.
  bool placePassed = false;
  if (v.geometry) {
    placePassed = box(v.zenith, Field::Zenith, Limits::kZenith, "Zenith måste vara ett värde (");
    // The call stands to the left of && on purpose: the other way round, a bad zenith would skip
    // this test and its message would be missing from the box.
    placePassed = box(v.azimuth, Field::Azimuth, Limits::kAzimuth, "Azimuth måste vara ett värde (") && placePassed;
    placePassed = box(v.x, Field::X, Limits::kCorner, "X måste vara ett värde(") && placePassed;
    placePassed = box(v.y, Field::Y, Limits::kCorner, "Y måste vara ett värde (") && placePassed;
    placePassed = box(v.z, Field::Z, Limits::kCorner, "Z måste vara ett värde (") && placePassed;
    // The volume codes come from labels, not typed boxes, so they are only trimmed and no comma is
    // converted. Both results are taken before they are combined, so both can report.
    const bool frontOk = range(Trim(v.frontCode), Limits::kFrontVolume, "Fram måste vara ett värde (", Field::Front);
    const bool backOk = range(Trim(v.backCode), Limits::kBackVolume, "Bak måste vara ett värde (", Field::Back);
    volumesPassed = frontOk && backOk;
  }

  // The shading screen (row 1 of the main construction) hangs outdoors, and
  // never as the rectangle with a hole.
  const bool screen = v.mainWallRow == 1;
  const float frontCode = valueOf(Trim(v.frontCode));
  const float backCode = valueOf(Trim(v.backCode));
  // Shapes count from 0 here and from 1 in the message, so index 2 is type 3. This test does not
  // need valid volume codes, unlike the ones below.
  if (screen && v.shape == 2) {
    found.fail(QString::fromUtf8("Skugg skärm kan inte vara av typ 3 "), Field::MainWall);
  } else if (volumesPassed && screen) {
    // Code 0 is outdoors. Codes 3 and 3 give the first message, 0 and 3 the second, and 0 and 0
    // neither.
    if (frontCode == backCode && !(frontCode == 0 && backCode == 0))
      found.fail(QString::fromUtf8("Fram och bak för skugg skärm kan bara vara ute "), Field::Front);
    else if ((frontCode == 0) != (backCode == 0))
      found.fail(QString::fromUtf8("Skugg skärm är inte tillåten mellan ute och inne "), Field::Front);
  } else if (volumesPassed && frontCode == backCode) {
    // Equal volumes on an element that is not a screen add no text and only name Front as the
    // target, so a result can carry a target with an empty message.
    found.note(Field::Front);
  }

  // Dimensions by shape.
  bool sizePassed = true;
  const auto dimensionHigh = static_cast<float>(Limits::kDimension.high);
  constexpr Field dimFields[6] = {Field::A, Field::B, Field::C, Field::D, Field::E, Field::F};
  // Zero itself is refused, although the message prints it as the lower end of the range. An
  // unreadable text also fails, as its value is 0.
  auto positiveStrict = [&](int i, const char* head) {
    const std::string text = boxText(v.dims[static_cast<std::size_t>(i)]);
    if (!(TORVE1::IsPlainNumber(text) && valueOf(text) > 0 && valueOf(text) <= dimensionHigh)) {
      found.fail(rangeMessage(head, 0, dimensionHigh), dimFields[i]);
      sizePassed = false;
    }
  };
  // All six are read whatever the shape, for the comparisons and the corner test below; an
  // unreadable one counts as 0.
  std::array<float, 6> dim{};
  for (std::size_t i = 0; i < 6; ++i) dim[i] = valueOf(boxText(v.dims[i]));
  const float a = dim[0], b = dim[1], c = dim[2], d = dim[3], e = dim[4], f = dim[5];
  // Only the dimensions a shape uses are tested. An unknown shape (-1) tests none and leaves
  // sizePassed true.
  switch (v.shape) {
    case 0:
      positiveStrict(0, "A must be a value (");
      positiveStrict(1, "B must be a value (");
      break;
    case 1:
      positiveStrict(0, "A must be a value (");
      positiveStrict(2, "C must be a value (");
      break;
    case 2: {
      positiveStrict(0, "A must be a value (");
      positiveStrict(1, "B must be a value (");
      sizePassed = holeBox(v.dims[2], Field::C, "C must be a value (") && sizePassed;
      sizePassed = holeBox(v.dims[3], Field::D, "D must be a value (") && sizePassed;
      // The hole (C x D at E, F) keeps a frame of at least 0.01 m.
      const float bLessFrame = b - kMinHoleSide;
      const float aLessFrame = a - kMinHoleSide;
      // With B 2 and C 1, an E of 1.5 passes all tests on that side; 2 is above 1.99 and leaves no
      // frame, and 1 fails because C must be smaller than E. A, D and F follow the same rule.
      if (!(bLessFrame >= e)) found.fail(QStringLiteral("B - E must be >= ") + boundText(kMinHoleSide), Field::E);
      if (!(c < e)) found.fail(QStringLiteral("C must be < E "), Field::C);
      if (!(aLessFrame >= f)) found.fail(QStringLiteral("A - F must be >= ") + boundText(kMinHoleSide), Field::F);
      if (!(d < f)) found.fail(QStringLiteral("D must be < F "), Field::D);
      break;
    }
    case 3:
      positiveStrict(0, "A must be a value (");
      positiveStrict(2, "C must be a value (");
      positiveStrict(4, "E must be a value (");
      break;
    case 4:
      positiveStrict(0, "A must be a value (");
      positiveStrict(1, "B must be a value (");
      positiveStrict(4, "E must be a value (");
      // F has no range test of its own in this shape; an unreadable F counts as 0 and fails here
      // against any positive E.
      if (!(e < f)) found.fail(QStringLiteral("F - E must be > ") + boundText(0), Field::E);
      break;
    default: break;
  }

  // VASP writes every corner in feet into a field of F7.2: the whole
  // element, not only its first corner, must lie within the range.
  if (placePassed && sizePassed) {
    // An empty answer means no corner is out of range. Otherwise its text goes into the message
    // with the user's decimal separator, and the focus goes to X whichever corner is meant.
    const std::string problem = Limits::CornerProblem(Limits::ElementCorners(
        v.shape, valueOf(boxText(v.zenith)), valueOf(boxText(v.azimuth)),
        {valueOf(boxText(v.x)), valueOf(boxText(v.y)), valueOf(boxText(v.z))}, {a, b, c, d, e, f}));
    // Named, as other forms place elements through this check.
    if (!problem.empty())
      found.fail(Shade::LookupText(1150, "The element %1 reaches outside the room's range: %2")
                     .arg(platform::fromCp1252(v.name), platform::fromCp1252(Shade::ToLocalDecimal(problem))),
                 Field::X);
  }

  // Opaque main area.
  if (v.mainWallSection) {
    // This covers the blank row 0 and also -1, a stored number the library does not hold. The
    // faces are tested only once a wall is chosen.
    if (v.mainWallRow <= 0) {
      found.fail(QStringLiteral("A wall (main) must be selected"), Field::MainWall);
    } else {
      box(v.mainFaces[0], Field::MainAbsF, Limits::kPercent, "Absorptance must be a value (");
      box(v.mainFaces[1], Field::MainAbsB, Limits::kPercent, "Absorptance must be a value (");
      // For a screen the second box holds the transmittance, so the two shares may not exceed 100
      // together: 70 and 20 pass, 70 and 40 fail.
      if (screen && valueOf(boxText(v.mainFaces[0])) + valueOf(boxText(v.mainFaces[1])) > 100)
        found.fail(QStringLiteral("Absorptance + transmittance > ") + boundText(100), Field::MainAbsB);
      box(v.mainFaces[2], Field::MainEmmF, Limits::kPercent, "Emittance must be a value (");
      // The back emittance has a range of its own, so it cannot share the percent range of the
      // other three.
      box(v.mainFaces[3], Field::MainEmmB, Limits::kBackEmittance, "Emittance must be a value (");
    }
  }

  // The hole of a rectangle with a hole.
  if (v.holeWallSection) {
    if (v.holeWallRow <= 0) {
      found.fail(QStringLiteral("A wall (hole) must be selected"), Field::HoleWall);
    } else {
      box(v.holeFaces[0], Field::HoleAbsF, Limits::kPercent, "Absorptance must be a value (");
      box(v.holeFaces[1], Field::HoleAbsB, Limits::kPercent, "Absorptance must be a value (");
      box(v.holeFaces[2], Field::HoleEmmF, Limits::kPercent, "Emittance must be a value (");
      box(v.holeFaces[3], Field::HoleEmmB, Limits::kBackEmittance, "Emittance must be a value (");
    }
    if (v.mainWindowSection && v.mainWindowRow <= 0)
      found.fail(QStringLiteral("A  window (main) must be selected"), Field::MainWindow);
    if (v.holeWindowSection && v.holeWindowRow <= 0)
      found.fail(QStringLiteral("A  window (hole) must be selected"), Field::HoleWindow);
  }
  return found.result();
}

QString CheckMessage(const CheckResult& result, const std::optional<QString>& asReadEntry) {
  QString text = result.text;
  // The collected text already ends in a carriage return, so this remark gets its own line. A
  // result without text stays empty.
  if (!text.isEmpty() && asReadEntry)
    text += Shade::LookupText(1177, "(element %1 as SURFACE.INP holds it)").arg(*asReadEntry);
  return text;
}

// ---- The table ---------------------------------------------------------------------------

void ApplySectionRules(TORVE1::ElementAttributes& at) {
  // Puts back the four face values stored from `first` on, in the order front and back
  // absorptance, front and back emittance.
  auto reset = [&at](int first) {
    const char* const values[4] = {"70", "70", "87", "87"};
    for (int i = 0; i < 4; ++i) at[static_cast<std::size_t>(first + i)] = values[i];
  };
  // Both flags are read before anything is cleared, as the branches below empty the very
  // attributes they look at.
  const bool wall = !Trim(at[Attr::MainConstruction]).empty();
  const bool window = !Trim(at[Attr::MainWindowType]).empty();
  // A wall wins over a window: a record with construction 4 and window 2 keeps the 4 and loses the
  // window and its curtain.
  if (wall) {
    at[Attr::MainWindowType].clear();
    at[Attr::MainCurtainType].clear();
  } else if (window) {
    at[Attr::MainConstruction].clear();
    reset(Attr::MainAbsFront);
  } else {
    // A curtain belongs to a window, so it goes when neither a wall nor a window is set.
    at[Attr::MainCurtainType].clear();
    reset(Attr::MainAbsFront);
  }
  const bool holeWall = !Trim(at[Attr::HoleConstruction]).empty();
  const bool holeWindow = !Trim(at[Attr::HoleWindowType]).empty();
  // Only the rectangle with a hole may keep hole values; for any other shape they are cleared, so
  // that an earlier hole does not stay in the table.
  if (Trim(at[Attr::ShapeIndex]) != "2") {
    at[Attr::HoleConstruction].clear();
    reset(Attr::HoleAbsFront);
    at[Attr::HoleWindowType].clear();
    at[Attr::HoleCurtainType].clear();
  } else if (holeWall) {
    at[Attr::HoleWindowType].clear();
    at[Attr::HoleCurtainType].clear();
  } else if (holeWindow) {
    at[Attr::HoleConstruction].clear();
    reset(Attr::HoleAbsFront);
  } else {
    at[Attr::HoleCurtainType].clear();
    reset(Attr::HoleAbsFront);
  }
}

Elements Read(const fs::path& caseFolder) {
  Elements read;
  // Refers to the table as read, which is destroyed when the compact one is moved in below; it
  // must not be used after that.
  TORVE1::ElementTable& table = *read.table;
  int count = 0;
  read.problems = TORVE1::ReadSurfaceInp(table, count, caseFolder).problems;
  // An empty name line holds a slot but no element; the next write would drop
  // it, so drop it now and keep list rows and elements in step.
  auto compact = std::make_unique<TORVE1::ElementTable>();
  // Slots count from 1. The names "North", "" and "Roof" give two elements, with Roof and its
  // attributes moved from slot 3 to slot 2.
  int kept = 0;
  for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i) {
    if (Trim(table.names[static_cast<std::size_t>(i)]).empty()) continue;
    ++kept;
    compact->names[static_cast<std::size_t>(kept)] = table.names[static_cast<std::size_t>(i)];
    compact->attributes[static_cast<std::size_t>(kept)] = table.attributes[static_cast<std::size_t>(i)];
  }
  read.table = std::move(compact);
  read.count = kept;
  // With no elements, slot 1 still gets a reset record, while the count stays 0.
  if (kept == 0) TORVE1::ResetSurfaceRecord(*read.table, 1);
  return read;
}

QString ReadProblemMessage(const std::vector<std::string>& problems) {
  // The empty text tells the caller that there is nothing to show.
  if (problems.empty()) return {};
  QString text = QStringLiteral("SURFACE.INP could not be read whole:");
  for (const auto& p : problems) text += QLatin1Char('\r') + platform::fromCp1252(p);
  return text;
}

ElementView View(const Elements& elements, int element, const LibraryEntries& libraries) {
  ElementView v;
  // This guards the table access below as well, since the attributes are read by element number
  // without another test.
  if (element < 1 || element > elements.count || element > TORVE1::kMaxElements) {
    // The empty form: nothing current, every section off.
    v.mainWallRow = v.mainWindowRow = v.holeWallRow = v.holeWindowRow = 0;
    return v;
  }
  const auto& at = elements.table->attributes[static_cast<std::size_t>(element)];
  // Only a wholly empty attribute takes the fallback; one made of blanks is kept and left for the
  // check to judge.
  auto orDefault = [](const std::string& value, const char* fallback) {
    return value.empty() ? std::string(fallback) : value;
  };
  v.geometry = true;
  v.name = elements.table->names[static_cast<std::size_t>(element)];
  const std::string shape = Trim(at[Attr::ShapeIndex]);
  // A shape that is no number, or is outside 0 to 4, becomes -1: "7" shows no shape, and Check
  // then tests no dimensions.
  const int shapeRow = TORVE1::IsNumericText(shape) ? TORVE1::ValInt(shape).value_or(-1) : -1;
  v.shape = shapeRow >= 0 && shapeRow < 5 ? shapeRow : -1;
  v.zenith = orDefault(at[Attr::ZenithAngle], "0");
  v.azimuth = orDefault(at[Attr::AzimuthAngle], "0");
  v.x = at[Attr::CornerX];
  v.y = at[Attr::CornerY];
  v.z = at[Attr::CornerZ];
  v.frontCode = at[Attr::FrontVolume];
  v.backCode = at[Attr::BackVolume];
  for (std::size_t i = 0; i < 6; ++i) v.dims[i] = at[Attr::DimA + i];
  // Only the main wall list has the screen, so the same wall stands one row lower there than in
  // the list for the hole.
  v.mainWallRow = EntryRow(libraries.walls, true, at[Attr::MainConstruction]);
  v.mainWindowRow = EntryRow(libraries.windows, false, at[Attr::MainWindowType]);
  v.holeWallRow = EntryRow(libraries.walls, false, at[Attr::HoleConstruction]);
  v.holeWindowRow = EntryRow(libraries.windows, false, at[Attr::HoleWindowType]);
  for (std::size_t i = 0; i < 4; ++i) {
    v.mainFaces[i] = orDefault(at[Attr::MainAbsFront + i], kFaceDefaults[0][i]);
    v.holeFaces[i] = orDefault(at[Attr::HoleAbsFront + i], kFaceDefaults[1][i]);
  }
  // A screen's empty back box starts at 20 instead of 70. This must follow the loop, which has
  // just filled in the 70.
  if (at[Attr::MainAbsBack].empty() && v.mainWallRow == 1) v.mainFaces[1] = "20";

  // The sections as the form's rules set them for a shown element.
  const bool wall = !Trim(at[Attr::MainConstruction]).empty();
  const bool window = !Trim(at[Attr::MainWindowType]).empty();
  // With a wall only the wall section is on, with just a window only the window section. With
  // neither both are on, so that either can be chosen.
  v.mainWallSection = wall || !window;
  v.mainWindowSection = !wall;
  if (Trim(at[Attr::ShapeIndex]) == "2") {
    const bool holeWall = !Trim(at[Attr::HoleConstruction]).empty();
    const bool holeWindow = !Trim(at[Attr::HoleWindowType]).empty();
    v.holeWallSection = holeWall || !holeWindow;
    v.holeWindowSection = !holeWall;
  }
  return v;
}

std::vector<QString> LookupMessages(const Elements& elements, int element, const LibraryEntries& libraries) {
  // Gives one message for each stored number that its library does not hold. An empty attribute
  // finds the blank row 0 and gives none.
  std::vector<QString> messages;
  if (element < 1 || element > elements.count || element > TORVE1::kMaxElements) return messages;
  const auto& at = elements.table->attributes[static_cast<std::size_t>(element)];
  const QString entry = platform::fromCp1252(Trim(elements.table->names[static_cast<std::size_t>(element)]));
  struct Lookup {
    const char* combo;
    const std::vector<std::string>* entries;
    bool withScreen;
    int attribute;
  };
  // The screen is allowed for M_Wall only, so a "0" stored for the hole's wall is reported unless
  // the library has that number.
  const Lookup lookups[] = {
      {"M_Wall", &libraries.walls, true, Attr::MainConstruction},
      {"M_Wind", &libraries.windows, false, Attr::MainWindowType},
      {"M_MovIns", &libraries.curtains, false, Attr::MainCurtainType},
      {"H_Wall", &libraries.walls, false, Attr::HoleConstruction},
      {"H_Wind", &libraries.windows, false, Attr::HoleWindowType},
      {"H_MovIns", &libraries.curtains, false, Attr::HoleCurtainType},
  };
  for (const Lookup& lookup : lookups) {
    // The form looks the number up through the text it shows.
    const std::string value = platform::toCp1252(platform::fromCp1252(at[static_cast<std::size_t>(lookup.attribute)]));
    if (EntryRow(*lookup.entries, lookup.withScreen, value) < 0)
      messages.push_back(LookupMessage(QString::fromLatin1(lookup.combo), Trim(value), entry));
  }
  return messages;
}

// ---- OK ----------------------------------------------------------------------------------

bool Save(const TORVE1::ElementTable& table, const fs::path& caseFolder, QString* problem, QString* markProblem) {
  std::string error;
  // A failed write returns before the modules are marked, so they are not set to run for elements
  // that were never saved.
  if (!TORVE1::WriteSurfaceInp(table, caseFolder, &error)) {
    if (problem) *problem = QStringLiteral("SURFACE.INP was not written:\r") + QString::fromUtf8(error);
    return false;
  }
  const TORVE1::StoreResult marked = TORVE1::MarkModulesToRun(caseFolder.string(), true, true, true, true, true, true);
  // The elements are already on disk at this point, so a failure to mark is passed on separately
  // and the save still counts as done.
  if (!marked.ok() && markProblem) *markProblem = QString::fromUtf8(marked.message());
  return true;
}

// ---- The editor --------------------------------------------------------------------------

Editor::Editor(const fs::path& caseFolder, const fs::path& projectFolder, std::function<void(const Notice&)> tell)
    : caseFolder_(caseFolder),
      tell_(std::move(tell)),
      elements_(Read(caseFolder)),
      libraries_(ReadLibraryEntries(projectFolder)) {
  // Must be set before show(), which reports on the current element. show() in turn runs before
  // the section rules, which may clear a number that should be reported as it was read.
  current_ = elements_.count > 0 ? 1 : 0;
  show();
  if (current_ == 1) ApplySectionRules(elements_.table->attributes[1]);
  if (const QString problem = ReadProblemMessage(elements_.problems); !problem.isEmpty())
    notice({QString::fromLatin1(kMessageTitle), problem});
}

void Editor::notice(Notice notice) {
  // Kept in the list even when nobody listens, so the notices can be collected afterwards.
  notices_.push_back(std::move(notice));
  if (tell_) tell_(notices_.back());
}

const std::string& Editor::Attribute(int element, int attribute) const {
  // The function returns a reference, so an element or attribute out of range needs an empty
  // string that outlives the call.
  static const std::string kNone;
  if (element < 1 || element > elements_.count || attribute < 1 || attribute > TORVE1::kElementAttributes)
    return kNone;
  return elements_.table->attributes[static_cast<std::size_t>(element)][static_cast<std::size_t>(attribute)];
}

std::string Editor::Entry(int element) const {
  return TORVE1::PadField(std::to_string(element), 3, "V") + "| " +
         Trim(elements_.table->names[static_cast<std::size_t>(element)]);
}

int Editor::ElementContaining(const std::string& name) const {
  std::vector<std::string> entries;
  for (int i = 1; i <= elements_.count; ++i) entries.push_back(Entry(i));
  // The list index counts from 0 and elements from 1. The entries searched hold the number and the
  // bar as well as the name.
  return Shade::FindListIndex(entries, name) + 1;
}

void Editor::show() {
  // Typed texts belong to the element shown. Left in place, view() would lay them over the next
  // element's values.
  typed_.clear();
  refusalShown_.reset();
  for (QString& message : LookupMessages(elements_, current_, libraries_))
    notice({QString::fromLatin1(kLookupTitle), std::move(message)});
}

ElementView Editor::view() const {
  // The table holds typed values trimmed and with a point, while the boxes hold them as typed, so
  // typed texts are laid over the stored ones. With the comma setting "1,5" is stored as "1.5" but
  // seen here as "1,5". Texts are applied in typing order, so the last one for a box wins.
  ElementView v = View(elements_, current_, libraries_);
  for (const auto& [attribute, text] : typed_) {
    if (attribute == Attr::ZenithAngle) v.zenith = text;
    else if (attribute == Attr::AzimuthAngle) v.azimuth = text;
    else if (attribute == Attr::CornerX) v.x = text;
    else if (attribute == Attr::CornerY) v.y = text;
    else if (attribute == Attr::CornerZ) v.z = text;
    else if (attribute >= Attr::DimA && attribute < Attr::DimA + 6) v.dims[static_cast<std::size_t>(attribute - Attr::DimA)] = text;
    else if (attribute >= Attr::MainAbsFront && attribute < Attr::MainAbsFront + 4)
      v.mainFaces[static_cast<std::size_t>(attribute - Attr::MainAbsFront)] = text;
    else if (attribute >= Attr::HoleAbsFront && attribute < Attr::HoleAbsFront + 4)
      v.holeFaces[static_cast<std::size_t>(attribute - Attr::HoleAbsFront)] = text;
  }
  return v;
}

bool Editor::checkShown() {
  const CheckResult result = Check(view());
  if (result.passed()) {
    refusalShown_.reset();
    return true;
  }
  const std::optional<QString> asRead =
      !changed_ && current_ >= 1
          ? std::optional<QString>(platform::fromCp1252(Trim(elements_.table->names[static_cast<std::size_t>(current_)])))
          : std::nullopt;
  Notice refusal{QString::fromLatin1(kCheckTitle), CheckMessage(result, asRead)};
  // The form shows it again at each later step while the element stays
  // shown: told once.
  if (refusalShown_ != refusal) {
    // Copied before the next line moves the notice away.
    refusalShown_ = refusal;
    notice(std::move(refusal));
  }
  // Set even when the message was not repeated, so each failed check blocks the editor.
  refused_ = true;
  return false;
}

bool Editor::Select(int element) {
  if (refused_ || element < 1 || element > elements_.count) return false;
  // Selecting the element already shown succeeds without a check, which is how Remove can delete a
  // shown element that would fail it.
  if (element == current_) return true;
  if (!checkShown()) return false;
  current_ = element;
  show();
  return true;
}

bool Editor::SelectContaining(const std::string& name) { return Select(ElementContaining(name)); }

// Compares whole trimmed names, with letter case, and gives the first match; 0 means a blank name
// or no such element.
int Editor::ElementNamed(const std::string& name) const {
  const std::string wanted = Trim(name);
  if (wanted.empty()) return 0;
  for (int i = 1; i <= elements_.count; ++i)
    if (Trim(elements_.table->names[static_cast<std::size_t>(i)]) == wanted) return i;
  return 0;
}

bool Editor::Click(int element) {
  if (refused_ || element < 1 || element > elements_.count) return false;
  // Unlike Select, this checks and shows again even when the element is already current, which
  // drops its typed texts.
  if (!checkShown()) return false;
  current_ = element;
  show();
  return true;
}

void Editor::SetBox(int attribute, const std::string& text) {
  if (refused_ || current_ < 1) return;
  // Taken before the new text is recorded. `before` points into this copy, so the copy must live
  // until the comparison below.
  const ElementView shown = view();
  const std::string* before = nullptr;
  if (attribute == Attr::ZenithAngle) before = &shown.zenith;
  else if (attribute == Attr::AzimuthAngle) before = &shown.azimuth;
  else if (attribute == Attr::CornerX) before = &shown.x;
  else if (attribute == Attr::CornerY) before = &shown.y;
  else if (attribute == Attr::CornerZ) before = &shown.z;
  else if (attribute >= Attr::DimA && attribute < Attr::DimA + 6) before = &shown.dims[static_cast<std::size_t>(attribute - Attr::DimA)];
  else if (attribute >= Attr::MainAbsFront && attribute < Attr::MainAbsFront + 4)
    before = &shown.mainFaces[static_cast<std::size_t>(attribute - Attr::MainAbsFront)];
  else if (attribute >= Attr::HoleAbsFront && attribute < Attr::HoleAbsFront + 4)
    before = &shown.holeFaces[static_cast<std::size_t>(attribute - Attr::HoleAbsFront)];
  // Volume codes, constructions, windows, curtains and the shape end here; they are not set
  // through a text box.
  if (!before) return;  // no box shows it
  // The text shown is compared as the box holds it (the form keeps texts in
  // its own code): a change marks the table changed.
  if (platform::fromCp1252(*before) != platform::fromCp1252(text)) changed_ = true;
  // Added even when the text is the same as before; view() lets the latest text for an attribute
  // win.
  typed_.emplace_back(attribute, text);
  elements_.table->attributes[static_cast<std::size_t>(current_)][static_cast<std::size_t>(attribute)] =
      Trim(TORVE1::DecimalFlag == 1 ? Shade::ToPointDecimal(text) : text);
}

void Editor::ChooseMainWindow(int row) {
  // Row 0 is the blank row and row n is library entry n - 1, so the last valid row equals the
  // number of windows.
  if (refused_ || current_ < 1 || row < 0 || row > static_cast<int>(libraries_.windows.size())) return;
  if (row == view().mainWindowRow) return;  // the combo shows it: no click
  TORVE1::ElementAttributes& at = elements_.table->attributes[static_cast<std::size_t>(current_)];
  at[Attr::MainWindowType] = row == 0 ? std::string() : entryNumber(libraries_.windows[static_cast<std::size_t>(row - 1)]);
  // The curtain was chosen for the window before, so it does not survive a change of window.
  at[Attr::MainCurtainType].clear();
  const bool wall = !Trim(at[Attr::MainConstruction]).empty();
  const bool window = !Trim(at[Attr::MainWindowType]).empty();
  // Blanking the window while a wall is set leaves the wall and its face values alone.
  if (wall && !window) {
    at[Attr::MainWindowType].clear();
  } else {
    // The faces' boxes show and hold their defaults again.
    if (window) at[Attr::MainConstruction].clear();
    const char* const defaults[4] = {"70", "70", "87", "87"};
    for (int i = 0; i < 4; ++i) at[static_cast<std::size_t>(Attr::MainAbsFront + i)] = defaults[i];
    // Without this, view() would lay the old typed face texts over the defaults just stored.
    std::erase_if(typed_, [](const auto& typed) {
      return typed.first >= Attr::MainAbsFront && typed.first < Attr::MainAbsFront + 4;
    });
  }
  changed_ = true;
}

bool Editor::Remove(int element) {
  // Goes through Select, so an element other than the one shown can be removed only when the shown
  // one passes its check. After a refusal nothing is removed.
  if (!Select(element)) return false;
  TORVE1::ElementTable& table = *elements_.table;
  // Closes the gap: removing 2 of 4 moves 3 to 2 and 4 to 3, after which the old slot 4 is
  // emptied. The count must therefore be lowered only after that slot is cleared.
  for (int i = element; i < elements_.count; ++i) {
    table.names[static_cast<std::size_t>(i)] = table.names[static_cast<std::size_t>(i) + 1];
    table.attributes[static_cast<std::size_t>(i)] = table.attributes[static_cast<std::size_t>(i) + 1];
  }
  table.names[static_cast<std::size_t>(elements_.count)].clear();
  TORVE1::ResetSurfaceRecord(table, elements_.count);
  --elements_.count;
  changed_ = true;
  // The first element becomes current, or 0 when none is left; show() then drops the texts typed
  // for the removed one.
  current_ = elements_.count > 0 ? 1 : 0;
  show();
  return true;
}

bool Editor::Ok() {
  // Only the shown element is checked here; the others were checked when they were left, or never
  // shown at all.
  if (refused_ || !checkShown()) return false;
  QString problem, markProblem;
  const bool written = Save(*elements_.table, caseFolder_, &problem, &markProblem);
  if (!written) notice({QString::fromLatin1(kMessageTitle), problem});
  // Told even though the file was written. The return value speaks only of the writing, so true
  // can come with a notice.
  if (!markProblem.isEmpty()) notice({QString::fromLatin1(kMessageTitle), markProblem});
  return written;
}

// ---- The main construction combo ------------------------------------------------------

int Editor::MainConstructionRowContaining(const std::string& text) const {
  // The rows must stand as EntryRow and ChooseMainConstruction count them: blank at 0, the screen
  // at 1, the walls from 2.
  std::vector<std::string> rows = {std::string(), ScreenEntry()};
  rows.insert(rows.end(), libraries_.walls.begin(), libraries_.walls.end());
  return Shade::FindListIndex(rows, text);
}

std::string Editor::MainConstructionEntry() const {
  const int row = current_ >= 1 ? view().mainWallRow : -1;
  // Nothing current, the blank row and a number missing from the library all give an empty entry.
  if (row <= 0) return {};
  return row == 1 ? ScreenEntry() : libraries_.walls[static_cast<std::size_t>(row - 2)];
}

void Editor::ChooseMainConstruction(int row) {
  // Blank row and screen come before the walls, so with 5 walls the rows run from 0 to 6.
  if (refused_ || current_ < 1 || row < 0 || row > static_cast<int>(libraries_.walls.size()) + 1) return;
  if (row == view().mainWallRow) return;  // the combo shows it: no click
  TORVE1::ElementAttributes& at = elements_.table->attributes[static_cast<std::size_t>(current_)];
  at[Attr::MainConstruction] =
      row == 0 ? std::string() : entryNumber(row == 1 ? ScreenEntry() : libraries_.walls[static_cast<std::size_t>(row - 2)]);
  auto faces = [&at](const char* back) {
    const char* const values[4] = {"70", back, "87", "87"};
    for (int i = 0; i < 4; ++i) at[static_cast<std::size_t>(Attr::MainAbsFront + i)] = values[i];
  };
  // The screen starts with 20 in its second face value, a wall or the blank row with 70.
  faces(row == 1 ? "20" : "70");
  // The typed face texts go too, as they would otherwise hide the values just stored.
  std::erase_if(typed_, [](const auto& typed) {
    return typed.first >= Attr::MainAbsFront && typed.first < Attr::MainAbsFront + 4;
  });
  // A wall or the screen rules out a window. The blank row keeps a stored window, and the curtain
  // stays only along with it.
  if (!Trim(at[Attr::MainConstruction]).empty()) {
    at[Attr::MainWindowType].clear();
    at[Attr::MainCurtainType].clear();
  } else {
    if (Trim(at[Attr::MainWindowType]).empty()) at[Attr::MainCurtainType].clear();
    faces("70");
  }
  changed_ = true;
}

// ---- Adding, removing by name and numbers (the shading-device builders) ----------

bool Editor::Add(const std::string& name) {
  // A blank name ends this without a notice, while a full table is reported.
  const std::string trimmed = Trim(name);
  if (trimmed.empty() || refused_) return false;
  if (elements_.count >= TORVE1::kMaxElements) {
    notice({QString::fromLatin1(kMessageTitle), QString::fromLatin1(Surface::kLimitMessage)});
    return false;
  }
  // The element being left has to pass first; with none current there is nothing to check.
  if (current_ >= 1 && !checkShown()) return false;
  TORVE1::ElementTable& table = *elements_.table;
  // New elements go to the end, so the numbers of the existing ones do not change.
  const int element = ++elements_.count;
  table.names[static_cast<std::size_t>(element)] = trimmed;
  TORVE1::ResetSurfaceRecord(table, element);
  current_ = element;
  show();
  // Front and back outdoor (volume code 0), then the shading screen chosen
  // as main construction: its faces' defaults stored and the window
  // section's choices dropped.
  TORVE1::ElementAttributes& at = table.attributes[static_cast<std::size_t>(element)];
  at[Attr::FrontVolume] = "0";
  at[Attr::BackVolume] = "0";
  at[Attr::MainConstruction] = entryNumber(ScreenEntry());
  const char* const faces[4] = {"70", "20", "87", "87"};
  for (int i = 0; i < 4; ++i) at[static_cast<std::size_t>(Attr::MainAbsFront + i)] = faces[i];
  at[Attr::MainWindowType].clear();
  at[Attr::MainCurtainType].clear();
  changed_ = true;
  return true;
}

bool Editor::RemoveNamed(const std::string& name) {
  const int element = ElementNamed(name);
  // ElementNamed gives 0 for an unknown name, and then nothing is checked or removed.
  return element != 0 && Remove(element);
}

double Editor::AttributeValue(int element, int attribute) const {
  // An unknown element, given as 0 by ElementNamed, has the value 0.
  return element > 0 ? Shade::ParseDecimal(Attribute(element, attribute)) : 0.0;
}

void Show(const Notice& notice) { Dialogs::MsgBox(notice.text, Dialogs::vbExclamation, notice.title); }

namespace {

// An editor on the current case telling `tell`; what its reading had to say
// is only kept when a loaded element form told it already.
Editor onCurrentCase(bool toldByTheForm, std::function<void(const Notice&)> tell) {
  // The constructor already sends notices, so an editor built without a listener keeps them in its
  // list only. `tell` is copied here because the next line moves it.
  Editor editor(TORVE1::CasePath, TORVE1::ProjectPath, toldByTheForm ? std::function<void(const Notice&)>() : tell);
  editor.SetTell(std::move(tell));
  return editor;
}

}  // namespace

Editor EditCurrentCase() {
  // Must be asked before the form is unloaded, or the answer would be lost.
  const bool toldByTheForm = Surface::IsLoaded();
  Surface::Unload();
  return onCurrentCase(toldByTheForm, Show);
}

Editor EditCurrentCaseBesideTheForm(std::function<void(const Notice&)> tell) {
  // The form stays loaded. The editor reads its own table from the case folder, so the two do not
  // share their changes.
  return onCurrentCase(Surface::IsLoaded(), std::move(tell));
}

Outcome RemoveShadingElements(const fs::path& caseFolder, const fs::path& projectFolder) {
  // No listener is given: the notices pile up in the editor and are handed back in the outcome.
  Editor editor(caseFolder, projectFolder);
  for (;;) {
    int element = 0;
    // Starts again from 1 after each removal, because the elements behind the removed one have
    // moved down a number. Only a capital X in the name counts.
    for (int i = 1; i <= editor.Count(); ++i)
      if (editor.Table().names[static_cast<std::size_t>(i)].find('X') != std::string::npos) {
        element = i;
        break;
      }
    // Ends when no such name is left or when the check refuses a removal, which would otherwise be
    // tried forever.
    if (element == 0 || !editor.Remove(element)) break;
  }
  Outcome outcome;
  // After a refusal this writes nothing, so the file keeps even the elements already removed from
  // the table.
  outcome.written = editor.Ok();
  outcome.checkFailed = editor.Refused();
  outcome.notices = editor.Notices();
  return outcome;
}

}  // namespace SurfaceInput
