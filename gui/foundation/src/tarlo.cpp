/*
 * Works out which control of which form gets which value, from a catalogue of fields and a list of
 * changes, and composes a short text file of three label values. ReadCatalogue and ReadChanges cut
 * lines into fields, and SelectChanges joins the two lists for one pass. FindEditionForm and
 * ControlName resolve names against a table of forms that AddEditionForm can extend. Those lookups
 * and the join compare through Key, so letter case and surrounding blanks do not matter there.
 */
#include "foundation/tarlo.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace {

// "Print #" of a text followed by the next print zone (zones every 14 columns).
std::string toNextZone(const std::string& text) {
  constexpr std::size_t kZone = 14;
  // At least one blank is added: "Location" with 8 characters is filled to column 14, and a text
  // of exactly 14 characters goes on to column 28.
  const std::size_t column = (text.size() / kZone + 1) * kZone;
  return text + std::string(column - text.size(), ' ');
}

// A label's text as the file holds it: trailing blanks removed, a decimal point.
std::string pointText(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

// A form without a label of this name gives an empty text, not an error.
std::string labelText(const QWidget& form, const char* name) {
  const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? platform::toCp1252(label->text()) : std::string();
}

// The lower-case letter of a Windows-1252 byte.
char lowerCp1252(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);  // À..Þ except ×
  // These capitals do not follow the +32 rule: the first three have their small letter 16 higher,
  // the last one 96 higher.
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);  // Š
    case 0x8C: return static_cast<char>(0x9C);  // Œ
    case 0x8E: return static_cast<char>(0x9E);  // Ž
    case 0x9F: return static_cast<char>(0xFF);  // Ÿ
    default: return c;
  }
}

// The fields of a line cut at ","; the last of `count` fields holds
// everything after the comma before it; missing fields are empty.
template <std::size_t N>
std::array<std::string, N> cutFields(std::string_view line) {
  std::array<std::string, N> fields;
  std::size_t start = 0;
  for (std::size_t k = 0; k < N; ++k) {
    // A start equal to the line's size still counts as a field, so "a," gives "a" and an empty
    // second field. Only a start beyond the size means that the line is used up.
    if (start > line.size()) break;
    if (k + 1 == N) {
      // With N = 3, "a,b,c,d" is cut into "a", "b" and "c,d".
      fields[k] = std::string(line.substr(start));
      break;
    }
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields[k] = std::string(line.substr(start));
      start = line.size() + 1;
    } else {
      fields[k] = std::string(line.substr(start, comma - start));
      start = comma + 1;
    }
  }
  return fields;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Row r (from 1) belongs to the pass.
bool inPass(const TARLO::Catalogue& catalogue, int row, int pass) {
  // With the markers in rows 5 and 9, pass 0 takes rows 1 to 4 and from 10 on, and another pass
  // takes rows 6 to 8. The marker rows themselves belong to neither.
  const int start = catalogue.startEnergyRow, end = catalogue.endEnergyRow;
  if (pass == 0) return row < start || row > end;
  return start < row && row < end;
}

// A change fits a row when its first field equals the row's first and its second equals the row's
// third. Lines holding "=" never fit.
bool takes(const TARLO::CatalogueRow& row, const TARLO::Change& change) {
  return !contains(row.fields[0], "=") && TARLO::Key(row.fields[0]) == TARLO::Key(change.fields[0]) &&
         TARLO::Key(row.fields[2]) == TARLO::Key(change.fields[1]);
}

