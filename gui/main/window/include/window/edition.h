// The edition batch mode: its input files applied to the forms, and the run
// that start-up makes of it (step 23).
//
// TARLO::ApplyFormsControls reads the control catalogue and the change list
// from the library folder (foundation/tarlo.h has their format) and sets
// the controls they name, form by form: each form is found by its name in
// the main window's form registry (StartForm::FindForm) and loaded hidden
// when it is not loaded; each control by its design name (its objectName),
// both compared without regard to case. Which forms and controls may be set
// is the table TARLO::EditionForms(). Setting a control runs its own events
// as a person's input would: a box's text change, a list's choice (for a
// combo box also its `activated` signal, which the device forms' type and
// supplier handlers follow), an option button's click, a scroll bar's
// change. After the values of a form its final button is pressed (bOK,
// Command1 or Command10).
//
// Before anything is set, every setting the files make is checked; each
// problem names the file, its line and the control:
//   - a change that no catalogue row takes;
//   - a form the table does not list, or one this build has not registered;
//   - a control the table does not list for that form;
//   - a kind other than h, d, lc, li, b.
// While setting, the first refusal stops the application:
//   - a control the form lacks, or one the kind does not suit (a list kind
//     on a text box, a text on a scroll bar);
//   - a value the control refuses: a text longer than the box takes or one
//     its input check refuses, a number outside a scroll bar's range, a list
//     text no entry matches, a list index outside the list;
//   - a message box while a value is set or the final button is pressed
//     (the form's check refused its values; the box text is quoted);
//   - a final button the form lacks or has disabled.
// The files are only read. Without the change list nothing is set (also
// without the catalogue then); a change list without its catalogue is a
// problem.
//
// Four of these problems once went by without effect: a change that no
// catalogue row takes, a kind other than h, d, lc, li, b, a list text (kind
// lc) that no entry matches (which chose no entry), and a change list
// without its catalogue (which set nothing and calculated the case as it
// was). Each of them ends the run with status 2 here: a change skipped in
// silence would give the results of another case than the one asked for
// and report them as a success.
//
// Startup::RunEditionBatch is start-up's step 23: old result files of the
// mode (UgT.dat, Monthly_gT.txt, Vol_load_Shade.txt, Vol_load_NoShade.txt)
// are deleted, the input files applied, the calculation of the command line
// run (the g-value one, or the detailed one with " 2"), its results checked
// and the program ended through the exit action. Problems are written to
// standard error, one line each ("corvane: ..."); the program then ends
// with a non-zero status and no result file of the mode is left:
//   0  the calculation ran and wrote its results;
//   1  start-up, the calculation or its results failed, or a message box
//      appeared during the calculation;
//   2  the input files could not be applied (nothing was calculated).
#pragma once

#include <string>
#include <vector>

class QDialog;
class QWidget;
class StartForm;

namespace TARLO {

struct ApplyOutcome {
  bool filesFound = false;            // both input files were there
  std::vector<std::string> problems;  // empty when every setting was made
  bool ok() const { return problems.empty(); }
};

// Applies the input files: pass 0, then pass 1 (the energy block) when
// TORVE1::CalculationKind is 2.
ApplyOutcome ApplyFormsControls();

// The form and control a selection names, loading the form hidden; the
// problem when there is none (the form not registered, the control not
// listed for it or not on it).
struct Resolved {
  QDialog* form = nullptr;
  QWidget* control = nullptr;
  std::string problem;
};
Resolved ResolveControl(const std::string& formKey, const std::string& controlKey);

}  // namespace TARLO

namespace Startup {

// The result files of the mode in the library folder.
std::vector<std::string> EditionResultFiles();
// Deletes those that exist.
void RemoveEditionResults();
// Start-up's step 23 (see above); ends with StartForm::M_CloseTorve_Click.
void RunEditionBatch(StartForm& window);

}  // namespace Startup
