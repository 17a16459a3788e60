/*
 * Puts hostile values into the fields of a data file and runs the given steps on each altered
 * copy. Fields cuts the text into pieces with their offsets, Substituted writes a value over them,
 * and tryText runs the steps and judges what they threw, showed and wrote. The first sweep records
 * a baseline of messages from the delivered file, which are then excused. RecordingSeam answers
 * dialogs without a person and keeps their texts. Tree remembers the files, finds what a run
 * changed and puts it back, so that each value meets the same start.
 */
#include "sweep.h"

#include "foundation/steptrap.h"
#include "test_env.h"

#include <QDialog>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

namespace sweep {

namespace {

// Takes an optional sign, digits with an optional point, and an optional exponent: "-1.5E+3", ".5"
// and "5." are numbers. "1E", a lone "+" and "NaN" are not. The answer decides which list of
// values a field gets.
bool isNumberText(const std::string& t) {
  if (t.empty()) return false;
  std::size_t k = 0;
  if (t[k] == '+' || t[k] == '-') ++k;
  std::size_t digits = 0;
  while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++digits;
  if (k < t.size() && t[k] == '.') {
    ++k;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < t.size() && (t[k] == 'E' || t[k] == 'e')) {
    ++k;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    std::size_t exponent = 0;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++exponent;
    if (exponent == 0) return false;
  }
  return k == t.size();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A sweeper prints its first 12 faults and goes on counting. The sweeps then add one line with the
// number left over.
constexpr int kReportedFailures = 12;

// The sweeps rewrite the tree's files after every value: where the machine
// has a folder in memory, their temporary tree goes there.
const bool kTreeInMemory = [] {
  // Runs as the program's statics are set up, before any test asks for a temporary folder. A
  // TMPDIR that is already set is kept.
  struct stat st {};
  if (std::getenv("TMPDIR") || ::stat("/dev/shm", &st) != 0 || !S_ISDIR(st.st_mode) || ::access("/dev/shm", W_OK) != 0)
    return false;
  return ::setenv("TMPDIR", "/dev/shm", 0) == 0;
}();

}  // namespace

// The words and 1E400 have no finite double. 2147483648 and 9223372036854775808 are one above the
// largest signed 32-bit and 64-bit integers. The 300 nines fit a double, at about 1E300, but no
// integer type. The empty text and the lone sign hold no digits.
const std::vector<std::string>& NumberValues() {
  static const std::vector<std::string> values = {
      "NaN", "Inf", "1E400", "-1", "2147483648", "9223372036854775808", "", "-", std::string(300, '9')};
  return values;
}

const std::vector<std::string>& TextValues() {
  static const std::vector<std::string> values = {"", "-", std::string(300, 'X')};
  return values;
}

// The offsets begin and end point into the whole text and leave out the blanks around a piece, so
// a substitution keeps the spacing and the line ends. Line numbers count from 1, piece indexes
// from 0.
std::vector<Field> Fields(const std::string& text, const std::string& separators, char keyValue) {
  std::vector<Field> fields;
  int lineNumber = 0;
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    ++lineNumber;
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::size_t contentEnd = lineEnd;
    if (contentEnd > lineStart && text[contentEnd - 1] == '\r') --contentEnd;
    std::size_t from = lineStart;
    bool pieces = true;
    if (keyValue != '\0') {
      // The search may run on into a later line when this one has no sign, which is why the place
      // found is held against contentEnd.
      const std::size_t sign = text.find(keyValue, lineStart);
      const bool comment = lineStart < contentEnd && (text[lineStart] == ';' || text[lineStart] == '#' ||
                                                      text[lineStart] == '[');
      pieces = false;
      if (!comment && sign != std::string::npos && sign < contentEnd) {
        std::size_t b = sign + 1, e = contentEnd;
        while (b < e && text[b] == ' ') ++b;
        while (e > b && text[e - 1] == ' ') --e;
        if (b < e) {
          const std::string piece = text.substr(b, e - b);
          fields.push_back({lineNumber, 0, b, e, piece, isNumberText(piece)});
        }
      }
    }
    // Empty pieces raise the index but give no field: "7,,x" yields the indexes 0 and 2. The
    // callers' column numbers depend on this. Without separators the line is one piece.
    int index = 0;
    while (pieces && from <= contentEnd) {
      std::size_t to = from;
      while (to < contentEnd && separators.find(text[to]) == std::string::npos) ++to;
      std::size_t b = from, e = to;
      while (b < e && text[b] == ' ') ++b;
      while (e > b && text[e - 1] == ' ') --e;
      if (b < e) {
        const std::string piece = text.substr(b, e - b);
        fields.push_back({lineNumber, index, b, e, piece, isNumberText(piece)});
      }
      ++index;
      if (to >= contentEnd) break;
      from = to + 1;
    }
    lineStart = lineEnd + 1;
  }
  return fields;
}

std::string Substituted(const std::string& text, const std::vector<const Field*>& fields, const std::string& value) {
  std::vector<const Field*> ordered = fields;
  // Replaced from the back, so the offsets of fields still to come stay right. In "1,2" the fields
  // begin at 0 and 2; putting "NaN" at 0 first would move the second one to 4. The fields must not
  // overlap.
  std::sort(ordered.begin(), ordered.end(), [](const Field* a, const Field* b) { return a->begin > b->begin; });
  std::string out = text;
  for (const Field* f : ordered) out.replace(f->begin, f->end - f->begin, value);
  return out;
}

// Looks at whole runs of letters, so "Info" is no hit while "nan" or the INF in "1.#INF" is. The
// put-in value is excused when it comes back letter for letter: after "NaN", a written "NaN"
// passes, but "nan" shows that a number was parsed and printed again.
std::vector<std::string> NonFiniteWords(const std::string& text, const std::string& putIn) {
  std::vector<std::string> found;
  if (text.find('\0') != std::string::npos) return found;  // a binary file
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!letter(text[i]) || (i > 0 && letter(text[i - 1]))) continue;
    std::size_t j = i;
    while (j < text.size() && letter(text[j])) ++j;
    const std::string word = text.substr(i, j - i);
    const std::string w = lower(word);
    const bool afterHash = i > 0 && text[i - 1] == '#';
    const bool nonFinite = w == "nan" || w == "inf" || w == "infinity" ||
                           (afterHash && (w == "inf" || w == "qnan" || w == "ind" || w == "snan"));
    if (nonFinite && !(word == putIn && !afterHash)) found.push_back(afterHash ? "#" + word : word);
    i = j;
  }
  return found;
}

