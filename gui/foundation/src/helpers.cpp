/*
 * Collects text, number, form and file helpers. The number readers mostly wrap vb::Val and turn
 * its overflow exception into an empty result, a zero or an infinity, while the checkers go
 * through the characters themselves. Several functions depend on the decimal separator, taken
 * either from DecimalFlag or from SystemDecimalSeparator. Two pairs share state between calls:
 * CheckNumberSyntax fills the class tables that FindCharClass reads, and RememberFormSize keeps
 * the size that RestoreFormSize applies, so the first of each pair has to run first.
 */
#include "foundation/helpers.h"

#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "platform/windowplace.h"
#include "platform/trim.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <istream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {


std::string replaceAll(std::string_view text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// Takes a plain char and ignores the locale, so bytes above 127 are simply not digits.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace TORVE1 {

// The result points into the given text, which must outlive it; Trim returns a copy instead.
std::string_view TrimView(std::string_view text) { return platform::trimView(text, platform::kBlanks); }

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

// Only the space character is removed, so tabs and line ends stay. Text made only of spaces gives
// an empty string, as first then meets last.
QString TrimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == QLatin1Char(' ')) ++first;
  while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
  return text.mid(first, last - first);
}

QString TrimBlanksRight(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
  return text.left(n);
}

// Gives one field more than there are separators, so the result is never empty: "a;;b" gives "a",
// "" and "b", "a;" gives "a" and "", and an empty line gives one empty field.
std::vector<std::string> SplitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const auto at = line.find(separator, start);
    if (at == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, at - start));
    start = at + 1;
  }
}

