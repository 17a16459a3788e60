// Number conversions with the exact semantics of the old front-end language.
//
// Every text<->number conversion that must match the stored files and the
// original program goes through here; never printf/strtod with a locale.
// The implementation uses std::to_chars / std::from_chars only (exact and
// independent of the C locale).
//   Val     reads a leading number, stops at the first character that cannot
//           continue it, 0 when there is none (blanks, TABs and line feeds
//           anywhere are skipped; "&H" / "&O" prefixes read hex / octal).
//   CInt,   CLng, Round: halves go to the even neighbour.
//   Format  digit patterns such as "###0.00", "0#", "0.00", "######cm";
//           halves go away from zero. The decimal separator produced is the
//           one passed in (the user's local one where the old code relied on
//           the system's number format).
//   Str     leading blank for non-negative numbers, 7 significant digits for
//           singles and 15 for doubles, no leading zero (".87").
//   PrintForm  how "Print #" writes a number: Str plus one trailing blank
//           (" 3 ", "-3 ", " .5 ").
//
// Whole-number overloads (int, long long) exist so that calls with an integer
// argument are not ambiguous between the float and double overloads; they
// write every digit exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// The value of a text.
// - Blanks, TABs, CR and LF anywhere in the text are removed first
//   ("1 2 3" -> 123, "- 5" -> -5).
// - Then: optional "+"/"-", digits with at most one point, optional exponent
//   (E, e, D or d, optional sign, digits). Reading stops at the first
//   character that cannot continue the number: "2,5" -> 2, "1.2.3" -> 1.2,
//   "1e" and "1e+" -> 1 (an exponent letter without digits is ignored).
//   No digit at all (also "", ".", "-", "abc") -> 0.
// - "&H" / "&O" (either case) read hexadecimal / octal digits up to the first
//   other character ("&H" alone -> 0). A value up to &HFFFF is a 16-bit signed
//   integer ("&HFFFF" -> -1, "&H8000" -> -32768), a larger one up to
//   &HFFFFFFFF a 32-bit signed integer ("&H10000" -> 65536,
//   "&HFFFFFFFF" -> -1). The width follows the value, so leading zeros do not
//   count ("&H0FFFF" -> -1, as the old runtime's value-based typing did). Any
//   other character after "&" gives 0.
// - The decimal digits are converted exactly (correctly rounded).
// - Zero is returned as +0. Throws std::overflow_error, like the old runtime's
//   "Overflow" error, when a decimal number is beyond the double range
//   ("1e400") or a hex/octal number needs more than 32 bits. A decimal number
//   below the smallest double gives 0.
double Val(std::string_view text);

// Round to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Throws std::overflow_error when the rounded value is outside
// the 32-bit range or the value is NaN. Both are 32-bit here: the old 16-bit
// Integer is widened, callers check narrower ranges.
std::int32_t CInt(double value);
std::int32_t CLng(double value);
// Round to `digits` decimals, halves to even (digits >= 0; a negative count
// throws std::invalid_argument, the old "Invalid procedure call").
// digits == 0 rounds the binary value exactly. For digits > 0 the value is
// first written as its shortest round-trip decimal text, that text is rounded
// on decimal digit `digits` with ties to even, and the result is read back:
// so the value the user sees decides, Round(2.675, 2) = 2.68 (the shortest
// text is "2.675", a tie, 8 is even), Round(0.125, 2) = 0.12,
// Round(2.665, 2) = 2.66. Infinities and NaN are returned unchanged.
double Round(double value, int digits = 0);

// Text of a number without a pattern: shortest form with at most 15 (double)
// or 7 (single) significant digits, no leading zero before the point, "E+nn"
// exponent form for very large or very small values. `Str` adds a leading
// blank for non-negative values; `NumberText` is the same without it (the
// form of Format with an empty pattern), both with a point.
// Exact rules:
// - The value is rounded correctly from its exact binary value to 15 (double)
//   or 7 (single) significant digits (an exact tie, which needs the binary
//   value to end on that digit, goes to even); trailing zeros are dropped.
//   A single is formatted from its own 7 digits, not from its widening to
//   double: Str(0.1f) = " .1".
// - With E the decimal exponent of that rounded value (d.ddd x 10^E), the
//   exponent form is used when E >= 15 (double) / 7 (single) or E < -4 (the
//   rule of the C "%G" conversion, which the old runtime's conversion
//   followed): Str(1e15) = " 1E+15", Str(123456789012345.0) =
//   " 123456789012345", Str(12345678.0f) = " 1.234568E+07",
//   Str(0.0001) = " .0001", Str(0.00001) = " 1E-05". Because E is taken
//   after rounding, 999999999999999.9 gives " 1E+15".
// - Exponent form: one digit, the point and the remaining digits when there
//   are any, "E", the sign always, at least two exponent digits
//   ("1.5E+20", "1.234568E-07", "1E+100").
// - Fixed form: no leading zero (" .87", "-.5"), whole numbers without point
//   (" 3"); zero (also -0) is " 0".
// - Infinity and NaN (which the old language never produced; it raised
//   Overflow) give "1.#INF", "-1.#INF", "1.#QNAN" (Str: with the blank).
// - Whole numbers (int, long long): every digit, never the exponent form.
// NumberText replaces the point by `decimalSeparator`. Note that the old
// CStr wrote a leading zero (CStr(0.5) = "0.5"); NumberText does not, it is
// the Str / Format("") form.
std::string Str(double value);
std::string Str(float value);
std::string Str(int value);
std::string Str(long long value);
std::string NumberText(double value, char decimalSeparator = '.');
std::string NumberText(float value, char decimalSeparator = '.');
std::string NumberText(int value, char decimalSeparator = '.');
std::string NumberText(long long value, char decimalSeparator = '.');

