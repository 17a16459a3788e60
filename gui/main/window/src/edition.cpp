// The edition batch mode: the input files applied to the forms, and the
// unattended run of start-up's last step.
#include "window/edition.h"

#include "window/startform.h"
#include "window/startup.h"

#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "foundation/dialogs_unattended.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/tarlo.h"
#include "platform/cp1252.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QValidator>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using TARLO::Selection;

// ---- Where a problem is ----------------------------------------------------------

struct InputFiles {
  // Both paths hold the spelling found on disk when the file exists, and otherwise the plain
  // library path, so that a problem can still name a file that is missing.
  fs::path catalogue;
  fs::path changes;
};

// The texts read from the input files are kept in code page 1252, while the problems are put
// together in UTF-8. Pass the raw value here; a text that is already UTF-8 would be converted
// twice and its accented letters garbled.
std::string quoted(const std::string& text) { return "\"" + platform::cp1252ToUtf8(text) + "\""; }

std::string lineOf(const fs::path& file, int line) { return file.string() + " line " + std::to_string(line); }

// "<changes> line 3 (catalogue line 7), form Geometry, control box_a: "
std::string at(const InputFiles& files, const Selection& s, const std::string& form, const std::string& control) {
  return lineOf(files.changes, s.changeLine) + " (" + files.catalogue.filename().string() + " line " +
         std::to_string(s.catalogueLine) + "), form " + form + ", control " + control + ": ";
}