// The list is built on the first call and shared by reference, so a form added later is seen by
// the lookups that follow.
std::vector<TARLO::EditionForm>& editionForms() {
  // The forms and controls of the mode, as the catalogue names them.
  static std::vector<TARLO::EditionForm> forms = {
      {"Geometry", {"box_a", "box_b", "box_c", "box_d", "box_e", "box_f"}},
      {"Frame", {"box_g", "box_h"}},
      {"ShadeSite", {"scrAngle", "cbSite"}},
      {"OutWall",
       {"mebUval", "rbLight(0)", "rbLight(1)", "rbLight(2)", "rbLight(3)", "rbLight(4)", "rbmean(3)", "rbHeavy(0)",
        "rbHeavy(1)", "rbHeavy(2)"}},
      {"Wind_Types", {"List1"}},
      {"Awning", {"box_a", "box_b", "box_c", "box_d", "box_e", "Companies", "cmbType"}},
      {"Iawning", {"box_a", "box_b", "box_c", "box_d", "box_e", "box_f", "Companies", "cmbType"}},
      {"Facadeblind", {"box_c", "Companies", "cmbType"}},
      {"Shutter", {"Wag", "Mwd", "Mcd", "Companies", "cmbType"}},
      {"Screen", {"Companies", "cmbType"}},
      {"Awning_PV", {"box_a", "box_b", "box_c", "box_d", "Companies", "cmbType"}},
      {"INVBLIND", {"LAmellaangle", "Companies", "cmbType"}},
      {"INScreen", {"Companies", "cmbType"}},
      {"INPlisse", {"Companies", "cmbType"}},
      {"F_Detailed",
       {"mbCoolTemp", "mbHeatTemp", "mbCoolTempH_N", "mbHeatTempH_N", "mbInLoad", "mbInLoadN", "cmbTempDay", "mbVent",
        "cmbTempNight", "mbInfiltration"}},
  };
  return forms;
}

}  // namespace

namespace TARLO {

// ---- Input files ---------------------------------------------------------------

std::string Key(std::string_view text) {
  // The text must be Windows-1252: the letters are lowered byte by byte, which would alter the
  // lead bytes of UTF-8 characters.
  std::string key = TORVE1::Trim(text);
  for (char& c : key) c = lowerCp1252(c);
  return key;
}

Catalogue ReadCatalogue(const std::vector<std::string>& lines) {
  Catalogue catalogue;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = TORVE1::Trim(lines[i]);
    // A "#" anywhere drops the whole line, not only one at its start. Empty lines stay as rows of
    // empty fields and count in the row numbers.
    if (contains(line, "#")) continue;
    CatalogueRow row;
    row.line = static_cast<int>(i + 1);
    // The number this row gets once it is appended, counted from 1 over the kept rows. It falls
    // behind row.line as soon as a line has been dropped, and inPass needs this number, not the
    // file line.
    const int number = static_cast<int>(catalogue.rows.size() + 1);
    if (contains(line, "=")) {
      row.keyValue = true;
      row.fields[0] = line;
      if (contains(line, "StartEnergy"))
        catalogue.startEnergyRow = number;
      else if (contains(line, "EndEnergy"))
        catalogue.endEnergyRow = number;
    } else {
      row.fields = cutFields<7>(line);
    }
    catalogue.rows.push_back(std::move(row));
  }
  return catalogue;
}

// Blank lines give an entry too. The value is the last field and may hold commas: "x,y,1,5" gives
// "x", "y" and "1,5".
std::vector<Change> ReadChanges(const std::vector<std::string>& lines) {
  std::vector<Change> changes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Change change;
    change.line = static_cast<int>(i + 1);
    change.fields = cutFields<3>(TORVE1::Trim(lines[i]));
    changes.push_back(std::move(change));
  }
  return changes;
}

// The result follows the order of the changes and, within one change, that of the catalogue. A
// change that fits several rows of the pass gives a selection for each of them.
std::vector<Selection> SelectChanges(const Catalogue& catalogue, const std::vector<Change>& changes, int pass) {
  std::vector<Selection> selections;
  for (const Change& change : changes) {
    for (std::size_t r = 0; r < catalogue.rows.size(); ++r) {
      const CatalogueRow& row = catalogue.rows[r];
      if (!takes(row, change) || !inPass(catalogue, static_cast<int>(r + 1), pass)) continue;
      selections.push_back(
          {row.fields[1], row.fields[3], change.fields[2], row.fields[4], row.fields[6], row.line, change.line});
    }
  }
  return selections;
}

// Forms come in the order of their first selection, and that selection also decides the final
// button. The form keys are compared as they stand, so a different letter case makes a second
// entry.
std::vector<SelectedForm> SelectedForms(const std::vector<Selection>& selections) {
  std::vector<SelectedForm> forms;
  for (const Selection& s : selections) {
    const bool known =
        std::any_of(forms.begin(), forms.end(), [&](const SelectedForm& f) { return f.formKey == s.formKey; });
    if (!known) forms.push_back({s.formKey, s.finalButton});
  }
  return forms;
}