// ---- The seam ------------------------------------------------------------------

int RecordingSeam::messageBox(const QString& prompt, int style, const QString& title) {
  // The text is kept for the judging in tryText, and the answer is the cancelling one for the
  // box's buttons, so that no step waits or goes ahead on a question.
  boxes.push_back({title + QStringLiteral(": ") + prompt});
  return Dialogs::CancelAnswer(style);
}
QString RecordingSeam::inputBox(const QString& prompt, const QString& title, const QString&) {
  boxes.push_back({title + QStringLiteral(": ") + prompt});
  return {};
}
int RecordingSeam::showModal(QDialog& form) {
  // A form the step expects is handled by its action, and the result that leaves is returned. Any
  // other form is recorded like a box and rejected, so it counts as a fault unless the baseline
  // showed it too.
  const auto action = formActions.find(form.objectName());
  if (action != formActions.end() && action->second) {
    action->second(form);
    return form.result();
  }
  boxes.push_back({QStringLiteral("form ") + form.objectName()});
  form.reject();
  return QDialog::Rejected;
}
QString RecordingSeam::openFileName(const QString& caption, const QString&, const QString&) {
  boxes.push_back({caption});
  return {};
}
QString RecordingSeam::saveFileName(const QString& caption, const QString&, const QString&) {
  boxes.push_back({caption});
  return {};
}
QString RecordingSeam::folderName(const QString& caption, const QString&) {
  boxes.push_back({caption});
  return {};
}
std::optional<QColor> RecordingSeam::color(const QColor&, const QString& caption) {
  boxes.push_back({caption});
  return std::nullopt;
}
bool RecordingSeam::print(QPrinter&, const QString& caption) {
  boxes.push_back({caption});
  return false;
}

// ---- The tree ------------------------------------------------------------------