std::string listOf(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string knownForms() {
  std::vector<std::string> names;
  for (const TARLO::EditionForm& form : TARLO::EditionForms()) names.push_back(form.formName);
  return listOf(names);
}

// The first box of a watch, quoted for a problem.
std::string boxText(const Dialogs::BoxWatch& watch, std::size_t from) {
  // The index must exist, so the callers come here only after watch.count() has shown more than 0.
  const Dialogs::ShownBox& box = watch.shown().at(from);
  const QString what = box.kind == Dialogs::BoxKind::Message
                           ? QStringLiteral("the message \"%1\"").arg(Dialogs::OneLine(box.prompt))
                           : QStringLiteral("a %1 (%2)").arg(Dialogs::kindName(box.kind), box.prompt);
  return what.toStdString();
}

// ---- Controls ----------------------------------------------------------------------

// A child of the form by its design name, compared without regard to case
// (the exact spelling first).
template <class Widget>
Widget* childNamed(QWidget& form, const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  if (auto* exact = form.findChild<Widget*>(wanted)) return exact;
  // findChildren goes through the whole tree below the form, so a control nested in a frame or
  // group box is found too. Of several names that differ only in case, the first one met is taken.
  for (Widget* child : form.findChildren<Widget*>())
    if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return child;
  return nullptr;
}

// The text a number shows in a box: the old conversion of a number to a
// text (a leading zero before the point), with the user's separator.
std::string boxNumber(double value) {
  // A text ".5" becomes "0.5", and "-.5" becomes "-0.5", the insert at position 1 keeping the sign
  // in front. Both tests look for a point, so the user's separator may be put in only after them.
  std::string text = vb::NumberText(value);
  if (text.rfind(".", 0) == 0) text.insert(0, "0");
  if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return Shade::ToLocalDecimal(text);
}

// The number of a value; nothing beyond the number range.
std::optional<double> numberOf(const std::string& value) {
  try {
    return vb::Val(value);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}
// Nothing comes back in two cases: the text is beyond the number range, or the number is beyond
// what CInt takes. The callers treat both like a value outside the control's limits.
std::optional<int> wholeNumberOf(const std::string& value) {
  const auto number = numberOf(value);
  if (!number) return std::nullopt;
  try {
    return vb::CInt(*number);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// Why the box does not take the text; empty when it does.
std::string boxRefuses(const QLineEdit& box, const QString& text) {
  // QLineEdit::setText cuts a text that is too long and does not ask the validator, so both tests
  // are made here before the text is set. Without them a shortened or impossible value would go
  // into the calculation without a word.
  if (box.maxLength() < text.size())
    return "the box takes at most " + std::to_string(box.maxLength()) + " characters";
  if (const QValidator* validator = box.validator()) {
    // validate may rewrite the string it is given, hence the copy. Only Invalid refuses; an
    // Intermediate text, which a person could still complete, is let through.
    QString copy = text;
    int position = 0;
    if (validator->validate(copy, position) == QValidator::Invalid) return "the box does not take this value";
  }
  return {};
}

// The entries are turned back into code page 1252 so that they compare with the values of the
// input files. Their order is that of the rows, so a position in this vector is also the list
// index. A widget that is neither kind of list gives an empty vector.
std::vector<std::string> entriesOf(QWidget& list) {
  std::vector<std::string> entries;
  if (auto* combo = qobject_cast<QComboBox*>(&list))
    for (int i = 0; i < combo->count(); ++i) entries.push_back(platform::toCp1252(combo->itemText(i)));
  if (auto* box = qobject_cast<QListWidget*>(&list))
    for (int i = 0; i < box->count(); ++i) entries.push_back(platform::toCp1252(box->item(i)->text()));
  return entries;
}

// Chooses an entry as setting ListIndex did: the list's own change, and for
// a combo box the choice a person makes (its activated signals).
void chooseEntry(QWidget& list, int index) {
  if (auto* combo = qobject_cast<QComboBox*>(&list)) {
    combo->setCurrentIndex(index);
    // Qt sends the activated signals only for a person's choice, so they are sent by hand for the
    // handlers connected to them. Index -1 clears the choice, and there is no entry to announce.
    if (index >= 0) {
      emit combo->activated(index);
      emit combo->textActivated(combo->itemText(index));
    }
  } else if (auto* box = qobject_cast<QListWidget*>(&list)) {
    box->setCurrentRow(index);
  }
}

// A checkable button's value as setting Value did: its click when the state changes.
void setChecked(QAbstractButton& button, bool on) {
  // A button already in the wanted state gets no click, so its handler does not run a second time.
  if (button.isChecked() == on) return;
  if (!on && button.autoExclusive()) {
    // An option button set to False leaves its group without a choice.
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(true);
  } else {
    button.setChecked(on);
  }
  // setChecked sends toggled but not clicked; without this line a handler connected to the click
  // would miss the change.
  emit button.clicked(on);
}

// Sets one control; the reason when it cannot be set.
std::string setControl(QWidget& control, const Selection& s) {
  // Casts that do not fit the control give null, and the kind of the selection then decides which
  // of the others may be used. An empty return means that the control was set; any other text is
  // the reason for the caller's problem line.
  const TARLO::Kind kind = TARLO::KindOf(s.kind);
  auto* edit = qobject_cast<QLineEdit*>(&control);
  auto* combo = qobject_cast<QComboBox*>(&control);
  auto* list = qobject_cast<QListWidget*>(&control);
  auto* slider = qobject_cast<QAbstractSlider*>(&control);
  auto* spin = qobject_cast<QSpinBox*>(&control);
  auto* button = qobject_cast<QAbstractButton*>(&control);
  const QString value = platform::fromCp1252(s.value);

  // The box is asked before it is changed, so after a refusal it still shows its old text. Only an
  // editable combo box takes a free text; this sets its edit line and chooses no entry.
  auto setText = [](QWidget& target, const QString& text) -> std::string {
    if (auto* box = qobject_cast<QLineEdit*>(&target)) {
      const std::string refused = boxRefuses(*box, text);
      if (!refused.empty()) return refused;
      box->setText(text);
      return {};
    }
    auto* combo = qobject_cast<QComboBox*>(&target);
    if (combo && combo->isEditable()) {
      if (combo->lineEdit()) {
        const std::string refused = boxRefuses(*combo->lineEdit(), text);
        if (!refused.empty()) return refused;
      }
      combo->setEditText(text);
      return {};
    }
    return "a list without a text of its own takes an entry (kind lc or li)";
  };

  switch (kind) {
    case TARLO::Kind::Number: {
      const auto number = numberOf(s.value);
      if (!number) return "the value " + quoted(s.value) + " is beyond the number range";
      if (edit || combo) return setText(control, QString::fromStdString(boxNumber(*number)));
      if (slider || spin) {
        const auto whole = wholeNumberOf(s.value);
        // The limits are tested here because setValue pulls a value into the range silently: on a
        // slider from 0 to 100, the value 150 would be stored as 100 instead of being reported.
        const int low = slider ? slider->minimum() : spin->minimum();
        const int high = slider ? slider->maximum() : spin->maximum();
        if (!whole || *whole < low || *whole > high)
          return "the value " + quoted(s.value) + " is outside " + std::to_string(low) + " to " + std::to_string(high);
        if (slider) slider->setValue(*whole);
        else spin->setValue(*whole);
        return {};
      }
      if (button && button->isCheckable()) {
        // A check box is also an abstract button, so it has to be recognised first. It takes 0 or
        // 1 only, whereas for other checkable buttons any number but zero means on, -1 included.
        if (qobject_cast<QCheckBox*>(button)) {
          const auto whole = wholeNumberOf(s.value);
          if (!whole || *whole < 0 || *whole > 1) return "a check box takes 0 or 1, not " + quoted(s.value);
          setChecked(*button, *whole == 1);
        } else {
          setChecked(*button, *number != 0);
        }
        return {};
      }
      if (list) return "a list takes an entry (kind lc or li), not a number";
      break;
    }
    case TARLO::Kind::Text:
      if (edit || combo) return setText(control, value);
      if (slider || spin || button) return "the control holds a number (kind d), not a text";
      if (list) return "a list takes an entry (kind lc or li), not a text";
      break;
    case TARLO::Kind::ListText:
    case TARLO::Kind::ListIndex: {
      if (!combo && !list) return "the kind " + quoted(s.kind) + " sets a list, and this control is none";
      const std::vector<std::string> entries = entriesOf(control);
      int index = -1;
      if (kind == TARLO::Kind::ListText) {
        // The match gives a position in entries, which chooseEntry then uses as the row. A
        // negative result means that no entry matched.
        index = TARLO::FindListItem(entries, s.value);
        if (index < 0)
          return entries.empty() ? "the list is empty, so no entry matches " + quoted(TORVE1::Trim(s.value))
                                 : "no entry of the list matches " + quoted(TORVE1::Trim(s.value));
      } else {
        const auto whole = wholeNumberOf(TORVE1::Trim(s.value));
        // With three entries the indices -1 to 2 are taken, and with an empty list only -1, which
        // leaves the list without a choice. The cast keeps the comparison signed; against the
        // unsigned size, -1 would turn into a huge number and be refused.
        if (!whole || *whole < -1 || *whole >= static_cast<int>(entries.size()))
          return "the index " + quoted(TORVE1::Trim(s.value)) + " is outside the list's -1 to " +
                 std::to_string(static_cast<int>(entries.size()) - 1);
        index = *whole;
      }
      chooseEntry(control, index);
      return {};
    }
    case TARLO::Kind::Unknown: return "the kind " + quoted(s.kind) + " is none of h, d, lc, li, b";
  }
  // Reached when a number or a text is meant for a widget that none of the casts recognised, or a
  // number for a button that cannot be checked.
  return "the batch mode cannot set a control of this kind";
}

// A selection from an empty catalogue row: nothing to set.
bool blank(const Selection& s) { return TORVE1::Trim(s.formKey).empty() && TORVE1::Trim(s.controlKey).empty(); }

// ---- Checking before anything is set --------------------------------------------------

void checkSelections(const InputFiles& files, const std::vector<Selection>& selections,
                     std::vector<std::string>& problems) {
  // Problems are collected rather than stopping at the first, at most one for each selection, so
  // one run reports them together. Only the names and kinds are compared with the tables, and no
  // form's load() is called here. Whether the loaded form really has the control, and whether it
  // accepts the value, shows only in setControls.
  for (const Selection& s : selections) {
    if (blank(s)) continue;
    const std::string where = lineOf(files.catalogue, s.catalogueLine) + " (set by " +
                              files.changes.filename().string() + " line " + std::to_string(s.changeLine) + "): ";
    const TARLO::EditionForm* form = TARLO::FindEditionForm(s.formKey);
    if (!form) {
      problems.push_back(where + "the form " + quoted(TORVE1::Trim(s.formKey)) +
                         " is not one the batch mode sets (" + knownForms() + ")");
      continue;
    }
    if (!StartForm::FindForm(form->formName)) {
      problems.push_back(where + "the form " + form->formName + " is not part of this version of Corvane");
      continue;
    }
    if (TARLO::ControlName(*form, s.controlKey).empty()) {
      problems.push_back(where + "the form " + form->formName + " has no control " +
                         quoted(TORVE1::Trim(s.controlKey)) + " that the batch mode sets (" + listOf(form->controls) +
                         ")");
      continue;
    }
    if (TARLO::KindOf(s.kind) == TARLO::Kind::Unknown)
      problems.push_back(where + "control " + TARLO::ControlName(*form, s.controlKey) + " of the form " +
                         form->formName + ": the kind " + quoted(TORVE1::Trim(s.kind)) +
                         " is none of h, d, lc, li, b");
  }
}

// ---- Setting -------------------------------------------------------------------------

// SetControls: the selections form by form, each form's final button after
// its values; the first problem stops it.
std::string setControls(const InputFiles& files, const std::vector<Selection>& selections) {
  if (selections.empty()) return {};
  for (const TARLO::SelectedForm& group : TARLO::SelectedForms(selections)) {
    // The pointer turns null by itself when the dialog is destroyed, for instance by a handler
    // that a value set off. The test before the final button relies on this.
    QPointer<QDialog> form;
    std::string formName;
    std::vector<const Selection*> applied;
    for (const Selection& s : selections) {
      // The selections of one form need not stand together in the list; they are picked out here
      // in their own order and blank ones are skipped.
      if (TORVE1::Trim(s.formKey) != TORVE1::Trim(group.formKey) || blank(s)) continue;
      // Each selection gets a watch of its own, which is read twice: after the form was fetched,
      // and again after its value was set. A box can therefore be blamed on the loading or on this
      // one value.
      Dialogs::BoxWatch watch;
      const TARLO::Resolved resolved = TARLO::ResolveControl(s.formKey, s.controlKey);
      const TARLO::EditionForm* row = TARLO::FindEditionForm(s.formKey);
      formName = row ? row->formName : TORVE1::Trim(s.formKey);
      const std::string controlName = row ? TARLO::ControlName(*row, s.controlKey) : TORVE1::Trim(s.controlKey);
      // Tested before the missing control, so a box shown while loading is what gets reported even
      // if the control was not found either.
      if (watch.count() > 0)
        return at(files, s, formName, controlName) + "the form showed " + boxText(watch, 0) + " when it was loaded";
      if (!resolved.control) return at(files, s, formName, controlName) + resolved.problem;
      form = resolved.form;
      const std::string refused = setControl(*resolved.control, s);
      if (!refused.empty()) return at(files, s, formName, controlName) + refused;
      if (watch.count() > 0)
        return at(files, s, formName, controlName) + "the value " + quoted(s.value) + " was refused with " +
               boxText(watch, 0);
      // Pointers into the caller's vector, which stays unchanged throughout. They supply the line
      // numbers and control names if the final button fails.
      applied.push_back(&s);
    }

    // A form without a final button keeps the values as set, and a group made up of blank
    // selections alone gets no click.
    const char* buttonName = TARLO::FinalButtonName(group.finalButton);
    if (!buttonName || applied.empty()) continue;
    std::string lines, controls;
    for (const Selection* s : applied) {
      lines += (lines.empty() ? "" : ", ") + std::to_string(s->changeLine);
      const TARLO::EditionForm* row = TARLO::FindEditionForm(s->formKey);
      // row cannot be null here, because a selection is added to applied only after ResolveControl
      // found a row for the same form key.
      controls += (controls.empty() ? "" : ", ") + TARLO::ControlName(*row, s->controlKey);
    }
    const std::string where = files.changes.string() + (applied.size() > 1 ? " lines " : " line ") + lines +
                              ", form " + formName + " (" + controls + "), button " + buttonName + ": ";
    const StartForm::FormEntry* entry = StartForm::FindForm(formName);
    // isLoaded() is asked before load(), so that the test does not itself bring back a form that
    // has closed. The comparison of addresses also catches a form that closed and was loaded anew,
    // whose boxes would not hold the values just set.
    if (!form || !entry || !entry->isLoaded() || &entry->load() != form.data())
      return where + "the form closed before its button was pressed";
    auto* button = childNamed<QAbstractButton>(*form, buttonName);
    if (!button) return where + "the form has no such button";
    // click() on a disabled button does nothing and reports nothing, so without this test the
    // values would seem to have been accepted.
    if (!button->isEnabled()) return where + "the button is disabled, so the form did not take its values";
    // A new watch, so that only boxes shown by the button's own handler count as a refusal of the
    // values.
    Dialogs::BoxWatch watch;
    button->click();
    if (watch.count() > 0) return where + "the form refused its values with " + boxText(watch, 0);
  }
  return {};
}

// On failure the result is empty and problem holds the text of the reader, or a general one if the
// reader gave none; on success problem is left alone.
std::optional<std::vector<std::string>> readLines(const fs::path& file, std::string& problem) {
  std::string error;
  const auto bytes = platform::readFile(file, &error);
  if (!bytes) {
    problem = error.empty() ? file.string() + " cannot be read" : error;
    return std::nullopt;
  }
  // The lines are brought to code page 1252 here, the form in which keys and values are compared
  // further on and which quoted() expects.
  return platform::splitLines(platform::externalToCp1252(*bytes));
}

}  // namespace

namespace TARLO {

// Either control is set or problem says why not. The form is loaded only after the tables know
// both the form and the control, so an unknown key has no side effect on the forms. form is set
// even when the control is then not found in it.
Resolved ResolveControl(const std::string& formKey, const std::string& controlKey) {
  Resolved resolved;
  const EditionForm* row = FindEditionForm(formKey);
  if (!row) {
    resolved.problem = "the form is not one the batch mode sets";
    return resolved;
  }
  const StartForm::FormEntry* entry = StartForm::FindForm(row->formName);
  if (!entry) {
    resolved.problem = "the form is not part of this version of Corvane";
    return resolved;
  }
  const std::string name = ControlName(*row, controlKey);
  if (name.empty()) {
    resolved.problem = "the batch mode does not set this control";
    return resolved;
  }
  QDialog& form = entry->load();
  resolved.form = &form;
  resolved.control = childNamed<QWidget>(form, name);
  if (!resolved.control) resolved.problem = "the form has no such control";
  return resolved;
}

// Runs in three stages: find and read the two files, check the whole request, then set the forms.
// A missing changes file is no problem and leaves filesFound false, whereas a changes file without
// its catalogue is one.
ApplyOutcome ApplyFormsControls() {
  ApplyOutcome outcome;
  const fs::path library(TORVE1::LibraryPath);
  InputFiles files{platform::resolve(library / kCatalogueFileName).value_or(library / kCatalogueFileName),
                   platform::resolve(library / kChangesFileName).value_or(library / kChangesFileName)};
  const bool haveCatalogue = TORVE1::FileExists(files.catalogue);
  const bool haveChanges = TORVE1::FileExists(files.changes);
  if (!haveChanges) return outcome;  // nothing to change: the working case as start-up left it
  if (!haveCatalogue) {
    outcome.problems.push_back(files.changes.string() + ": there is no control catalogue " +
                               files.catalogue.string() + " to apply its changes with");
    return outcome;
  }
  outcome.filesFound = true;

  std::string problem;
  const auto catalogueLines = readLines(files.catalogue, problem);
  // The changes are read only after the catalogue was, so problem holds the first failure and is
  // not overwritten by a second.
  const auto changeLines = catalogueLines ? readLines(files.changes, problem) : std::nullopt;
  if (!catalogueLines || !changeLines) {
    outcome.problems.push_back(problem);
    return outcome;
  }
  const Catalogue catalogue = ReadCatalogue(*catalogueLines);
  const std::vector<Change> changes = ReadChanges(*changeLines);

  // Everything the files ask for is checked before anything is set.
  for (const Change& change : UnmatchedChanges(catalogue, changes))
    outcome.problems.push_back(lineOf(files.changes, change.line) + ": no row of " +
                               files.catalogue.filename().string() + " has the group " +
                               quoted(TORVE1::Trim(change.fields[0])) + " and the item " +
                               quoted(TORVE1::Trim(change.fields[1])));
  // Pass 0 applies to both calculation kinds, and pass 1 is added only for kind 2. Both are chosen
  // and checked before the first is set, so a mistake in pass 1 is found while the forms are still
  // untouched.
  const std::vector<Selection> pass0 = SelectChanges(catalogue, changes, 0);
  const std::vector<Selection> pass1 =
      TORVE1::CalculationKind == 2 ? SelectChanges(catalogue, changes, 1) : std::vector<Selection>{};
  checkSelections(files, pass0, outcome.problems);
  checkSelections(files, pass1, outcome.problems);
  if (!outcome.problems.empty()) return outcome;

  // Pass 1 starts only after pass 0 went through completely. A problem found while setting does
  // not undo the forms already set; the caller then ends the run without calculating.
  problem = setControls(files, pass0);
  if (problem.empty()) problem = setControls(files, pass1);
  if (!problem.empty()) outcome.problems.push_back(problem);
  return outcome;
}

}  // namespace TARLO

// ---- The run ----------------------------------------------------------------------------

namespace {

void report(const std::string& line) {
  std::fprintf(stderr, "corvane: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

// The list covers both calculation kinds, so removing the results for one kind clears the files of
// the other as well.
std::vector<std::string> Startup::EditionResultFiles() {
  return {TARLO::kUgTFileName, F_Gvalue::kMonthlyFileName, "Vol_load_Shade.txt", "Vol_load_NoShade.txt"};
}

// Works at the start of a run and again after a failure. A file that does not exist is passed
// over.
void Startup::RemoveEditionResults() {
  for (const std::string& name : EditionResultFiles())
    if (const auto file = platform::resolve(fs::path(TORVE1::LibraryPath) / name)) {
      std::error_code ignored;
      fs::remove(*file, ignored);
    }
}

// Every way out goes through M_CloseTorve_Click, so the main window closes whatever happened. The
// exit status becomes 2 when the forms could not be set and 1 when the calculation left no usable
// results; after a good run it keeps its starting value 0.
void Startup::RunEditionBatch(StartForm& window) {
  // Results of an earlier run must never pass for this one's.
  RemoveEditionResults();
  // Opened before any form is touched and read after the calculation, because a message that
  // nobody could answer makes the results doubtful even if the calculation says it completed.
  Dialogs::BoxWatch watch;

  const TARLO::ApplyOutcome applied = TARLO::ApplyFormsControls();
  if (!applied.ok()) {
    for (const std::string& problem : applied.problems) report(problem);
    report("nothing was calculated");
    // The status is set before the window closes, since the close is what ends the program.
    ProgramExitStatus = 2;
    RemoveEditionResults();
    window.M_CloseTorve_Click();
    return;
  }

  bool completed = false;
  std::vector<std::string> results;
  const fs::path library(TORVE1::LibraryPath);
  if (TORVE1::CalculationKind == 1) {
    // The g-value form puts the outer wall and frame back when it unloads,
    // before the working case goes.
    F_Gvalue& gvalue = F_Gvalue::Load();
    gvalue.cbCalculate_Click();
    // Read before Unload, because these answers belong to the form's instance. A run counts only
    // if it completed and also left no problem text.
    completed = gvalue.LastRunCompleted() && gvalue.LastRunProblem().empty();
    F_Gvalue::Unload();
    results = {F_Gvalue::kMonthlyFileName};
  } else {
    F_Detailed& detailed = F_Detailed::Load();
    detailed.bDetailed_Click();
    completed = detailed.LastRunCompleted() && detailed.LastRunProblem().empty();
    results = {"Vol_load_Shade.txt", "Vol_load_NoShade.txt"};
  }
  // A calculation that reports success must still show its files. The loop goes on after a missing
  // or empty one, so each faulty file gets its own line.
  if (completed)
    for (const std::string& name : results) {
      const auto file = platform::resolve(library / name);
      if (!file) {
        report("the calculation ended without writing " + (library / name).string());
        completed = false;
        continue;
      }
      // The g-value results keep only the months in which the window had
      // sun, a gain and sun through it: a file without a month is no result.
      const auto bytes = platform::readFile(*file);
      // A file of nothing but blanks, tabs and line ends counts as empty, the same as one that
      // cannot be read.
      if (!bytes || bytes->find_first_not_of(" \t\r\n") == std::string::npos) {
        report("the calculation wrote no results into " + file->string() +
               (TORVE1::CalculationKind == 1
                    ? ": no month of the run had sun on the window, a gain through it and sun passing it"
                    : ""));
        completed = false;
      }
    }
  if (completed && watch.count() > 0) {
    report("the calculation showed " + std::to_string(watch.count()) +
           (watch.count() == 1 ? " message" : " messages") + " that nobody could answer; its results are not kept");
    completed = false;
  }
  // The earlier failures of the calculation meet here. The result files are deleted so that a
  // partly written one cannot be taken for a finished result.
  if (!completed) {
    report("the edition batch run has no results");
    ProgramExitStatus = 1;
    RemoveEditionResults();
  }
  window.M_CloseTorve_Click();
}