// The pass plays no part here: a change counts as matched when a row of either pass takes it.
// Entirely blank changes are not reported.
std::vector<Change> UnmatchedChanges(const Catalogue& catalogue, const std::vector<Change>& changes) {
  std::vector<Change> unmatched;
  for (const Change& change : changes) {
    if (Key(change.fields[0]).empty() && Key(change.fields[1]).empty() && TORVE1::Trim(change.fields[2]).empty())
      continue;
    const bool taken = std::any_of(catalogue.rows.begin(), catalogue.rows.end(),
                                   [&](const CatalogueRow& row) { return takes(row, change); });
    if (!taken) unmatched.push_back(change);
  }
  return unmatched;
}

Kind KindOf(std::string_view kind) {
  const std::string key = Key(kind);
  if (key == "h" || key == "d") return Kind::Number;
  if (key == "lc") return Kind::ListText;
  if (key == "li") return Kind::ListIndex;
  if (key == "b") return Kind::Text;
  return Kind::Unknown;
}

// Gives the exact spelling for a name in any letter case, so "BOK" becomes "bOK", and null for any
// other name. The result is a literal and stays valid.
const char* FinalButtonName(std::string_view text) {
  const std::string key = Key(text);
  if (key == "bok") return "bOK";
  if (key == "command1") return "Command1";
  if (key == "command10") return "Command10";
  return nullptr;
}

// Returns the index of the first match, counted from 0, or -1. Case matters here, and the text may
// stand inside a longer one; an empty text matches the first entry.
int FindListItem(const std::vector<std::string>& entries, std::string_view text) {
  const std::string wanted = TORVE1::Trim(text);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    const bool matches = contains(entry, "|")
                             ? contains(entry, wanted + "|") || contains(entry, "| " + wanted)
                             : contains(entry, wanted);
    if (matches) return static_cast<int>(i);
  }
  return -1;
}

// ---- The forms the mode sets -------------------------------------------------------

const std::vector<EditionForm>& EditionForms() { return editionForms(); }

void AddEditionForm(EditionForm form) {
  auto& forms = editionForms();
  for (EditionForm& known : forms)
    if (Key(known.formName) == Key(form.formName)) {
      // The new form replaces the known one whole, its control list included; the two lists are
      // not merged.
      known = std::move(form);
      return;
    }
  forms.push_back(std::move(form));
}

// The pointer leads into the shared list, so do not keep it across AddEditionForm, which may move
// the elements.
const EditionForm* FindEditionForm(std::string_view formKey) {
  const std::string key = Key(formKey);
  for (const EditionForm& form : editionForms())
    if (Key(form.formName) == key) return &form;
  return nullptr;
}

// Returns the spelling of the table rather than that of the caller, or an empty text when the form
// has no such control.
std::string ControlName(const EditionForm& form, std::string_view controlKey) {
  const std::string key = Key(controlKey);
  for (const std::string& control : form.controls)
    if (Key(control) == key) return control;
  return {};
}

// ---- UgT.dat --------------------------------------------------------------------

std::string UgTText(int location, int typeOfShading, const std::string& u, const std::string& g,
                    const std::string& t) {
  std::string text;
  text += toNextZone("Location") + vb::PrintForm(location) + "\r\n";
  text += toNextZone("Type of shading") + vb::PrintForm(typeOfShading) + "\r\n";
  text += std::string(24, '-') + "\r\n";
  // Each value stands on its own line below its heading, with "1,1" turned into "1.1".
  text += "U-value\r\n" + pointText(u) + "\r\n";
  text += "g-value\r\n" + pointText(g) + "\r\n";
  text += "T-value\r\n" + pointText(t) + "\r\n";
  return text;
}

// The label names must match the object names exactly, including case: "UValue" but "gvalue".
bool WriteUgTFile(const QWidget& form, int location, int typeOfShading, std::string* error) {
  const std::string text = UgTText(location, typeOfShading, labelText(form, "UValue"), labelText(form, "gvalue"),
                                   labelText(form, "Tsun"));
  return platform::writeFileAtomic(std::filesystem::path(TORVE1::LibraryPath) / kUgTFileName, text, error);
}

}  // namespace TARLO
