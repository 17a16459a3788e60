// The window library reader: Wndw.Lib into the glazing tables.
//
// Wndw.Lib is a stream of blank-separated tokens; line ends carry no meaning
// and everything from a "!" to the end of its line is a comment. In order:
//   G, then per glass: name, front and back emissivity, data-type code and
//     the code's data (1: m and three tables of m values, T, Rf, Rb over the
//     incidence angle 0..90 degrees; 2: thickness in mm, refractive index,
//     extinction coefficient in 1/m; 3 and 5: normal T, Rf, Rb; 4 and 0:
//     nothing, the values come from the glass's spectral file; -4 the
//     spectral file's solar line only);
//   N, then per gas: name and k, dk, u, du, r, dr, p, dp;
//   W, then per window type: name, pane count L, and per pane: glass name,
//     turned flag, and after every pane but the last: gap width in mm, gas name.
// Names are lower-cased (A-Z and the Windows-1252 capitals of å, ä, ö) and
// cut to 30 characters (gas names 16).
//
// For each glass the reader derives the one-slab model and fills the
// glass's normal, diffuse and 19-point pane tables; after each window type it
// computes the window's optics by angle into its optics slot (or, asked for
// one type, that type's only).
//
// Every fault of the file is a fortio::Error naming the file, the line and
// the token: a token that is not a number where one is read, a file that
// ends before all announced items, a count above a table's capacity (80
// glasses, 10 gases, 40 window types, 5 panes), a data-type code above 5,
// an emissivity outside 0..1, angle-table or solar values outside 0..1, a
// slab without thickness or with a refractive index below 1, a coating
// class other than 0, 1 or 2, a pane or gap that names a glass or gas the
// library does not hold. Whatever follows the last window type is not read.
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"

#include <span>
#include <string>
#include <string_view>

namespace enginelib {

struct WindowRegistry;

// Opens `path` on `unit` (it must exist), fills `tables` and closes the
// unit. The tables are cleared first; tables.library_path keeps the whole
// path for the spectral files.
void read_window_library(EngineRun& run, GlazingTables& tables, int unit, const std::string& path);
// The same with the optics by angle of window type `opticsType` only (of no
// type when the library holds no such type), for a caller that needs one
// type: every other type gets only what could stop its computation (the
// checks of its panes, the layer stack when a glass could make it stop,
// the solar spectrum of a window of several bands), in the same order, so
// that a library that stops the full reading stops this one with the same
// message. The optics tables of the other types stay zero (unless the
// layer stack had to be computed to know whether it stops).
void read_window_library(EngineRun& run, GlazingTables& tables, int unit, const std::string& path, int opticsType);
// The same, and then empties the window registry (count 0, additional
// layers off): registrations made against the old library do not survive.
// The engines' reading: each type's optics are left until a window of the
// type is registered or its optics are asked for (complete_window_type_optics,
// window_optics.h), when they are computed with the values the full reading
// gives. While reading, every type gets what could stop its computation, as
// for one type above, and the solar spectrum is read as the full reading
// reads it, so that the reading stops or not with the same message and
// leaves the same spectrum behind.
void read_window_library(EngineRun& run, GlazingTables& tables, WindowRegistry& registry, int unit,
                         const std::string& path);

// The name of a library item in messages ("glass 2 (float_4) front
// emissivity"), put together only when a message needs it: a head, a
// middle, a number when one is given and a tail, one after the other.
class ItemName {
 public:
  ItemName(std::string_view whole) : head_(whole) {}  // NOLINT: names convert from text
  ItemName(const char* whole) : head_(whole) {}       // NOLINT
  ItemName(const std::string& whole) : head_(whole) {}  // NOLINT
  ItemName(std::string_view head, std::string_view tail) : head_(head), tail_(tail) {}
  ItemName(std::string_view head, std::string_view middle, int number, std::string_view tail)
      : head_(head), middle_(middle), tail_(tail), number_(number), numbered_(true) {}
  std::string text() const;

 private:
  std::string_view head_, middle_, tail_;
  int number_ = 0;
  bool numbered_ = false;
};

// The tokeniser of the library over one open formatted unit. Each call takes
// the next token, refilling its 256-character line buffer from the unit and
// blanking everything from "!" on; only the blank separates tokens.
class LibraryTokenizer {
 public:
  LibraryTokenizer(fortio::Units& units, int unit);

  // `what` names the item in messages ("glass 2 front emissivity").
  int next_int(const ItemName& what);
  float next_real(const ItemName& what);
  // The token cut to `length` characters and lower-cased.
  std::string next_word(int length, const ItemName& what);
  // The token cut to `length` characters, its letters as they stand.
  std::string next_line_word(int length, const ItemName& what);

