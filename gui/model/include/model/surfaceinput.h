// What the element form Surface does with a case's SURFACE.INP, as plain
// procedures: the table as its Load leaves it, the library entries of its
// combos, the check of its OK, and the write and marking of its OK. The
// form and the callers that only need its work (a calculation's run cases
// without the shading device) share them; nothing here needs the form.
#pragma once

#include "foundation/elementfile.h"

#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SurfaceInput {

// The entries of the form's library combos, in list order, in Windows-1252:
// "<number padded to 3>| <name>". Walls (WALLS.LIB) serve the hole's combo;
// the main construction's combo holds the shading screen "0  | Shading
// screen" before them. Each combo starts with an empty entry (not listed).
struct LibraryEntries {
  std::vector<std::string> walls;
  std::vector<std::string> windows;   // WNDTP.LIB
  std::vector<std::string> curtains;  // MOVEINS.LIB, numbered by line
};
LibraryEntries ReadLibraryEntries(const std::filesystem::path& projectFolder);
// The shading screen's entry of the main construction's combo.
std::string ScreenEntry();
// The combo row the form shows for a library number: the first of `entries`
// (after the empty row 0 and, with `withScreen`, the screen's row 1) whose
// number (text before '|', trimmed) equals the trimmed value; 0 for an empty
// value, -1 when no entry has the number.
int EntryRow(const std::vector<std::string>& entries, bool withScreen, const std::string& value);

// The message (title "FATAL ERROR") the form shows when it shows an element
// whose library number the combo `combo` (M_Wall, M_Wind, M_MovIns, H_Wall,
// H_Wind or H_MovIns) does not list; `entry` is the element's trimmed name.
QString LookupMessage(const QString& combo, const std::string& wanted, const QString& entry);
inline constexpr const char* kLookupTitle = "FATAL ERROR";

// The boxes and choices the check reads, as the form shows one element.
struct ElementView {
  bool geometry = false;  // an element is current
  int shape = -1;         // shape row, -1 none
  std::string zenith, azimuth, x, y, z;
  std::string frontCode, backCode;  // the volume codes
  std::array<std::string, 6> dims;  // A..F
  bool mainWallSection = false, mainWindowSection = false;
  bool holeWallSection = false, holeWindowSection = false;
  int mainWallRow = -1, mainWindowRow = -1, holeWallRow = -1, holeWindowRow = -1;
  std::array<std::string, 4> mainFaces, holeFaces;  // absorptance front, back, emittance front, back
  std::string name;  // the element's name as the table holds it
};

// The control a failure of the check points at first.
enum class Field {
  None, Zenith, Azimuth, X, Y, Z, Front, Back, A, B, C, D, E, F,
  MainWall, MainAbsF, MainAbsB, MainEmmF, MainEmmB,
  HoleWall, HoleAbsF, HoleAbsB, HoleEmmF, HoleEmmB,
  MainWindow, HoleWindow,
};

// Title of the check's message box.
inline constexpr const char* kCheckTitle = "Surface form check";

struct CheckResult {
  QString text;  // every failure's line, each ended by '\r'; empty when all pass
  Field first = Field::None;
  bool passed() const { return text.isEmpty(); }
};
// The check of the form's OK (and of leaving an element) on what it shows.
CheckResult Check(const ElementView& view);
// The check's message box text: the failures and, for values nobody has
// changed since the file was read, which element of SURFACE.INP they are
// (`asReadEntry`, the element's trimmed name).
QString CheckMessage(const CheckResult& result, const std::optional<QString>& asReadEntry);

// The element table of a case as the form's Load reads it: SURFACE.INP
// read, empty name lines dropped (an empty file or none leaves element 1
// reset). The Load then stores what ApplySectionRules gives element 1.
struct Elements {
  std::unique_ptr<TORVE1::ElementTable> table = std::make_unique<TORVE1::ElementTable>();
  int count = 0;
  std::vector<std::string> problems;  // met reading SURFACE.INP
};
Elements Read(const std::filesystem::path& caseFolder);
// The message the form's Load shows for the problems met reading
// SURFACE.INP (empty for none).
QString ReadProblemMessage(const std::vector<std::string>& problems);
// The section rules of the form on one element's stored values, with the
// values of the sections they disable reset, as the form stores them when
// it is loaded.
void ApplySectionRules(TORVE1::ElementAttributes& attributes);

