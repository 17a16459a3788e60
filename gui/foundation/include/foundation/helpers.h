// The front end's shared text, number and file helpers.
//
// Cutting lines into separated fields, reading trimmed lines, testing that a
// file exists, fixed-width fields for the engine input files, the decimal
// separator convention, the checks of typed numbers, the save-changes
// question and the placing and fixed sizes of forms.
//
// Decimal separator: what the user types and sees uses the local separator
// (TORVE1::DecimalFlag: 1 comma, 2 point); files, shared tables and engine
// input always hold a point. ToPointDecimal / ParseDecimal turn typed texts
// into points, ToLocalDecimal turns stored texts into the local form, and
// FormatDecimal(..., ".") / FormatField write computed numbers to files.
//
// The text helpers work on Windows-1252 bytes (std::string, one byte per
// character, as the files hold them) and use no Qt types. "Blanks" are
// spaces only: TABs are never trimmed.
#pragma once

#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

class QLineEdit;
class QWidget;

namespace platform {
class AtomicFileGroup;
}

namespace TORVE1 {

// The part of text before the first occurrence of separator; empty when the
// separator does not occur or is empty.
std::string LeftOf(std::string_view text, std::string_view separator);
// The part of text after the first occurrence of separator; empty when it
// does not occur, the whole text when the separator is empty.
std::string RightOf(std::string_view text, std::string_view separator);
// LeftOf(RightOf(text, first), second).
std::string TextBetween(std::string_view text, std::string_view first, std::string_view second);
// The n-th field of a line whose every field is followed by the separator
// (n of 1 or less gives the first); a last field without a separator after
// it gives an empty text.
std::string FieldN(std::string_view text, std::string_view separator, int n);
// Everything after the n-th separator (at least the first); empty when there
// are fewer than n separators.
std::string AfterFieldN(std::string_view text, std::string_view separator, int n);

// Reads the next line (ended by LF, CR LF or a lone CR) and removes leading
// and trailing blanks. After the last line the stream reports eof(), so
// `while (!in.eof())` reads every line as the old end-of-file test did.
std::string ReadLineTrim(std::istream& in);

// The text without its leading and trailing blanks (TABs stay), as the old
// Trim did; the view form refers into the argument.
std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text);
// The same on a QString: blanks only, TABs and other spaces are kept.
QString TrimBlanks(const QString& text);
// A QString without its trailing blanks.
QString TrimBlanksRight(const QString& text);

// The fields of a line cut at every separator ("a,,b" gives a, "", b); the
// field at an index, or "" past the last one.
std::vector<std::string> SplitFields(std::string_view line, char separator);
std::string FieldAt(const std::vector<std::string>& fields, std::size_t index);

// The value of a text (Val), or nothing where Val would overflow.
std::optional<double> SafeVal(std::string_view text);
// CInt(Val(text)), halves to even; 0 where either would overflow.
int WholeOrZero(std::string_view text);
// Val's value cut toward zero to a whole number, as a cast of it would;
// nothing where Val would overflow or the value is beyond the 32-bit range.
std::optional<int> ValInt(std::string_view text);
// A number in a field of a file that can come from outside a run (a
// library, a calendar, a parameter file). The trimmed text must be a decimal
// number as a whole (optional sign, digits with an optional point, an
// optional exponent E or e with digits), finite and within [low, high];
// NaN, Inf, "-", "1e400", "12x" and the empty text are refused. Otherwise
// nothing, and `problem` quotes the text and the range, led by `what`:
// "the last hour of month 3 \"78\" is not a number from 0 to 24".
// `whole` also refuses a number with a fraction ("... is not a whole number
// from 0 to 4").
std::optional<double> FieldNumber(std::string_view text, double low, double high, std::string_view what,
                                  std::string& problem, bool whole = false);
// A range bound as FieldNumber's message writes it: up to 15 significant
// digits, a point, no exponent for ordinary values ("0.01", "9999.99").
std::string RangeNumberText(double v);
// True when the trimmed text is a decimal number as FieldNumber reads it.
bool IsPlainNumber(std::string_view text);
// True when the trimmed typed text, the separator of TORVE1::DecimalFlag read
// as a point, is one plain number without exponent (a leading sign, digits
// with at most one separator): "1.2.3" passes a character test but is none.
bool IsLocalNumber(std::string_view text);
// A whole number written as digits with an optional sign and nothing else
// (outer blanks trimmed), within 32 bits; nothing for any other text.
std::optional<int> DigitsValue(std::string_view text);
// The text with its ASCII letters in upper case (other bytes unchanged).
std::string UpperAscii(std::string text);

// A name that can be joined to a folder without leaving it: not empty, not
// "." or "..", no "/", "\" or NUL.
bool IsPlainFileName(std::string_view name);

// True when the path names a regular file (found whatever the case of its
// name components) that can be opened for reading. Never reports anything.
bool FileExists(const std::filesystem::path& path);

int MaxInt(int a, int b);
int MinInt(int a, int b);
void SwapText(std::string& a, std::string& b);

// Fills the text to `width` characters: justification "V"/"v" left, "H"/"h"
// right, "C"/"c" centred (the blanks in front rounded half to even). A text
// longer than width keeps its first width characters. A justification not
// found in "VvHhCc" shows "Ange V,H eller C " and gives an empty text.
std::string PadField(std::string_view text, int width, std::string_view justification);

// A fixed-column number of the engine input files: the value of the number
// text (a point is the only separator, a comma ends the number) with exactly
// `decimals` decimals, right-justified in `width` characters (a longer result
// keeps its first width characters), always with a point; a number beyond
// the double range gives `width` asterisks.
std::string FormatField(std::string_view numberText, int decimals, int width);