  long line() const { return line_; }  // line of the last token, from 1
  std::filesystem::path file() const { return units_.fileOf(unit_); }  // the file as opened
  std::size_t fileBytes() const { return units_.contents(unit_).size(); }  // its size as read

 private:
  // The next token, valid until the next call.
  std::string_view nextToken(const ItemName& what);
  [[noreturn]] void bad(std::string_view token, const ItemName& what, std::string_view rule) const;

  fortio::Units& units_;
  int unit_;
  std::string buffer_;
  std::size_t pos_ = 0;
  long line_ = 0;
};

// The lower-casing of names: A-Z and the Windows-1252 bytes of Å, Ä, Ö.
std::string lower_case_name(std::string_view name);

// Index 1..count of the first glass (gas) whose stored name equals `name`,
// 0 when none does.
int find_glass(const GlazingTables& tables, std::string_view name);
int find_gas(const GlazingTables& tables, std::string_view name);

// Coating class of a glass given by its normal solar values: coated when
// either reflectance is above 0.1; then class 1 when t is above 0.65, else 2;
// uncoated 0.
int coating_class_of(float t, float rf, float rb);

// The slab model of a glass.
struct SlabModel {
  float refractive_index = 0.0f;
  float extinction_coefficient = 0.0f;  // 1/m
};
// An uncoated glass whose normal transmittance t and reflectance r (one
// side) the slab must reproduce: the reflectance ri of one air-glass
// interface solves the slab equations,
//   b = 1 + t^2 + r(2 - r),  ri = (b - sqrt(b^2 - 4 r(2 - r))) / (2 (2 - r)),
//   n = (1 + sqrt ri) / (1 - sqrt ri),  k = ln(t ri / (r - ri)) / d.
// Where the logarithm is undefined: t = 0 is an opaque slab (k d = 50); r
// not above ri (no reflectance beyond the interfaces) gives k = -ln(t) / d;
// ri = 1 (a perfect mirror) takes n = 1.52.
SlabModel uncoated_slab(float t, float r, float thicknessM);
// A coated glass: n = 1.52, k = 0.24 / d (class 1) or 0.36 / d (class 2).
SlabModel coated_slab(int coatingClass, float thicknessM);

// Radiative coefficient of a gap from the emissivities of the two surfaces
// facing it: 5.67e-8 / (1/e1 + 1/e2 - 1), 0 when either is 0 (W/m2K4).
float gap_radiation_coefficient(float emissivity1, float emissivity2);

// The slab model of a glass of code 3, 4, 5 or 0 from its coating class and
// normal values: band 1 when the glass has one band, else its solar values.
SlabModel glass_slab_model(const GlassType& glass);

// The diffuse and 19-point pane tables of a glass described by a slab:
// each band keeps its measured normal values and takes the angular shape of
// the slab, separately for transmittance and absorptance (a shape the slab
// cannot give, its normal value being 0, is taken as constant). At cos index
// 18 the tables hold the normal values; at cos index 0 and angle index 18
// they are 0.
void fill_slab_pane_tables(GlassType& glass);

// The normal values and pane tables of an angle-table glass (code 1): m
// values of T, Rf and Rb at incidence angles equally spaced over 0..90
// degrees, entry 1 normal incidence; read by linear interpolation at the
// angle of each table index. Both polarisations get the same values.
void fill_angle_table_pane_tables(GlassType& glass, std::span<const float> t, std::span<const float> rf,
                                  std::span<const float> rb);

// The radiative coefficients of every gap of a window type.
void derive_gap_radiation(const GlazingTables& tables, WindowType& type);

// --- Helpers of the reader ---------------------------------------------------

// The slab model of an uncoated glass of thicknessM (m) from its normal
// transmittance t and reflectance r, by the reader's formula
// (uncoated_slab). Stops when the thickness is not above 0 or t or r is not
// a fraction 0..1.
SlabModel glass_index_from_tr(float thicknessM, float t, float r);

// Reads the spectral file of glass 1..glass_count again as the reader does
// for the data-type code `code` (4 or 0: the solar line and the bands; -4:
// the solar line only), on the first free unit 11..99, and derives the
// glass's slab model and pane tables afresh. The optics of window types that
// use the glass are not recomputed. Stops when the glass is not in the
// library or the code has no spectral file.
void reread_spectral_file(EngineRun& run, GlazingTables& tables, int glass, int code);

}  // namespace enginelib
