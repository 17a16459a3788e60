// Shading products and the supplier libraries they come from.
//
// A product is one comma-separated line, shared by every library file and
// read by the engines and the window-properties library too:
//
//   kind, position, id, model, aux, 'name', count, [4 geometry,] 16 optics
//
//   kind      device kind (1 window awning ... 9 solar-control film)
//   position  1 exterior, 2 between the panes, 3 interior
//   id        supplier number * 1000 + type number (1..999)
//   model     1 slat model, 2 homogeneous layer; aux: not used here
//   count     16, or 20 when four geometry values precede the optics
//   optics    percentages, slots 1-8 front side, 9-16 back side
//
// Written, whole numbers and optics values stand with a blank before a
// non-negative value and one after it (" 5 ", "-5 "), geometry values
// without blanks, always with a decimal point:
//   " 5 , 2 , 1012 , 2 , 2 ,'Sun screen', 16 , 12.5 , 0 , ... , 0 "
//
// Each supplier has a library "Shades_<name>.Lib" (blanks of the name turned
// into "_") in the project folder; the user's own library is the supplier
// "!My_sunshades". The suppliers are the entries 1001 to 1099 of
// <library folder>/ProgramText.Dat ("number,count,name,address,telephone,
// e-mail,home page"); supplier number = entry number - 1000. The same file
// holds the program's other numbered texts (ProgramText).
//
// The supplier table is loaded once at start-up (ReadSupplierList). The
// device forms then select a supplier (SelectSupplierLibrary), read its
// products of their kind and position (ReadShadeTypes), number new ones
// (NewShadeTypeId, NextFreeTypeNumber) and write the list back
// (SaveShadeTypes). Product ids are int; ids made here are range-checked.
//
// Readers never change the file they read; rewrites go through a temporary
// file and a rename. A supplier name that would make a library name outside
// the project folder ("/" in it) gets no library. Problems with single lines
// are listed in an optional `problems` vector as "file: line n: reason".
#pragma once

#include <array>
#include <optional>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;

