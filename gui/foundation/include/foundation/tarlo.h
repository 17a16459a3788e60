// The module TARLO of the edition batch mode: its two input files, the
// choice of the settings they make for one pass, the forms and controls the
// mode may set, and the result file UgT.dat.
//
// Input files, both in the library folder (TORVE1::LibraryPath), one record
// a line, each line trimmed of blanks at both ends; fields are cut at ",",
// the last field holds everything after the comma before it:
//
//   TARLO-Corvane_forms_controls.dat          the control catalogue
//     group, form, item, control, kind, (not read), final button
//     A line holding "#" is a comment (not counted). Every other line, an
//     empty one too, is the next row (1, 2, 3 ...). A row holding "=" is a
//     key=value row: it selects nothing; holding "StartEnergy" it marks the
//     start of the energy block, else holding "EndEnergy" its end (a later
//     marker replaces an earlier one). Rows strictly between the two are
//     applied only before the detailed calculation (pass 1); all others in
//     pass 0.
//   TARLO-Corvane_Changes_forms_controls.dat  the changes of one run
//     group, item, value (everything after the second comma, untrimmed)
//
// A change sets every control whose catalogue row has its group and item
// (both compared trimmed and lower-cased). Kinds: "h" or "d" a number,
// "lc" a list entry by its text, "li" a list entry by its index, "b" a text
// as it stands. Final buttons: "bok", "command1", "command10"; any other
// text presses nothing.
//
// UgT.dat, the U, g and T of the window with the product last chosen in a
// between-pane or interior fabric or venetian-blind form:
//
//   Location      <position>            print zones of 14 columns
//   Type of shading             <kind>
//   ------------------------
//   U-value / <U> / g-value / <g> / T-value / <T>   one line each
//
// Numbers in print form (" 2 "); the values are the texts of the form's
// labels UValue, gvalue and Tsun with trailing blanks removed and every
// comma turned into a point. Lines end in CR LF.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace TARLO {

inline constexpr const char* kCatalogueFileName = "TARLO-Corvane_forms_controls.dat";
inline constexpr const char* kChangesFileName = "TARLO-Corvane_Changes_forms_controls.dat";
inline constexpr const char* kUgTFileName = "UgT.dat";

// ---- Input files ---------------------------------------------------------------

// A key as the files compare it: blanks trimmed at both ends, lower case
// (the letters of Windows-1252 included).
std::string Key(std::string_view text);

// One row of the catalogue. A key=value row keeps its whole line in field 1.
struct CatalogueRow {
  int line = 0;  // line of the file, from 1, comment lines counted
  bool keyValue = false;
  std::array<std::string, 7> fields;
};
struct Catalogue {
  std::vector<CatalogueRow> rows;  // row r at index r - 1
  int startEnergyRow = 0;          // 0 when absent
  int endEnergyRow = 0;
};
// The catalogue from the lines of its file (Windows-1252 text).
Catalogue ReadCatalogue(const std::vector<std::string>& lines);

struct Change {
  int line = 0;  // line of the file, from 1
  std::array<std::string, 3> fields;
};
// The change list from the lines of its file; every line is a change.
std::vector<Change> ReadChanges(const std::vector<std::string>& lines);

// One setting chosen for a pass, with the lines it comes from.
struct Selection {
  std::string formKey;      // catalogue field 2, as written
  std::string controlKey;   // field 4
  std::string value;        // change field 3, as written
  std::string kind;         // field 5
  std::string finalButton;  // field 7
  int catalogueLine = 0;
  int changeLine = 0;
};
// The settings of pass 0 (every row outside the energy block) or pass 1
// (the rows strictly inside it), change by change in file order and within
// a change row by row.
std::vector<Selection> SelectChanges(const Catalogue& catalogue, const std::vector<Change>& changes, int pass);

// The distinct form keys of the selections in order of first appearance
// (keys that differ in any character, blanks and case included, are
// distinct), each with the final button of its first selection.
struct SelectedForm {
  std::string formKey;
  std::string finalButton;
};
std::vector<SelectedForm> SelectedForms(const std::vector<Selection>& selections);

// The changes that no ordinary catalogue row takes in either pass; an empty
// change line is none of them.
std::vector<Change> UnmatchedChanges(const Catalogue& catalogue, const std::vector<Change>& changes);

// How a kind sets its control.
enum class Kind { Number, ListText, ListIndex, Text, Unknown };
Kind KindOf(std::string_view kind);

// The button a final-button text presses; nullptr for none ("bdetailed" and
// every other text). The names are the design's ("bOK", which also finds a
// form's "bOk").
const char* FinalButtonName(std::string_view text);

// The first entry that matches the text (trimmed): an entry holding "|"
// matches when it holds the text followed by "|", or "| " followed by the
// text; any other entry when it holds the text. Case counts; an empty text
// matches the first entry. -1 when none matches or the list is empty.
int FindListItem(const std::vector<std::string>& entries, std::string_view text);

// ---- The forms the mode sets -------------------------------------------------------

// A form the catalogue may name, by the name it is registered under (the
// form key is that name in any case), and the controls of it the mode sets
// (design names; an element of a control array with its index, "rbLight(0)").
struct EditionForm {
  std::string formName;
  std::vector<std::string> controls;
};
// Every form the mode knows, in table order. A form in this table is
// reachable once it is registered under its name; a form the table lacks
// adds its row with AddEditionForm (a row of the same name is replaced).
const std::vector<EditionForm>& EditionForms();
void AddEditionForm(EditionForm form);
// The row whose form name equals the key (compared as keys); nullptr when none.
const EditionForm* FindEditionForm(std::string_view formKey);
// The control's design name when the row lists the key (compared as
// keys); empty when it does not.
std::string ControlName(const EditionForm& form, std::string_view controlKey);

// ---- UgT.dat --------------------------------------------------------------------

// The file's text for the position, the device kind and the three label texts.
std::string UgTText(int location, int typeOfShading, const std::string& u, const std::string& g,
                    const std::string& t);

// Writes UgT.dat from the labels UValue, gvalue and Tsun of `form` (looked up
// by name; a missing label gives an empty line), replacing an old file
// whole. False, with the reason in *error, when it cannot be written.
bool WriteUgTFile(const QWidget& form, int location, int typeOfShading, std::string* error = nullptr);

}  // namespace TARLO