std::string FieldAt(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// Only overflow becomes an empty result; any other exception passes through to the caller.
std::optional<double> SafeVal(std::string_view text) {
  try {
    return vb::Val(text);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

int WholeOrZero(std::string_view text) {
  const auto v = SafeVal(text);
  // The limits reach half a unit past the int range because a value such as 2147483647.3 still
  // rounds into it. A half that rounds out of range is caught below. Writing the test as a
  // negation also sends NaN to 0.
  if (!v || !(*v >= -2147483648.5 && *v <= 2147483647.5)) return 0;
  try {
    return vb::CInt(*v);
  } catch (const std::overflow_error&) {
    return 0;
  }
}

// Cuts the fraction off instead of rounding: 2.9 gives 2 and -2.9 gives -2.
std::optional<int> ValInt(std::string_view text) {
  const auto v = SafeVal(text);
  // The limits are exclusive and one past the int range, so -2147483648.9 still counts because it
  // cuts to -2147483648. Casting a double outside them would be undefined.
  if (!v || !(*v > -2147483649.0 && *v < 2147483648.0)) return std::nullopt;
  return static_cast<int>(*v);
}

// Accepts an optional sign, digits with at most one point, and an optional exponent. "5." and ".5"
// pass; "." has no digit and "1e" has no exponent digits, so both fail.
bool IsPlainNumber(std::string_view text) {
  const std::string_view t = TrimView(text);
  std::size_t k = 0;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
  std::size_t digits = 0;
  while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k, ++digits;
  if (k < t.size() && t[k] == '.') {
    ++k;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < t.size() && (t[k] == 'E' || t[k] == 'e')) {
    ++k;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    std::size_t exponent = 0;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k, ++exponent;
    if (exponent == 0) return false;
  }
  // Leftover characters, as in "12a", make the text fail.
  return k == t.size();
}

bool IsLocalNumber(std::string_view text) {
  std::string t = Trim(text);
  const char separator = TORVE1::DecimalFlag == 1 ? ',' : '.';
  // The other separator has to be refused before the local one is turned into a point; afterwards
  // "1.5" and "1,5" would look alike.
  if (t.find(separator == ',' ? '.' : ',') != std::string::npos) return false;
  for (char& c : t)
    if (c == separator) c = '.';
  return t.find_first_of("eE") == std::string::npos && IsPlainNumber(t);
}

// The classic locale keeps the point and adds no digit grouping, whatever the program's locale is.
// With 15 digits, 0.1 prints as 0.1 and not with its binary tail.
std::string RangeNumberText(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(15) << v;
  return out.str();
}

// Both limits are allowed values. On failure problem receives a full sentence, such as: Width
// "abc" is not a number from 0 to 10. On success it is left untouched, so a caller can test
// several fields with one string.
std::optional<double> FieldNumber(std::string_view text, double low, double high, std::string_view what,
                                  std::string& problem, bool whole) {
  const std::string t = Trim(text);
  std::optional<double> value;
  if (IsPlainNumber(t)) {
    value = SafeVal(t);
    // NaN would slip through both comparisons, hence the separate finiteness test.
    if (value && (!std::isfinite(*value) || *value < low || *value > high)) value.reset();
    if (value && whole && *value != std::floor(*value)) value.reset();
  }
  if (value) return value;
  problem = std::string(what) + " \"" + t + "\" is not a " + (whole ? "whole number" : "number") + " from " +
            RangeNumberText(low) + " to " + RangeNumberText(high);
  return std::nullopt;
}

// Reads an optional sign and one to nine digits, with nothing else between them. Leading zeros
// count towards the nine, so "0000000001" is refused.
std::optional<int> DigitsValue(std::string_view text) {
  const std::string t = Trim(text);
  const std::size_t first = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (first == t.size() || t.size() - first > 9) return std::nullopt;  // 9 digits stay within 32 bits
  int value = 0;
  for (std::size_t k = first; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
    value = value * 10 + (t[k] - '0');
  }
  // An empty text has already returned above, so t[0] exists here.
  return t[0] == '-' ? -value : value;
}

// Only a to z change; accented letters and all other bytes stay as they are.
std::string UpperAscii(std::string text) {
  for (auto& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool IsPlainFileName(std::string_view name) { return platform::isPlainFileName(name); }

// A missing separator gives an empty string, not the whole text.
std::string LeftOf(std::string_view text, std::string_view separator) {
  if (separator.empty()) return {};
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return {};
  return std::string(text.substr(0, at));
}

// Cuts at the first separator, so "a=b=c" with "=" gives "b=c". An empty separator returns the
// whole text here, whereas LeftOf returns nothing.
std::string RightOf(std::string_view text, std::string_view separator) {
  if (text.empty()) return {};
  if (separator.empty()) return std::string(text);
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return {};
  return std::string(text.substr(at + separator.size()));
}

// The second mark is searched for only after the first: "x)(a)b" with "(" and ")" gives "a". If
// either mark is missing, the result is empty.
std::string TextBetween(std::string_view text, std::string_view first, std::string_view second) {
  return LeftOf(RightOf(text, first), second);
}

// Fields count from 1, and one is found only if a separator follows it. In "a;b;c" field 2 is "b",
// but field 3 is empty because LeftOf finds no ";" after "c". Any n below 1 acts like 1.
std::string FieldN(std::string_view text, std::string_view separator, int n) {
  std::string rest(text);
  for (int i = 1; i < n; ++i) rest = RightOf(rest, separator);
  return LeftOf(rest, separator);
}

// Gives everything behind the nth separator: for "a;b;c", n = 1 gives "b;c" and n = 2 gives "c".
// With too few separators the result is empty.
std::string AfterFieldN(std::string_view text, std::string_view separator, int n) {
  std::string rest = RightOf(text, separator);
  for (int i = 1; i < n; ++i) rest = RightOf(rest, separator);
  return rest;
}

// Reads one line ended by LF, CR LF or a lone CR and returns it trimmed. It works on the stream
// buffer directly, so it has to set the stream's state bits itself.
std::string ReadLineTrim(std::istream& in) {
  std::string line;
  std::streambuf* buffer = in.rdbuf();
  if (!in.good() || buffer == nullptr) {
    in.setstate(std::ios::failbit);
    return line;
  }
  using Traits = std::istream::traits_type;
  // Tells an empty line, which is a valid result, from the end of the data, where nothing was read
  // either.
  bool ended = false;
  for (auto c = buffer->sbumpc(); !Traits::eq_int_type(c, Traits::eof()); c = buffer->sbumpc()) {
    if (c == '\n') {
      ended = true;
      break;
    }
    if (c == '\r') {
      // Looks at the next character without taking it, so that after a lone CR the next line keeps
      // its first character.
      if (buffer->sgetc() == '\n') buffer->sbumpc();
      ended = true;
      break;
    }
    line.push_back(Traits::to_char_type(c));
  }
  if (!ended && line.empty()) {
    in.setstate(std::ios::eofbit | std::ios::failbit);
  } else if (Traits::eq_int_type(buffer->sgetc(), Traits::eof())) {
    // The end is reported together with the last line, without failbit, so that line still counts
    // as read. For "a" followed by CR LF, the first call returns "a" and sets eofbit, and the next
    // call fails instead of giving an extra empty line.
    in.setstate(std::ios::eofbit);
  }
  return std::string(TrimView(line));
}

// True only for a regular file that can also be opened for reading; a folder gives false. The
// error_code form keeps a failing lookup from throwing.
bool FileExists(const std::filesystem::path& path) {
  if (path.empty()) return false;
  const auto found = platform::resolve(path);
  if (!found) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(*found, error)) return false;
  std::ifstream file(*found, std::ios::binary);
  return file.is_open();
}

int MaxInt(int a, int b) { return a > b ? a : b; }
int MinInt(int a, int b) { return a < b ? a : b; }

void SwapText(std::string& a, std::string& b) { a.swap(b); }

// Cuts or pads the text to exactly width characters: V puts the blanks behind it, H in front, C on
// both sides. A letter such as "Z" shows the message and then gives an empty string.
std::string PadField(std::string_view text, int width, std::string_view justification) {
  constexpr std::string_view kLetters = "VvHhCc";
  if (kLetters.find(justification) == std::string_view::npos)
    Dialogs::MsgBox(QStringLiteral("Ange V,H eller C "), Dialogs::vbOKOnly, Dialogs::kProgramTitle);
  // A negative width must become 0 before the cast to size_t, which would make it huge.
  width = std::max(width, 0);
  // Text that is too long loses its right end, so missing cannot go below 0.
  std::string kept(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  const int missing = width - static_cast<int>(kept.size());
  if (justification == "V" || justification == "v") return kept + std::string(missing, ' ');
  if (justification == "H" || justification == "h") return std::string(missing, ' ') + kept;
  if (justification == "C" || justification == "c") {
    // "ab" in width 5 leaves 3 blanks, 2 in front and 1 behind; "abc" in width 8 leaves 5, 2 in
    // front and 3 behind.
    const int before = vb::CInt(missing / 2.0);  // halves to even: 1.5 -> 2, 2.5 -> 2
    return std::string(before, ' ') + kept + std::string(missing - before, ' ');
  }
  return {};
}

std::string FormatField(std::string_view numberText, int decimals, int width) {
  // Two decimals give the pattern "0.00"; a negative count is treated as none.
  const std::string pattern = "0." + std::string(std::max(decimals, 0), '0');
  // A number beyond the double range fits no field: asterisks, as a
  // fixed-column writer prints a number too wide for its field.
  const auto read = SafeVal(TrimView(numberText));
  if (!read) return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
  const double value = *read;
  const std::string formatted = vb::Format(value, pattern, SystemDecimalSeparator());
  // The number is formatted with the system's separator, and a comma is turned into a point only
  // here. "1.5" with 2 decimals and width 8 becomes four blanks and "1.50".
  return replaceAll(PadField(formatted, width, "H"), ',', '.');
}

// Looks at which characters occur, not at their order, so "1-2" passes. A comma and a small e do
// not.
bool IsNumericText(std::string_view text) {
  if (text.empty() || text == "-" || text == "." || text == "+") return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return isDigit(c) || c == '.' || c == '-' || c == '+' || c == 'E';
  });
}

int AskSaveChanges(QString& leading) {
  const QString question = QStringLiteral("Do you want to save changes ?");
  // The caller's string is changed too: afterwards it holds the whole question, with any leading
  // text set above it.
  leading = leading.isEmpty() ? question : leading + QStringLiteral("\r\r") + question;
  return Dialogs::MsgBox(leading, Dialogs::vbYesNoCancel + Dialogs::vbExclamation, QStringLiteral("CORVANE"));
}

// Without changes unload runs at once. Otherwise Yes runs only save, No runs only unload, and any
// other answer runs neither. A form that should close after saving must therefore do so within
// save. The text is taken by value, so the caller's copy does not grow.
void CancelAskingToSave(bool changed, QString leading, const std::function<void()>& save,
                        const std::function<void()>& unload) {
  if (!changed) {
    unload();
    return;
  }
  const int answer = AskSaveChanges(leading);
  if (answer == Dialogs::vbYes) save();
  else if (answer == Dialogs::vbNo) unload();
}

void ShowWrongValue() {
  Dialogs::MsgBox(QStringLiteral("Wrong Value "), Dialogs::vbOKOnly + Dialogs::vbExclamation, QStringLiteral("MESSAGE"));
}

// Prefers the active modal window to the active window, and gives null if neither fits. The form
// itself, its own child widgets and hidden windows do not count as openers.
const QWidget* OpenerOf(const QWidget& form) {
  const auto opens = [&form](const QWidget* window) {
    return window && window != &form && !form.isAncestorOf(window) && window->isVisible();
  };
  if (const QWidget* modal = QApplication::activeModalWidget(); opens(modal)) return modal;
  if (const QWidget* active = QApplication::activeWindow(); opens(active)) return active;
  return nullptr;
}

void PlaceForm(QWidget& form) { PlaceFormAt(form, 400, 500); }

void PlaceFormAt(QWidget& form, int leftTwips, int topTwips) {
  // The old places in twips counted from the screen's top left, which put
  // the forms' title bars on its top edge: a form belongs over its opener.
  if (const QWidget* opener = OpenerOf(form)) {
    platform::placeOver(form, *opener);
    return;
  }
  // The given place is used only when no opener was found. The form is moved first, as
  // keepOnScreen works on the place it then has.
  form.move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
  platform::keepOnScreen(form);
}

// Leaves a file that already holds these bytes untouched, so its modification time stays as it
// was.
bool WriteFileUnlessSame(const std::filesystem::path& file, std::string_view bytes, std::string* error,
                         platform::AtomicFileGroup* group) {
  if (const auto found = platform::resolve(file)) {
    std::error_code ec;
    // Comparing sizes first avoids reading a file that cannot be equal. The error code is tested
    // last, after the size call may have set it; a failed check simply leads on to the write.
    if (std::filesystem::is_regular_file(*found, ec) && std::filesystem::file_size(*found, ec) == bytes.size() && !ec)
      if (const auto now = platform::readFile(*found); now && *now == bytes) return true;
  }
  // With a group, true means only that the bytes were handed over, and error is not set here.
  if (group) {
    group->write(file, bytes);  // resolved for writing as writeFileAtomic resolves it
    return true;
  }
  return platform::writeFileAtomic(file, bytes, error);
}

}  // namespace TORVE1

namespace TORVE2 {

namespace {
// Digits use their own value, 0 to 9, as class, so these start above them. ClassCount is indexed
// by class and needs room up to 15.
constexpr int kPlus = 11, kMinus = 12, kSeparator = 13, kExponent = 14, kOther = 15;
}

bool CheckNumberSyntax(std::string_view text) {
  if (text.empty()) return false;
  // The position table holds 11 characters; a longer text cannot be a
  // value of the boxes this check serves.
  if (text.size() > static_cast<std::size_t>(kMaxSyntaxLength)) return false;
  // The tables outlive the call and would otherwise still hold the previous text. The early
  // returns above leave them unchanged.
  ClassCount.fill(0);
  ClassAt.fill(0);
  const char separator = TORVE1::DecimalFlag == 1 ? ',' : '.';
  const int length = static_cast<int>(text.size());
  // Positions count from 1, which leaves 0 free as FindCharClass's answer for a class that does
  // not occur.
  for (int i = 1; i <= length; ++i) {
    const char c = text[i - 1];
    int cls = kOther;
    if (isDigit(c)) cls = c - '0';
    else if (c == '+') cls = kPlus;
    else if (c == '-') cls = kMinus;
    else if (c == separator) cls = kSeparator;
    else if (c == 'e') cls = kExponent;
    ++ClassCount[cls];
    ClassAt[i] = cls;
  }
  const auto count = [](int cls) { return ClassCount[cls]; };
  // The exponent may stand at the very end, so k + 1 and k + 2 can lie beyond the table; -1 then
  // fails both tests below. Places past the text but inside the table hold 0, which is neither a
  // sign nor a digit from 1 to 9.
  const auto classAt = [](int position) { return position <= kMaxSyntaxLength ? ClassAt[position] : -1; };
  const auto isSign = [](int cls) { return cls == kPlus || cls == kMinus; };

  if (length == 1 && !isDigit(text[0])) return false;
  if (ClassAt[length] == kSeparator) return false;
  if (count(kExponent) > 1 || count(kSeparator) > 1 || count(kOther) > 0) return false;
  if (count(kPlus) > 2 || count(kMinus) > 2) return false;

  if (count(kExponent) == 0) {
    if (count(kPlus) > 0 && count(kMinus) > 0) return false;
    if (count(kPlus) > 1 || count(kMinus) > 1) return false;
    // Without an exponent a sign may stand only in front: "-5" passes and "5-3" fails.
    for (int i = 2; i <= length; ++i)
      if (isSign(ClassAt[i])) return false;
    return true;
  }

  const int k = FindCharClass(kExponent, length);
  // The exponent needs a sign and then a digit from 1 to 9, so "1e+5" passes while "1e5" and
  // "1e+05" fail.
  if (!isSign(classAt(k + 1))) return false;
  const int digit = classAt(k + 2);
  if (digit < 1 || digit > 9) return false;
  // One of two equal signs belongs to the exponent, so the other must open the text, as in
  // "+1e+5". The last test asks the same of one plus and one minus: "-1e+5" passes, "1-e+5" fails.
  if (count(kPlus) == 2 && text[0] != '+') return false;
  if (count(kMinus) == 2 && text[0] != '-') return false;
  if (count(kPlus) == 1 && count(kMinus) == 1 && !isSign(ClassAt[1])) return false;
  return true;
}

// Searches the text that CheckNumberSyntax last classified and gives the first position, from 1,
// or 0. Asking beyond that text's length finds class 0 there, because unused places are zero.
int FindCharClass(int cls, int count) {
  count = std::min(count, kMaxSyntaxLength);
  for (int i = 1; i <= count; ++i)
    if (ClassAt[i] == cls) return i;
  return 0;
}

}  // namespace TORVE2

namespace Shade {

// Without DecimalFlag at 1 the text comes back unchanged, and commas are not turned into points.
std::string ToLocalDecimal(std::string_view text) {
  if (TORVE1::DecimalFlag == 1) return replaceAll(text, '.', ',');
  return std::string(text);
}

std::string ToPointDecimal(std::string_view text) { return replaceAll(text, ',', '.'); }

double ParseDecimal(std::string_view text) {
  try {
    return vb::Val(ToPointDecimal(text));
  } catch (const std::overflow_error&) {
    const std::string_view t = TORVE1::TrimView(text);
    const double inf = std::numeric_limits<double>::infinity();
    // A number too large becomes an infinity with the sign of its first character, so "-1e999"
    // gives minus infinity. ParseDecimalChecked turns that into an empty result.
    return !t.empty() && t.front() == '-' ? -inf : inf;
  }
}

std::optional<double> ParseDecimalChecked(std::string_view text) {
  const double v = ParseDecimal(text);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Catches any standard exception from reading or rounding. Unlike WholeOrZero, the caller can tell
// a failure from a real 0.
std::optional<int> WholeValue(std::string_view text) {
  try {
    return vb::CInt(vb::Val(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {
std::string finishDecimal(std::string formatted, std::string_view separator) {
  // If the text is all blanks, the search gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  formatted.erase(formatted.find_last_not_of(' ') + 1);
  if (separator == ".") return replaceAll(formatted, ',', '.');
  return formatted;
}
}  // namespace

std::string FormatDecimal(double value, std::string_view pattern, std::string_view separator) {
  return finishDecimal(vb::Format(value, pattern, TORVE1::SystemDecimalSeparator()), separator);
}

// Hands the value on as a float: widened to double here, 0.1f would already be 0.10000000149.
std::string FormatDecimal(float value, std::string_view pattern, std::string_view separator) {
  return finishDecimal(vb::Format(value, pattern, TORVE1::SystemDecimalSeparator()), separator);
}

std::string FormatDecimal(int value, std::string_view pattern, std::string_view separator) {
  return FormatDecimal(static_cast<double>(value), pattern, separator);
}

// Accepts digits, with a leading minus if negativesAllowed is above 0 and one system separator if
// decimalsAllowed is above 0. Both act only as switches; the number of decimals is not counted.
bool CheckNumberText(std::string_view text, int decimalsAllowed, int negativesAllowed) {
  const std::string_view t = TORVE1::TrimView(text);
  if (t.empty()) return false;
  const char localSeparator = TORVE1::SystemDecimalSeparator();

  int minuses = 0, points = 0, commas = 0, others = 0;
  std::size_t minusAt = 0, pointAt = 0, commaAt = 0;  // 1-based, last occurrence
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (isDigit(c)) continue;
    if (c == '-') {
      ++minuses;
      minusAt = i + 1;
    } else if (c == '.') {
      ++points;
      pointAt = i + 1;
    } else if (c == ',') {
      ++commas;
      commaAt = i + 1;
    } else {
      ++others;
    }
  }
  // From here each sign or separator occurs at most once, so its stored position is the only one,
  // and 0 means it is absent.
  if (others > 0 || minuses > 1 || points >= 2 || commas >= 2) return false;

  if (negativesAllowed > 0) {
    if (minuses > 0 && minusAt != 1) return false;
    if (t == "-") return false;
  } else if (minuses > 0) {
    return false;
  }

  if (decimalsAllowed <= 0) return points == 0 && commas == 0;

  const bool leadingMinus = minuses > 0 && minusAt == 1;
  // A digit must stand before the separator: ",5" and "-,5" fail, while "5," passes.
  for (const std::size_t at : {pointAt, commaAt})
    if (at == 1 || (at == 2 && leadingMinus)) return false;
  // Only the system's own separator is accepted, so a text with both, such as "1.234,5", fails for
  // either setting.
  if (commas > 0 && localSeparator == '.') return false;
  if (points > 0 && localSeparator == ',') return false;
  return true;
}

// Empty text and a trailing separator pass, as in "12,". Signs fail, and so does a separator in
// front.
bool IsDecimalText(std::string_view text) {
  const char separator = TORVE1::DecimalFlag == 1 ? ',' : '.';
  int separators = 0;
  for (const char c : text) {
    if (c == separator) ++separators;
    else if (!isDigit(c)) return false;
  }
  if (!text.empty() && text.front() == separator) return false;
  return separators <= 1;
}

bool IsDecimalText(const QLineEdit& box) { return IsDecimalText(platform::toCp1252(box.text())); }

// Empty text passes, since all_of is true when there is nothing to test.
bool IsDigitsText(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

bool IsDigitsText(const QLineEdit& box) { return IsDigitsText(platform::toCp1252(box.text())); }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    // A month outside 1 to 12 gives 0 days.
    default: return 0;
  }
}

void UnmaximizeForm(QWidget& form) {
  const Qt::WindowStates state = form.windowState();
  // A minimized form is left alone, and clearing the single flag keeps its other window states.
  if ((state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized))
    form.setWindowState(state & ~Qt::WindowMaximized);
}

// Sizes are those of the form's client area; the pair is only ever compared
// with the same measure.
void RememberFormSize(QWidget& form) {
  // There is one kept size for all forms, so a call for another form replaces it.
  KeptFormHeight = pixelsToTwips(form.height());
  KeptFormWidth = pixelsToTwips(form.width());
}

void RestoreFormSize(QWidget& form) {
  // Comparing in twips first means a form of unchanged size is not resized at all. Each step
  // passes on the form's current other side, so the width step keeps the height just set.
  if (pixelsToTwips(form.height()) != KeptFormHeight) form.resize(form.width(), twipsToPixels(KeptFormHeight));
  if (pixelsToTwips(form.width()) != KeptFormWidth) form.resize(twipsToPixels(KeptFormWidth), form.height());
}

}  // namespace Shade