// Element `element` (1..count) as the form shows it once selected.
ElementView View(const Elements& elements, int element, const LibraryEntries& libraries);

// The lookup messages the form shows when it shows element `element`, in
// its order (none when every library number is listed).
std::vector<QString> LookupMessages(const Elements& elements, int element, const LibraryEntries& libraries);

// The write of the form's OK: SURFACE.INP of the table, then all six engine
// modules of the case marked to run again. False, with the message the
// form shows, when the file is not written (nothing marked then); a failed
// marking is given in `markProblem` with the file written.
bool Save(const TORVE1::ElementTable& table, const std::filesystem::path& caseFolder, QString* problem,
          QString* markProblem);

// A message box the form would show, as it would show it.
struct Notice {
  QString title;
  QString text;
  bool operator==(const Notice&) const = default;
};
inline constexpr const char* kMessageTitle = "MESSAGE";

struct Outcome {
  bool written = false;
  bool checkFailed = false;  // a check refused: nothing written
  // In the form's order: the lookup messages of the elements shown, the
  // problems of the file read, then the check's refusal (once) or a failed
  // write or marking.
  std::vector<Notice> notices;
};
// The element form's work on one case, the way code drives the loaded form:
// select an element, type into its boxes and store them, remove elements,
// OK. It shows the same element the form would, checks it where the form
// does and gives the messages the form would show as notices; nothing here
// needs the form. After the first refusal of a check the editor is refused
// (the form would keep the refused element and refuse every later step the
// same way): every later step does nothing, and OK writes nothing.
class Editor {
 public:
  // As the form's Load: SURFACE.INP of `caseFolder` read, element 1 shown
  // and stored under the section rules; the libraries of `projectFolder`.
  // `tell`, when given, gets each notice as it comes (to show it where the
  // form would).
  Editor(const std::filesystem::path& caseFolder, const std::filesystem::path& projectFolder,
         std::function<void(const Notice&)> tell = {});

  int Count() const { return elements_.count; }
  int Current() const { return current_; }
  const TORVE1::ElementTable& Table() const { return *elements_.table; }
  const std::string& Attribute(int element, int attribute) const;
  // The form's list entry of an element: "<number padded to 3>| <name>".
  std::string Entry(int element) const;
  // The element (1..) of the first list entry containing `name` (trimmed,
  // exact case), as the form's callers find elements; 0 when none does.
  int ElementContaining(const std::string& name) const;

  // A click on the element's list entry: the shown element is checked first
  // unless it is that element. False when refused (or no such element).
  bool Select(int element);
  bool SelectContaining(const std::string& name);
  // The element whose name (trimmed) is exactly `name`, as the form's
  // callers select one by its name; 0 when none is.
  int ElementNamed(const std::string& name) const;
  // SurfList_Click run by code on `element`: the shown element is checked
  // (also when it is that element), then `element` is shown again.
  bool Click(int element);
  // What the form shows of the current element, and its library entries.
  ElementView Shown() const { return view(); }
  const LibraryEntries& Libraries() const { return libraries_; }
  // Types `text` into the box of `attribute` (2-6, 9-14, 16-19, 23-26) of
  // the shown element and stores it, as the box's Enter does.
  void SetBox(int attribute, const std::string& text);
  // Chooses row `row` of the main window-type combo of the shown element (0
  // the empty row, then Libraries().windows), as code setting the combo
  // does: nothing when it shows that row already; otherwise the type stored,
  // the curtain removed and the wall section's rule applied (a window type
  // drops the construction and resets the faces).
  void ChooseMainWindow(int row);
  // Removes the element (after selecting it) and shows element 1. False
  // when the selection was refused.
  bool Remove(int element);
  // OK: the shown element checked, SURFACE.INP written, all six engine
  // modules of the case marked to run again. True when written.
  bool Ok();