Tree::Tree(std::vector<fs::path> roots) : roots_(std::move(roots)) { keep(); }

// Lists the roots and all below them; a root that doesn't exist is skipped. As lstat doesn't
// follow links, a link is entered with size 0 and not walked into. The bytes are read for keep
// alone, as reading all files after every value would be slow.
std::map<fs::path, Tree::Entry> Tree::scan(bool withBytes) const {
  std::map<fs::path, Entry> entries;
  // One lstat an entry: the scan runs after every value.
  auto add = [&](const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return false;
    Entry e;
    e.folder = S_ISDIR(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      e.size = static_cast<std::uintmax_t>(st.st_size);
      e.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      if (withBytes) e.bytes = testenv::readRaw(p);
    }
    entries[p] = std::move(e);
    return true;
  };
  std::function<void(const fs::path&)> walk = [&](const fs::path& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const fs::path p = folder / name;
      if (add(p) && entries[p].folder) walk(p);
    }
    ::closedir(d);
  };
  for (const fs::path& root : roots_)
    if (add(root) && entries[root].folder) walk(root);
  return entries;
}

// Makes the present files the state that restore goes back to. A test that prepares files must
// call it afterwards, or restore takes them away.
void Tree::keep() { kept_ = scan(true); }

std::set<std::string> Tree::names() const {
  std::set<std::string> out;
  for (const auto& [path, e] : kept_)
    if (!e.folder) out.insert(path.filename().string());
  return out;
}

// Gives the files that are new or hold other bytes than the kept ones; deleted files are not
// reported. Same size and time count as unchanged without a read. The scan stays in now_ for the
// restore that follows.
std::map<fs::path, std::string> Tree::changed() {
  now_ = scan(false);
  std::map<fs::path, std::string> out;
  for (const auto& [path, e] : *now_) {
    if (e.folder) continue;
    const auto was = kept_.find(path);
    if (was != kept_.end() && !was->second.folder && was->second.size == e.size && was->second.mtime == e.mtime)
      continue;
    std::string bytes = testenv::readRaw(path);
    if (was != kept_.end() && was->second.bytes == bytes) continue;
    out[path] = std::move(bytes);
  }
  return out;
}

void Tree::restore() {
  // Uses the scan that changed left, if there is one, so nothing may write to the tree between the
  // two calls.
  const auto now = now_ ? std::move(*now_) : scan(false);
  now_.reset();
  // What is new goes, files before folders (deepest first).
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!kept_.count(it->first)) {
      std::error_code ec;
      fs::remove_all(it->first, ec);
    }
  // The map's order puts a folder ahead of what lies in it, so a folder is there again before its
  // files are written.
  for (auto& [path, e] : kept_) {
    std::error_code ec;
    const auto n = now.find(path);
    if (e.folder) {
      if (n == now.end() || !n->second.folder) {
        fs::remove(path, ec);
        fs::create_directories(path, ec);
      }
      continue;
    }
    if (n != now.end() && !n->second.folder && n->second.size == e.size && n->second.mtime == e.mtime) continue;
    if (n != now.end() && n->second.folder) fs::remove_all(path, ec);
    if (n == now.end() || testenv::readRaw(path) != e.bytes) testenv::writeRaw(path, e.bytes);
    // A rewritten file has a new time. It is noted as the kept one, or every later scan would take
    // the file for touched and read it again.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      e.size = static_cast<std::uintmax_t>(st.st_size);
      e.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
  }
}

// ---- The sweeper ---------------------------------------------------------------

Sweeper::Sweeper(fs::path file, std::vector<Step> steps, Tree& tree, RecordingSeam& seam,
                 std::function<void()> cleanUp)
    : file_(std::move(file)), steps_(std::move(steps)), tree_(tree), seam_(seam), cleanUp_(std::move(cleanUp)) {
  // Read once, here. The file must already be in the state the sweep starts from, as all
  // substitutions are made in this text.
  original_ = testenv::readRaw(file_);
}

bool Sweeper::namesFile(const QString& text) const {
  if (text.contains(QString::fromStdString(file_.filename().string()), Qt::CaseInsensitive)) return true;
  for (const auto& alias : aliases)
    if (text.contains(QString::fromStdString(alias), Qt::CaseInsensitive)) return true;
  return false;
}