// Format with a digit pattern. Patterns: "0" a digit always shown, "#" a digit
// shown only when significant, "." the place of the decimal separator, "," a
// thousands grouping mark, any other character stands as it is. The empty
// pattern gives NumberText. Single-precision values are formatted from their
// 7-digit decimal form, doubles from their 15-digit form.
// Exact rules:
// - Rounding: the 15/7-significant-digit decimal form (see Str) is rounded on
//   decimal digits to the number of decimal placeholders, halves away from
//   zero: Format(2.675, "0.00") = "2.68", Format(0.125, "0.00") = "0.13",
//   Format(2.5, "0") = "3", Format(-0.5, "0") = "-1".
// - Sign: a negative value gets "-" at the very start of the text, also when
//   it rounds to zero: Format(-0.004, "0.00") = "-0.00" (the old language did
//   this; the sign comes from the value, not from the rounded digits).
//   -0 counts as zero.
// - Integer part: placeholders take the digits from the right; the leftmost
//   placeholder takes every digit that remains ("0#": 123 -> "123"). Digits
//   are shown from the first "0" placeholder on ("0#": 7 -> "07") or where
//   significant; a zero integer part with only "#" shows nothing
//   ("######cm": 0 -> "cm", "#.##": 0.5 -> ".5").
// - Decimal part: digits after the point fill the placeholders left to right;
//   they are shown up to the last "0" placeholder and beyond it as long as a
//   non-zero digit follows ("0.0#": 1.5 -> "1.5", 1.25 -> "1.25"). The
//   separator is always written when the pattern has a point ("#.##": 1 -> "1.").
// - With no integer placeholder the integer digits stand just before the
//   point (".00": 12.5 -> "12.50"); a pattern without any placeholder and
//   without point writes no digits (only its literals and the sign).
// - ",": between two integer placeholders it groups the integer part by three
//   with ',' (with '.' when decimalSeparator is ','); each "," after the last
//   integer placeholder divides the value by 1000; other commas are ignored.
// - "%" is written and multiplies the value by 100. "E+"/"E-"/"e+"/"e-"
//   followed by placeholders gives the exponent form: as many digits before
//   the point as integer placeholders (at least one), the exponent with at
//   least as many digits as "0" placeholders after the letter ("E+" always
//   writes the sign, "E-" only "-").
// - "\c" writes c; "..." writes the quoted text; any other character stands
//   as it is ("cm", "$", " ", "(" ...). A second "." is an ordinary character.
// - Sections split by ";" (outside quotes): the first is used for positive
//   values; a non-empty second section is used for negative values, without
//   sign; a non-empty third one for the value zero (exactly zero, before
//   rounding). An empty section selected gives NumberText.
// - The named formats "General Number", "Fixed" ("0.00"), "Standard"
//   ("#,##0.00"), "Percent" ("0.00%") and "Scientific" ("0.00E+00") are
//   recognised (any case).
// - Infinity and NaN give the texts listed under Str.
// The result keeps trailing blanks of the pattern (Shade.FormatDecimal
// removes them).
std::string Format(double value, std::string_view pattern, char decimalSeparator = '.');
std::string Format(float value, std::string_view pattern, char decimalSeparator = '.');
std::string Format(int value, std::string_view pattern, char decimalSeparator = '.');
std::string Format(long long value, std::string_view pattern, char decimalSeparator = '.');
// Format(value, "0.<decimals zeros>") ("0." for no decimals), without
// reading a pattern: for writers that format many numbers in fixed columns.
std::string FormatFixed(double value, int decimals, char decimalSeparator = '.');

// "Print #" form: Str(value) followed by one blank; whole numbers print
// without a decimal part (" 3 ", "-3 ", " .5 ", PrintForm(2.5f) = " 2.5 ").
std::string PrintForm(double value);
std::string PrintForm(float value);
std::string PrintForm(long long value);
std::string PrintForm(int value);

}  // namespace vb