  // ---- Adding, removing by name and numbers (the shading-device builders) ----
  // The element form's AddShade: a new element `name` (trimmed) at the end,
  // after the shown element passed its check, shown, facing the outdoors on
  // both sides and of the shading screen with its default faces. False (and
  // nothing added) for an empty name, a full table (with the form's
  // message) or a refused check.
  bool Add(const std::string& name);
  // The element form's RemoveShade: the element named exactly `name`
  // removed as Remove does. False when none is or the selection was refused.
  bool RemoveNamed(const std::string& name);
  // The element named exactly `name` selected, as Select does; false when
  // none is.
  bool SelectNamed(const std::string& name) { return Select(ElementNamed(name)); }
  // The form's AttributeValue: an attribute read as a number (point or
  // comma), 0 for element 0 or an empty value.
  double AttributeValue(int element, int attribute) const;

  // From now on each notice goes to `tell` as it comes.
  void SetTell(std::function<void(const Notice&)> tell) { tell_ = std::move(tell); }
  bool Refused() const { return refused_; }
  // The messages the form would have shown, in order, a refusal once.
  const std::vector<Notice>& Notices() const { return notices_; }

  // ---- The main construction combo (the outer-wall form's constructions) ----
  // Its rows: the empty row 0, the shading screen's row 1, then
  // Libraries().walls. The first row whose entry contains `text` (exact
  // case), as the form's callers find a type; -1 when none does.
  int MainConstructionRowContaining(const std::string& text) const;
  // The entry the combo shows for the shown element; empty when it shows
  // no row (no element, or a number the library lacks).
  std::string MainConstructionEntry() const;
  // Chooses row `row` of the combo for the shown element, as code setting
  // the combo does: nothing when it shows that row already; otherwise the
  // construction stored, the faces' boxes showing and holding 70, 70 (20
  // behind the screen), 87, 87, and the section's rule applied (a
  // construction drops the window type and the curtain).
  void ChooseMainConstruction(int row);
  // After a refusal the form keeps the refused element shown, and a caller
  // going on with that very element (the outer-wall form giving it its
  // construction) works on it: from now on the editor takes steps again,
  // each checking as the form's would. A refusal the same as the one told
  // while the element stays shown is not told again.
  void GoOnWithShown() { refused_ = false; }

 private:
  ElementView view() const;
  bool checkShown();
  void show();
  void notice(Notice notice);

  std::filesystem::path caseFolder_;
  std::function<void(const Notice&)> tell_;
  Elements elements_;
  LibraryEntries libraries_;
  int current_ = 0;
  bool changed_ = false;
  bool refused_ = false;
  std::vector<std::pair<int, std::string>> typed_;  // box texts typed into the shown element
  std::vector<Notice> notices_;
  // The refusal told for the shown element (for GoOnWithShown).
  std::optional<Notice> refusalShown_;
};

// Shows a notice as the form shows its message boxes.
void Show(const Notice& notice);
// An editor on the current case (TORVE1::CasePath, libraries of
// TORVE1::ProjectPath) showing its notices as they come. An element form
// left loaded is dropped first: the case's file is the start. What reading
// the file and showing element 1 had to say that form told when it loaded,
// so the editor then keeps it among its notices without telling it again.
Editor EditCurrentCase();
// The same editor with its notices going to `tell`, an element form left
// loaded left as it is (the caller drops it when it writes).
Editor EditCurrentCaseBesideTheForm(std::function<void(const Notice&)> tell);

// The case without its shading device: every element whose name holds an
// 'X' removed from SURFACE.INP of `caseFolder`, as the form's Load, its
// removal of each and its OK do (the shown element is checked before each
// removal that must leave it, and at the end); the project's libraries are
// those of `projectFolder`. Nothing is written when a check refuses.
Outcome RemoveShadingElements(const std::filesystem::path& caseFolder, const std::filesystem::path& projectFolder);

}  // namespace SurfaceInput