// Loose number check: not empty, not a lone "-", "." or "+", and only
// digits, ".", "-", "+" and "E".
bool IsNumericText(std::string_view text);

// Builds "leading text CR CR Do you want to save changes ?" (the question
// alone for an empty text), leaves it in `leading` and asks it with Yes, No
// and Cancel. Returns Dialogs::vbYes, vbNo or vbCancel.
int AskSaveChanges(QString& leading);

// The Cancel button of a parameter form: unchanged, `unload`; changed, asks
// AskSaveChanges with `leading`: Yes runs `save` (which unloads when it
// succeeds), No runs `unload`, Cancel keeps the form.
void CancelAskingToSave(bool changed, QString leading, const std::function<void()>& save,
                        const std::function<void()>& unload);

// The message box "Wrong Value ".
void ShowWrongValue();

// Where forms open, called just before a form is shown. A form opens
// centred over the window it opens from: the modal form in front (the layer
// dialog over the window-type form), else the active window (the device
// and calculation forms over the main window). Only while no such window
// is shown (start-up, hidden runs) does it take the old place in twips:
// left 400, top 500 for PlaceForm, the given place for PlaceFormAt. Either
// way the form lies wholly on the screen's available area, its title bar
// in reach (platform/windowplace.h).
void PlaceForm(QWidget& form);
void PlaceFormAt(QWidget& form, int leftTwips, int topTwips);
// The window a form opens from, as PlaceForm takes it; null when none is
// shown.
const QWidget* OpenerOf(const QWidget& form);

// Writes `bytes` as the whole file as platform::writeFileAtomic does
// (temporary file, synced, renamed over it), unless the file already holds
// exactly these bytes: then it is left as it is, and nothing is synced again.
// The forms write their files back on every close and every run rewrites
// the run status; most of those writes would change nothing. With a group,
// a file that is to change goes to the group, whose commit puts it in place
// or names why not.
bool WriteFileUnlessSame(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr,
                         platform::AtomicFileGroup* group = nullptr);

}  // namespace TORVE1

namespace TORVE2 {

// Tables of the last CheckNumberSyntax, read by FindCharClass. Classes:
// 0..9 the digit, 11 "+", 12 "-", 13 the decimal separator, 14 "e",
// 15 anything else (entry 10 unused). ClassAt[i] is the class of character
// i (1..11); entries not written are 0.
inline std::array<int, 16> ClassCount{};
inline std::array<int, 12> ClassAt{};
inline constexpr int kMaxSyntaxLength = 11;

// A plain or exponential number (1.5, -.5, 1.5e+3, -1e-5) with the separator
// of TORVE1::DecimalFlag; the exponent needs a sign and a first digit 1..9.
// Texts longer than 11 characters are refused.
bool CheckNumberSyntax(std::string_view text);

// The first position 1..count whose class in ClassAt is `cls`; 0 when none
// or when count is 0 or less.
int FindCharClass(int cls, int count);

}  // namespace TORVE2

namespace Shade {

// Every "." becomes "," when TORVE1::DecimalFlag is 1; otherwise unchanged.
std::string ToLocalDecimal(std::string_view text);
// Every "," becomes ".".
std::string ToPointDecimal(std::string_view text);
// The value of the text after turning commas into points (0 for non-numbers).
// A number beyond the double range ("1e400"), where the old runtime stopped
// with "Overflow", gives the infinity of its sign, so every range check
// refuses it and no typed text ends the program.
double ParseDecimal(std::string_view text);
// ParseDecimal with nothing for a number beyond the double range.
std::optional<double> ParseDecimalChecked(std::string_view text);
// The whole number of a text (Val, then CInt, halves to even); nothing
// beyond the 32-bit range.
std::optional<int> WholeValue(std::string_view text);

// Formats the value with the pattern ("" the plain local text, "0#", "0.00",
// "######cm", ...) using the user's separator, removes trailing blanks, and
// when separator is "." turns every "," into "." (for files). Any other
// separator, the empty one included, keeps the local form (for labels).
std::string FormatDecimal(double value, std::string_view pattern, std::string_view separator);
std::string FormatDecimal(float value, std::string_view pattern, std::string_view separator);
std::string FormatDecimal(int value, std::string_view pattern, std::string_view separator);

// Check of a typed number in the user's own separator (the system number
// format, not DecimalFlag). Flags count as set when greater than 0.
bool CheckNumberText(std::string_view text, int decimalsAllowed, int negativesAllowed);

// Digits with at most one separator of TORVE1::DecimalFlag, not in first
// place; an empty text passes.
bool IsDecimalText(std::string_view text);
bool IsDecimalText(const QLineEdit& box);
// Only digits 0..9; an empty text passes.
bool IsDigitsText(std::string_view text);
bool IsDigitsText(const QLineEdit& box);

// Days of the month; February has 29 days in every year divisible by 4; 0 for
// a month outside 1..12.
int DaysInMonth(int year, int month);

// Size kept by RememberFormSize, in twips; one pair for all fixed-size forms.
inline int KeptFormHeight = 0;
inline int KeptFormWidth = 0;

// A maximised form goes back to the normal state; others are left alone.
void UnmaximizeForm(QWidget& form);
// Load step of a fixed-size form: keeps its size in KeptFormHeight/Width.
void RememberFormSize(QWidget& form);
// Resize step of the same forms: puts the kept height, then width, back.
void RestoreFormSize(QWidget& form);

}  // namespace Shade