// Tells a message about some file of the tree from one that names none. A step may speak of other
// files as well, as long as one of its new messages names the swept one.
bool Sweeper::namesAnyFile(const QString& text) const {
  for (const QString& name : fileNames_)
    if (text.contains(name, Qt::CaseInsensitive)) return true;
  return namesFile(text);
}

void Sweeper::baseline() {
  if (baselined_) return;
  baselined_ = true;
  // Short names and names without a dot are left out, as they could turn up by chance in a message
  // that names no file.
  for (const auto& name : tree_.names())
    if (name.size() > 4 && name.find('.') != std::string::npos) fileNames_.insert(QString::fromStdString(name));
  testenv::writeRaw(file_, original_);
  for (const Step& step : steps_) {
    // A multiset, so that a message the delivered file brings twice is excused twice and a third
    // one counts as new.
    std::multiset<QString> seen;
    seam_.boxes.clear();
    try {
      for (const auto& p : step.run()) seen.insert(QString::fromStdString(p));
    } catch (const std::exception& e) {
      ADD_FAILURE() << file_.filename().string() << " as delivered: " << step.name << " threw: " << e.what();
    }
    for (const auto& box : seam_.boxes) seen.insert(box.text);
    if (cleanUp_) cleanUp_();
    // One entry for each step, also when the step threw, since tryText looks them up by the step's
    // index.
    baseline_.push_back(std::move(seen));
  }
  tree_.restore();
}

void Sweeper::tryText(const std::string& text, const std::string& value, const std::string& what, bool refuse) {
  ++runs_;
  testenv::writeRaw(file_, text);
  std::vector<std::string> faults;
  bool refused = false;  // a step said so, naming this file
  for (std::size_t s = 0; s < steps_.size(); ++s) {
    const Step& step = steps_[s];
    seam_.boxes.clear();
    std::vector<std::string> problems;
    // A trap swallows the exception, so the catch below wouldn't see it. The rise of the count
    // gives it away.
    const std::uint64_t trapsBefore = StepTrap::CaughtCount();
    try {
      problems = step.run();
    } catch (const std::exception& e) {
      faults.push_back(step.name + " threw: " + e.what());
    } catch (...) {
      faults.push_back(step.name + " threw an exception of unknown kind");
    }
    // A trap that caught something: the code below it threw.
    if (StepTrap::CaughtCount() != trapsBefore)
      faults.push_back(step.name + ": a trap caught what the step threw");
    // What the value brought: each names a file, one of them this file.
    std::multiset<QString> expected = baseline_[s];
    std::vector<QString> brought;
    auto judge = [&](const QString& shown, const char* kind) {
      const auto same = expected.find(shown);
      if (same != expected.end()) {
        expected.erase(same);
        return;
      }
      brought.push_back(shown);
      if (!namesAnyFile(shown)) faults.push_back(step.name + ": a " + kind + " names no file: " + shown.toStdString());
    };
    for (const auto& p : problems) judge(QString::fromStdString(p), "problem");
    for (const auto& box : seam_.boxes) judge(box.text, "box");
    // When a step shows something new, at least one of those messages must name this file.
    // Otherwise the user would be sent to look in the wrong one.
    const bool namesThis = std::any_of(brought.begin(), brought.end(), [this](const QString& t) { return namesFile(t); });
    if (!brought.empty() && !namesThis)
      faults.push_back(step.name + ": what it shows names other files, not this one: " + brought.front().toStdString());
    refused = refused || namesThis;
    if (cleanUp_) cleanUp_();
  }
  if (refuse && !refused) faults.push_back("the value was taken without a word");
  // Readers leave the tree alone, so one read of the file does instead of a scan. The altered text
  // stays in place until the next value or the end of the sweep.
  if (readersOnly) {
    if (testenv::readRaw(file_) != text) faults.push_back("a reader wrote the file it read");
  } else {
    for (const auto& [path, bytes] : tree_.changed()) {
      // The swept file still holding the put-in text is no output of a step. If a step rewrote it,
      // it is checked like the others.
      if (path == file_ && bytes == text) continue;
      const auto bad = NonFiniteWords(bytes, value);
      if (!bad.empty()) faults.push_back(path.string() + " was written with the non-finite number " + bad.front());
    }
    tree_.restore();
  }
  for (const auto& fault : faults) {
    if (++failures_ <= kReportedFailures)
      ADD_FAILURE() << file_.filename().string() << " " << what << ": " << fault;
  }
}