namespace Shade {

inline constexpr int kMaxSupplierNumber = 99;
inline constexpr int kMaxTypeNumber = 999;
inline constexpr int kMaxProductId = kMaxSupplierNumber * 1000 + kMaxTypeNumber;
// Name of the supplier entry of the user's own library.
inline constexpr std::string_view kOwnLibraryName = "!My_sunshades";

// One product in memory.
struct ShadeType {
  int Kind = 0;
  int Position = 0;
  int Id = 0;
  int Model = 0;
  int Aux = 0;
  std::string Name;  // without the apostrophes
  int ValueCount = 0;  // 16 or 20
  std::array<float, 4> Geometry{};
  std::array<float, 16> Optics{};
};

// A product list; index i of the old 1-based array is element i - 1.
using ShadeTypeList = std::vector<ShadeType>;

// Supplier table, indexed by supplier number from 1 (element 0 unused); an
// empty name stands for a number without entry, an empty library for a
// supplier without a usable library file.
inline std::vector<std::string> SupplierNames;
inline std::vector<int> SupplierProductCounts;
inline std::vector<std::string> SupplierLibraries;
// Highest supplier number in the table.
inline int SupplierCount = 0;

// The library the product routines read and rewrite (a file name in the
// project folder) and its supplier's product count.
inline std::string CurrentLibrary;
inline int CurrentProductCount = 0;
// Supplier number of "!My_sunshades", -1 when absent.
inline int OwnLibraryIndex = -1;
// Type numbers 1 to 999 used in the library read last (element 0 unused).
inline std::array<bool, kMaxTypeNumber + 1> UsedTypeNumbers{};

// The path of a file of the project folder named by a Windows-1252 name (a
// library name made from a supplier name, a product-name word): file names
// on disk are UTF-8, so "Shades_Solskydd_\xC5by.Lib" is the file
// "Shades_Solskydd_Åby.Lib".
std::filesystem::path ProjectFilePath(std::string_view cp1252Name);

// The library file name of a supplier name: "Shades_" + name + ".Lib" with
// every blank turned into "_"; empty when the name is empty or would reach
// outside the project folder.
std::string LibraryFileName(std::string_view supplierName);

// Fills the supplier table from ProgramText.Dat (empty table when missing).
// Entries need not be in order or contiguous. False when the file is
// missing or unreadable.
bool ReadSupplierList(std::vector<std::string>* problems = nullptr);
// The name of supplier s, empty outside the table.
std::string SupplierName(int supplierNumber);
// The supplier number whose entry name equals the name (trimmed, letter case
// ignored); -1 when none or when ProgramText.Dat is missing.
int SupplierIndex(std::string_view name);
// The text of entry n of ProgramText.Dat, leading blanks removed, each
// "Chr13" marker with the five characters after it turned into CR LF; the
// last line numbered n counts. Empty when missing.
std::string ProgramText(int entryNumber);

// The supplier combo entries offered for a kind and position: "0#| name"
// for each supplier whose library holds such a product, and always the
// user's library. Empty when the table is empty.
std::vector<std::string> SupplierEntries(int kind, int position);
// Fills the combo with SupplierEntries and sets `index` with
// CaseSupplierEntry. With an empty supplier table the combo and index are
// left alone.
void FillSupplierList(QComboBox& combo, int& index, int kind, int position);

// Whether the current case's WSState.dat holds a device line of the kind and
// position; `index` becomes the last entry whose supplier number is that
// device's supplier (0 when none).
bool CaseSupplierEntry(const std::vector<std::string>& entries, int& index, int kind, int position);
bool CaseSupplierEntry(const QComboBox& combo, int& index, int kind, int position);

// The supplier number of a combo entry: the number before "|" (-1 when the
// entry has none).
int EntrySupplierNumber(std::string_view entry);

// Makes supplier s the current library. For a positive device id s is the
// id's supplier, otherwise that of the selected entry. When s has no entry
// with a library (a gap, a number beyond the table, no selection) there is
// no current library (CurrentLibrary empty, count 0) and the result is false.
bool SelectSupplierLibrary(std::string_view selectedEntry, int deviceId);
bool SelectSupplierLibrary(const QComboBox& combo, int deviceId);

// 1 when the library (a file name in the project folder) holds a line of the
// kind and position, else 0 (also for a missing file or a name with "/").
int LibraryHoldsKind(std::string_view libraryFileName, int kind, int position);

// Loads the products of the kind and position from the current library;
// a negative kind takes every line and is turned into its absolute value.
// UsedTypeNumbers marks the type number of every line. Lines whose position
// or id is not a whole number, or whose id is outside 0..kMaxProductId, are
// skipped and listed. False, with an empty list, when the library is missing.
bool ReadShadeTypes(int& kind, int position, ShadeTypeList& list, std::vector<std::string>* problems = nullptr);

// Parses one product line as ReadShadeTypes does; false (with *problem) for a
// line it would skip.
bool ParseShadeType(std::string_view line, ShadeType& type, std::string* problem = nullptr);
// The product line of a record as SaveShadeTypes writes it (without line end).
std::string ShadeTypeLine(const ShadeType& type);
// A name as SaveShadeTypes stores it: a comma or line break becomes a blank,
// and a name without an apostrophe is put between apostrophes.
void MakeStoredName(std::string& name);

// Strips the apostrophes around a name (texts shorter than 3 characters are
// left alone; an inner apostrophe drops everything up to it).
void StripApostrophes(std::string& text);
// The type number of a product line: id - 1000 * (id / 1000 rounded down).
int TypeNumber(std::string_view productLine);
// The product id of a line (field 3) as ParseShadeType takes it: digits
// within 0..kMaxProductId; nothing for any other field, so a line with a
// damaged id matches no product.
std::optional<int> ProductIdOf(std::string_view productLine);
// 1-based index of the product with the id, 0 when absent or id negative.
int FindShadeType(int id, const ShadeTypeList& list);

// A new id in the selected entry's supplier: supplier * 1000 + the first
// unused type number, which is then marked. -1 when all 999 are used or the
// entry has no supplier number 1..99.
int NewShadeTypeId(std::string_view selectedEntry);
int NewShadeTypeId(const ShadeTypeList& list, const QComboBox& combo);

// A product number for the roller-blind and loose-film forms: the smallest
// number from 1 not used by the list nor by a line of another kind or
// position in the project's Corvane.LIB. -1 when none up to 999 is free.
int NextFreeTypeNumber(int kind, int position, const ShadeTypeList& list);

// Rewrites the current library: keeps the lines of other kinds and positions
// that belong to it (the user's own supplier, supplier 0, or a type number
// up to CurrentProductCount), and writes the list's products of the kind and
// position in the library's order: a product's line stays as it stands when
// it reads as the list's record, is written anew in its place when the
// record changed and goes when the list lacks it; products the library did
// not hold follow at its end. A library whose products did not change is
// left byte for byte as it was (not even rewritten). Names without an
// apostrophe are put between apostrophes, in the list too; a comma or line
// break in a name would split the line and becomes a blank. Returns true
// after the rewrite, false when nothing was written (the library is missing,
// or it could not be read or rewritten: then *error says why).
bool SaveShadeTypes(int kind, int position, ShadeTypeList& list, std::string* error = nullptr);

}  // namespace Shade
