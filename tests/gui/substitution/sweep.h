// Hostile values put into the fields of a file the front end reads, one at
// a time, each followed by the steps of the front end that read the file,
// run in process on an installed tree.
//
// A step passes when it
//   - returns (an exception out of it would end the program),
//   - writes no non-finite number into any file (a copy of the text put in
//     is no number the program made), and
//   - names the file in every box and every problem that the hostile value
//     brought (what the untouched file gives already is not counted), and
//   - where the sweep says the value must be refused, brings at least one.
// Every file below the watched folders is put back after each value.
//
// Three ways to sweep a file: field by field (every field, every value),
// by kind (every field of one kind at once, for steps that cost too much to
// run per field: the fields of one kind are read by the same code), and
// whole (every number of the file at once, for the program's named steps).
#pragma once

#include "foundation/dialogs.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sweep {

namespace fs = std::filesystem;

// The values put into a field that holds a number, and into one that holds
// a text (a name, a path).
const std::vector<std::string>& NumberValues();
const std::vector<std::string>& TextValues();

// A field of a text file: a piece between separators, blanks trimmed.
struct Field {
  int line = 0;   // from 1
  int index = 0;  // its place among the line's pieces, from 0
  std::size_t begin = 0, end = 0;  // in the whole text
  std::string text;
  bool number = false;  // reads whole as a decimal number
};

// The fields of a text; empty pieces are no fields. `separators` are the
// characters between fields ("\t," for the libraries and case files); a
// line holding `keyValue` (the settings file's '=') has one field, the text
// after it.
std::vector<Field> Fields(const std::string& text, const std::string& separators = "\t,", char keyValue = '\0');

// The text with each given field replaced by `value`.
std::string Substituted(const std::string& text, const std::vector<const Field*>& fields, const std::string& value);

// Non-finite words in a text ("nan", "inf", "infinity", "1.#INF", ...,
// any letter case), except those exactly equal to `putIn`.
std::vector<std::string> NonFiniteWords(const std::string& text, const std::string& putIn);

// One step of the front end: it runs what the program runs and returns the
// problems its readers reported (which must name the file as boxes must).
struct Step {
  std::string name;
  std::function<std::vector<std::string>()> run;
};
inline std::vector<std::string> NoProblems() { return {}; }

// The dialog seam of the sweeps: every box is recorded and answered as a
// person closing it would (Cancel, No or OK; an empty text); a modal form
// runs the action given for its name, others are closed at once.
class RecordingSeam final : public Dialogs::Seam {
 public:
  struct Box {
    QString text;  // prompt and title, or the form's name
  };
  std::map<QString, std::function<void(QDialog&)>> formActions;
  std::vector<Box> boxes;

  int messageBox(const QString& prompt, int style, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  int showModal(QDialog& form) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString folderName(const QString& caption, const QString& folder) override;
  std::optional<QColor> color(const QColor& initial, const QString& caption) override;
  bool print(QPrinter& printer, const QString& caption) override;
};

// The files and folders below some folders (and single files), kept so
// that everything a step changed can be found and put back.
class Tree {
 public:
  explicit Tree(std::vector<fs::path> roots);
  // The files that differ from the kept state (new ones included), with
  // their bytes now.
  std::map<fs::path, std::string> changed();
  // Puts every kept file back and removes what is new.
  void restore();
  // Takes the state now as the kept one.
  void keep();
  // The names of the kept files.
  std::set<std::string> names() const;

 private:
  struct Entry {
    bool folder = false;
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    std::string bytes;
  };
  std::map<fs::path, Entry> scan(bool withBytes) const;
  std::vector<fs::path> roots_;
  std::map<fs::path, Entry> kept_;
  std::optional<std::map<fs::path, Entry>> now_;  // the scan of changed(), for restore()
};

// Sweeps one file with some steps. `cleanUp` runs after every step (the
// forms a step left loaded go).
class Sweeper {
 public:
  Sweeper(fs::path file, std::vector<Step> steps, Tree& tree, RecordingSeam& seam, std::function<void()> cleanUp);

  // Every field (those `take` keeps, when given), every value.
  void FieldByField(const std::function<bool(const Field&)>& take = {});
  // Every value into all fields of one kind at once, kind by kind (fields
  // `kindOf` gives no kind are passed over).
  void ByKind(const std::function<std::optional<std::string>(const Field&)>& kindOf);
  // Every value into all number fields at once, then every text value into
  // all text fields at once.
  void Whole();

  // How many texts were tried.
  int Runs() const { return runs_; }

  std::string separators = "\t,";
  char keyValue = '\0';
  // The steps only read (the plain readers): the tree is not looked
  // through after each value, only the swept file is put back.
  bool readersOnly = false;
  // Other names the file goes by in the steps' messages (a copy the steps
  // make of it and then read: BaseWalls.Lib as Walls.Lib).
  std::vector<std::string> aliases;
  // Field by field: the values that must be refused where they stand (a
  // problem or box of some step names this file), since no program could
  // take them for what the field means; any other may be taken in silence.
  std::function<bool(const Field&, const std::string& value)> mustRefuse;

 private:
  void baseline();
  void tryText(const std::string& text, const std::string& value, const std::string& what, bool refuse = false);
  bool namesFile(const QString& text) const;
  bool namesAnyFile(const QString& text) const;

  fs::path file_;
  std::string original_;
  std::vector<Step> steps_;
  Tree& tree_;
  RecordingSeam& seam_;
  std::function<void()> cleanUp_;
  // What each step shows and reports on the untouched file.
  std::vector<std::multiset<QString>> baseline_;
  std::set<QString> fileNames_;  // of every file of the tree, for messages naming another file
  bool baselined_ = false;
  int runs_ = 0;
  int failures_ = 0;
};

}  // namespace sweep