// One run for each field and value: nine runs for a number, three for a text. This is the one
// sweep that asks mustRefuse, as there a fault can be laid to a single field.
void Sweeper::FieldByField(const std::function<bool(const Field&)>& take) {
  baseline();
  // Compared at the end, so that a sweep whose filter or separators left no field fails instead of
  // passing with nothing tried.
  const int before = runs_;
  const auto fields = Fields(original_, separators, keyValue);
  for (const Field& f : fields) {
    if (take && !take(f)) continue;
    for (const std::string& value : f.number ? NumberValues() : TextValues()) {
      std::ostringstream what;
      what << "line " << f.line << " field " << f.index + 1 << " (\"" << f.text.substr(0, 40) << "\") := \""
           << value.substr(0, 12) << (value.size() > 12 ? "...\"" : "\"");
      tryText(Substituted(original_, {&f}, value), value, what.str(), mustRefuse && mustRefuse(f, value));
    }
  }
  if (failures_ > kReportedFailures)
    ADD_FAILURE() << file_.filename().string() << ": " << failures_ - kReportedFailures << " more faults";
  if (runs_ == before) ADD_FAILURE() << file_.filename().string() << ": no field was swept";
  // Needed after a readersOnly sweep, where no restore has taken the last value out of the file.
  testenv::writeRaw(file_, original_);
}

void Sweeper::ByKind(const std::function<std::optional<std::string>(const Field&)>& kindOf) {
  baseline();
  const int before = runs_;
  const auto fields = Fields(original_, separators, keyValue);
  // The kinds hold pointers into fields, which must not change while they are in use. Numbers and
  // texts of the same kind get separate keys, so the first member speaks for all when the values
  // are chosen.
  std::map<std::string, std::vector<const Field*>> kinds;
  for (const Field& f : fields)
    if (const auto kind = kindOf(f)) kinds[*kind + (f.number ? " (numbers)" : " (texts)")].push_back(&f);
  for (const auto& [kind, members] : kinds) {
    for (const std::string& value : members.front()->number ? NumberValues() : TextValues())
      tryText(Substituted(original_, members, value), value,
              "every field of kind " + kind + " := \"" + value.substr(0, 12) + (value.size() > 12 ? "...\"" : "\""));
  }
  if (failures_ > kReportedFailures)
    ADD_FAILURE() << file_.filename().string() << ": " << failures_ - kReportedFailures << " more faults";
  if (runs_ == before) ADD_FAILURE() << file_.filename().string() << ": no field was swept";
  testenv::writeRaw(file_, original_);
}

// At most twelve runs however long the file is: nine with all numbers replaced, three with all
// texts. That suits steps too slow to run for each field, though the first bad field a step meets
// may hide the rest.
void Sweeper::Whole() {
  baseline();
  const int before = runs_;
  const auto fields = Fields(original_, separators, keyValue);
  std::vector<const Field*> numbers, texts;
  for (const Field& f : fields) (f.number ? numbers : texts).push_back(&f);
  // Without numbers nothing would be replaced, and the steps would run nine times on the delivered
  // text.
  if (!numbers.empty())
    for (const std::string& value : NumberValues())
      tryText(Substituted(original_, numbers, value), value,
              "every number := \"" + value.substr(0, 12) + (value.size() > 12 ? "...\"" : "\""));
  if (!texts.empty())
    for (const std::string& value : TextValues())
      tryText(Substituted(original_, texts, value), value,
              "every text := \"" + value.substr(0, 12) + (value.size() > 12 ? "...\"" : "\""));
  if (failures_ > kReportedFailures)
    ADD_FAILURE() << file_.filename().string() << ": " << failures_ - kReportedFailures << " more faults";
  if (runs_ == before) ADD_FAILURE() << file_.filename().string() << ": no field was swept";
  testenv::writeRaw(file_, original_);
}

}  // namespace sweep
