// The window library reader and the glass tables derived from it.
#include "enginelib/window_library.h"

#include "enginelib/band_data.h"
#include "enginelib/checked_int.h"
#include "enginelib/constants.h"
#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"
#include "enginelib/work_crew.h"
#include "enginelib/float_lanes.h"
#include "fortio_numbers.h"
#include "window_model_shared.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <numbers>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace enginelib {

namespace {

constexpr std::size_t kLineBufferLength = 256;
constexpr std::size_t kNumberFieldLength = 16;  // numbers are read from the token's first 16 characters

constexpr float kCoatedRefractiveIndex = 1.52f;
constexpr float kCoatedHighTExtinctionDepth = 0.24f;  // k d of a coated glass of class 1
constexpr float kCoatedLowTExtinctionDepth = 0.36f;   // k d of a coated glass of class 2
constexpr float kOpaqueExtinctionDepth = 50.0f;       // k d of a slab that passes nothing
constexpr float kCoatedReflectanceLimit = 0.1f;       // a glass reflecting more is coated
constexpr float kCoatedTransmittanceLimit = 0.65f;    // class 1 above, class 2 at or below
constexpr int kMaxGlassCode = 5;


template <class T>
void zero(T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(static_cast<void*>(&value), 0, sizeof(T));
}

// Zeroes bands first..last of a glass's band tables.
void clearGlassBands(GlassType& glass, int first, int last) {
  const auto begin = static_cast<std::ptrdiff_t>(std::max(first, 0));
  const auto end = static_cast<std::ptrdiff_t>(std::min(last, kMaxBands)) + 1;
  if (begin >= end) return;
  for (BandValues* v : {&glass.normal_t, &glass.normal_rf, &glass.normal_rb, &glass.diffuse_t, &glass.diffuse_af,
                        &glass.diffuse_ab}) {
    std::fill(v->begin() + begin, v->begin() + end, 0.0f);
  }
  for (BandTable* t : {&glass.pane_t, &glass.pane_af, &glass.pane_ab}) {
    std::fill(t->begin() + begin, t->begin() + end, PointTable{});
  }
  for (PolarisedBandTable* t : {&glass.pane_t_pol, &glass.pane_af_pol, &glass.pane_ab_pol, &glass.pane_t_ang,
                                &glass.pane_af_ang, &glass.pane_ab_ang}) {
    for (BandTable& polarisation : *t) std::fill(polarisation.begin() + begin, polarisation.begin() + end, PointTable{});
  }
}

// The band tables the glasses of the previous library wrote. A glass's
// tables hold values in bands 1..its band count at most: the reader writes
// no further (reread_spectral_file clears the glass whole before it writes
// it again), and only glasses 1..glass_count were read. A glass read anew
// writes bands 1..its new band count whole, so what is left to zero are
// the bands above it and the glasses not read again: that is done once the
// glasses are read, or when the reading stops before, and the tables'
// capacity that no library wrote is never touched.
class StaleGlassBands {
 public:
  explicit StaleGlassBands(const GlazingTables& tables) {
    for (int g = 1; g <= kMaxGlassTypes; ++g) {
      const GlassType& glass = tables.glass[static_cast<std::size_t>(g)];
      if (g <= tables.glass_count || glass.band_count != 0) {
        last_[static_cast<std::size_t>(g)] = std::max(glass.band_count, 1);
      }
    }
  }
  StaleGlassBands(const StaleGlassBands&) = delete;
  StaleGlassBands& operator=(const StaleGlassBands&) = delete;
  ~StaleGlassBands() { clear(); }

  // Zeroes what the glasses read so far (1..tables.glass_count, each up to
  // its band count) did not write again.
  void clear() {
    if (tables_ == nullptr) return;
    for (int g = 1; g <= kMaxGlassTypes; ++g) {
      if (last_[static_cast<std::size_t>(g)] == 0) continue;  // no library wrote it
      GlassType& glass = tables_->glass[static_cast<std::size_t>(g)];
      const int first = g <= tables_->glass_count ? std::max(glass.band_count, 0) + 1 : 0;
      clearGlassBands(glass, first, last_[static_cast<std::size_t>(g)]);
    }
    tables_ = nullptr;
  }
  void watch(GlazingTables& tables) { tables_ = &tables; }

 private:
  GlazingTables* tables_ = nullptr;
  std::array<int, kMaxGlassTypes + 1> last_{};  // [glass]: the last band written, 0 none
};

void clearTables(GlazingTables& tables) {
  tables.library_path.clear();
  // The glasses' band tables are left to StaleGlassBands.
  for (int g = 1; g <= kMaxGlassTypes; ++g) {
    GlassType& glass = tables.glass[static_cast<std::size_t>(g)];
    glass.glass_name.clear();
    glass.emissivity_front = glass.emissivity_back = 0.0f;
    glass.glass_code = glass.coating_class = glass.band_count = 0;
    glass.pane_thickness = glass.refractive_index = glass.extinction_coefficient = 0.0f;
    glass.solar_t = glass.solar_rf = glass.solar_rb = 0.0f;
  }
  tables.glass_count = 0;
  tables.gas_count = 0;
  for (auto& gas : tables.gas) gas = GasType{};
  // The optics slots and the layer records of the previous library's types
  // are zeroed in place as far as they were written; capacity that was
  // never written is still untouched zero pages and stays so.
  for (int slot = 0; slot < kOpticsSlots; ++slot) {
    const auto si = static_cast<std::size_t>(slot);
    const int bands = tables.optics_written[si].bands;
    if (bands > 0) clear_optics_bands(tables.optics[si], 0, bands);
    tables.optics_written[si] = {};
  }
  for (int t = 1; t <= kMaxWindowTypes; ++t) {
    const auto ti = static_cast<std::size_t>(t);
    clear_layer_records(tables.layer_records[ti], tables.layer_records_written[ti], 0, 0);
    tables.layer_records_written[ti] = {};
  }
  tables.window_type_count = 0;
  for (auto& type : tables.window_types) type = WindowType{};
  tables.blind.reset();
  tables.spectrum = SolarSpectrum{};
  for (auto& deferred : tables.optics_deferred) deferred.store(false, std::memory_order_relaxed);
  tables.deferred_spectrum = SolarSpectrum{};
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The ranges of the library's values where the writer's forms give them
// (a slab glass's thickness in mm and its two optical values, a gap's width
// in mm), and for the gas coefficients those where the gap's heat transfer
// is defined: the properties positive, every coefficient within +-1e6.
constexpr float kMaxSlabValue = 9999.99f;
constexpr std::array<float, 2> kGapWidthMm{0.1f, 1000.0f};
constexpr float kMaxGasCoefficient = 1e6f;
// The gap temperatures (degC) at which a gas's properties must be positive:
// from the coldest sky a climate file may hold to a pane in full sun behind
// a dark absorbing layer. The properties are linear in the temperature, so
// positive values at both ends hold for every gap between them.
constexpr std::array<float, 2> kGapTemperaturesC{-120.0f, 150.0f};
// The file a user mends for a gas the library refuses.
constexpr std::string_view kGasSource = " (the library's gases are written from the project's Gastp.INP)";

// A value of the library outside the range it must have.
[[noreturn]] void badValue(const LibraryTokenizer& tokens, const std::string& path, const ItemName& what,
                           float value, std::string_view rule) {
  throw fortio::Error(fortio::Error::Kind::BadValue,
                      path + ", line " + std::to_string(tokens.line()) + ": " + what.text() + " " +
                          shortest_text(value) + ", " + std::string(rule));
}

[[noreturn]] void overCapacity(const LibraryTokenizer& tokens, const std::string& path, int count,
                               std::string_view items, int capacity) {
  throw fortio::Error(fortio::Error::Kind::BadValue, path + ", line " + std::to_string(tokens.line()) + ": " +
                                                         std::to_string(count) + " " + std::string(items) +
                                                         ", at most " + std::to_string(capacity));
}

[[noreturn]] void notInLibrary(const std::string& path, long line, const ItemName& what, std::string_view name) {
  throw fortio::Error(fortio::Error::Kind::BadValue, path + ", line " + std::to_string(line) + ": " +
                                                         what.text() + " " + quoted(name) +
                                                         " is not in the library");
}

// A count of the library's entries: 0 or more, at most `capacity`.
int readCount(LibraryTokenizer& tokens, const std::string& path, const char* what, const char* items, int capacity) {
  const int count = tokens.next_int(what);
  if (count < 0) badValue(tokens, path, what, static_cast<float>(count), "must be 0 or more");
  if (count > capacity) overCapacity(tokens, path, count, items, capacity);
  return count;
}

void requireFraction(const LibraryTokenizer& tokens, const std::string& path, const ItemName& what, float value) {
  if (!(value >= 0.0f && value <= 1.0f)) badValue(tokens, path, what, value, "must be 0 to 1");
}

// A count read from the library is refused before anything is sized by it
// when the file cannot hold the values it announces (each value takes at
// least two bytes: a digit and a separator).
void requireRoomForValues(const LibraryTokenizer& tokens, const ItemName& what, int count, int valuesPerCount) {
  const std::uintmax_t bytes = tokens.fileBytes();
  const auto values = static_cast<std::uintmax_t>(count) * static_cast<std::uintmax_t>(valuesPerCount);
  if (values <= bytes / 2 + 1) return;
  throw fortio::Error(fortio::Error::Kind::BadValue,
                      tokens.file().string() + ", line " + std::to_string(tokens.line()) + ": " + what.text() +
                          " " + std::to_string(count) + ", more than the file can hold (" +
                          std::to_string(valuesPerCount) + " values each, in a file of " + std::to_string(bytes) +
                          " bytes)");
}

std::string glassLabel(int g, const std::string& name) { return "glass " + std::to_string(g) + " (" + name + ")"; }
std::string typeLabel(int t, const std::string& name) {
  return "window type " + std::to_string(t) + " (" + name + ")";
}

// Rows of a pane table four points at a time: each point is the same
// single multiplication or sum as one at a time.
constexpr auto kLanes = static_cast<std::size_t>(kLaneCount);

// out[i] = value * shape[i].
void scaled_row(PointTable& out, float value, const PointTable& shape) {
  const FloatLanes v = lanes_of(value);
  std::size_t i = 0;
  for (; i + kLanes <= out.size(); i += kLanes) store_lanes(&out[i], v * load_lanes(&shape[i]));
  for (; i < out.size(); ++i) out[i] = value * shape[i];
}

// out[i] = 0.5 (a[i] + b[i]).
void mean_row(PointTable& out, const PointTable& a, const PointTable& b) {
  const FloatLanes half = lanes_of(0.5f);
  std::size_t i = 0;
  for (; i + kLanes <= out.size(); i += kLanes) store_lanes(&out[i], half * (load_lanes(&a[i]) + load_lanes(&b[i])));
  for (; i < out.size(); ++i) out[i] = 0.5f * (a[i] + b[i]);
}

float shapeRatio(float value, float normalValue) { return normalValue > 0.0f ? value / normalValue : 1.0f; }

float degreesToRadians(float degrees) { return degrees * (std::numbers::pi_v<float> / 180.0f); }

// One glass entry after its name and emissivities.
void readGlassData(EngineRun& run, GlazingTables& tables, LibraryTokenizer& tokens, const std::string& path, int g) {
  GlassType& glass = tables.glass[g];
  const std::string label = glassLabel(g, glass.glass_name);
  const int code = glass.glass_code;
  const int kind = std::abs(code);
  if (kind > kMaxGlassCode) {
    throw fortio::Error(fortio::Error::Kind::BadValue, path + ", line " + std::to_string(tokens.line()) + ": " +
                                                           label + " data-type code " + std::to_string(code) +
                                                           ", must be 0 to 5 or -1 to -5");
  }
  glass.band_count = 1;
  switch (kind) {
    case 1: {
      const ItemName count(label, " number of angle values");
      const int m = tokens.next_int(count);
      if (m < 1) badValue(tokens, path, count, static_cast<float>(m), "must be 1 or more");
      requireRoomForValues(tokens, count, m, 3);
      std::vector<float> t(static_cast<std::size_t>(m)), rf(t.size()), rb(t.size());
      for (auto* values : {&t, &rf, &rb}) {
        const char* name = values == &t ? " angle transmittance" : values == &rf ? " angle front reflectance"
                                                                                 : " angle back reflectance";
        for (float& v : *values) {
          v = tokens.next_real({label, name});
          requireFraction(tokens, path, {label, name}, v);
        }
      }
      glass.coating_class = 0;
      glass.pane_thickness = 1.0f;
      fill_angle_table_pane_tables(glass, t, rf, rb);
      const SlabModel slab = uncoated_slab(glass.normal_t[1], glass.normal_rf[1], glass.pane_thickness);
      glass.refractive_index = slab.refractive_index;
      glass.extinction_coefficient = slab.extinction_coefficient;
      return;
    }
    case 2: {
      const float thicknessMm = tokens.next_real({label, " thickness"});
      if (!(thicknessMm > 0.0f)) badValue(tokens, path, {label, " thickness (mm)"}, thicknessMm, "must be above 0");
      if (thicknessMm > 100.0f) badValue(tokens, path, {label, " thickness (mm)"}, thicknessMm, "must be at most 100");
      glass.pane_thickness = thicknessMm / 1000.0f;
      glass.refractive_index = tokens.next_real({label, " refractive index"});
      if (!(glass.refractive_index >= 1.0f))
        badValue(tokens, path, {label, " refractive index"}, glass.refractive_index, "must be 1 or more");
      if (glass.refractive_index > kMaxSlabValue)
        badValue(tokens, path, {label, " refractive index"}, glass.refractive_index, "must be at most 9999.99");
      glass.extinction_coefficient = tokens.next_real({label, " extinction coefficient"});
      if (!(glass.extinction_coefficient >= 0.0f))
        badValue(tokens, path, {label, " extinction coefficient"}, glass.extinction_coefficient, "must be 0 or more");
      if (glass.extinction_coefficient > kMaxSlabValue)
        badValue(tokens, path, {label, " extinction coefficient"}, glass.extinction_coefficient,
                 "must be at most 9999.99");
      glass.coating_class = 0;
      // The normal values are those of the given slab.
      const SlabOptics normal =
          slab_fresnel(glass.pane_thickness, glass.refractive_index, glass.extinction_coefficient, 1.0f);
      glass.normal_t[1] = 0.5f * (normal.t[0] + normal.t[1]);
      glass.normal_rf[1] = glass.normal_rb[1] = 0.5f * (normal.r[0] + normal.r[1]);
      fill_slab_pane_tables(glass);
      return;
    }
    case 3:
    case 5:
      glass.normal_t[1] = tokens.next_real({label, " normal transmittance"});
      requireFraction(tokens, path, {label, " normal transmittance"}, glass.normal_t[1]);
      glass.normal_rf[1] = tokens.next_real({label, " normal front reflectance"});
      requireFraction(tokens, path, {label, " normal front reflectance"}, glass.normal_rf[1]);
      glass.normal_rb[1] = tokens.next_real({label, " normal back reflectance"});
      requireFraction(tokens, path, {label, " normal back reflectance"}, glass.normal_rb[1]);
      glass.pane_thickness = 1.0f;
      glass.coating_class = coating_class_of(glass.normal_t[1], glass.normal_rf[1], glass.normal_rb[1]);
      break;
    default:  // 4, -4 and 0: the glass's spectral file
      if (const std::string problem = spectral_glass_name_problem(glass.glass_name); !problem.empty())
        throw fortio::Error(fortio::Error::Kind::BadValue,
                            path + ", line " + std::to_string(tokens.line()) + ": " + label + " " + problem);
      read_glass_spectral_data(run, tables, g, code);
      break;
  }
  const SlabModel slab = glass_slab_model(glass);
  glass.refractive_index = slab.refractive_index;
  glass.extinction_coefficient = slab.extinction_coefficient;
  fill_slab_pane_tables(glass);
}

}  // namespace

void clear_glass_optics(GlassType& glass) {
  zero(glass.normal_t), zero(glass.normal_rf), zero(glass.normal_rb);
  zero(glass.diffuse_t), zero(glass.diffuse_af), zero(glass.diffuse_ab);
  zero(glass.pane_t), zero(glass.pane_af), zero(glass.pane_ab);
  zero(glass.pane_t_pol), zero(glass.pane_af_pol), zero(glass.pane_ab_pol);
  zero(glass.pane_t_ang), zero(glass.pane_af_ang), zero(glass.pane_ab_ang);
}

void read_glass_spectral_data(EngineRun& run, GlazingTables& tables, int g, int code) {
  GlassType& glass = tables.glass[static_cast<std::size_t>(g)];
  if (const std::string problem = spectral_glass_name_problem(glass.glass_name); !problem.empty())
    throw fortio::Error(fortio::Error::Kind::BadValue, tables.library_path + ": glass " + std::to_string(g) + " " + problem);
  glass.pane_thickness = 1.0f;
  const std::string path = spectral_glass_path(tables.library_path, glass.glass_name);
  const SpectralGlassData data = read_spectral_glass_file(run, path, code == -4);
  if (data.coating_class < 0 || data.coating_class > 2) {
    throw fortio::Error(fortio::Error::Kind::BadValue, path + ", line 7: coating class " +
                                                           std::to_string(data.coating_class) + ", must be 0 or 1");
  }
  glass.coating_class = data.coating_class;
  if (code == -4) {
    glass.band_count = 1;
    glass.normal_t[1] = data.solar_t;
    glass.normal_rf[1] = data.solar_rf;
    glass.normal_rb[1] = data.solar_rb;
  } else {
    glass.solar_t = data.solar_t;
    glass.solar_rf = data.solar_rf;
    glass.solar_rb = data.solar_rb;
    glass.band_count = data.band_count;
    glass.normal_t = data.t;
    glass.normal_rf = data.rf;
    glass.normal_rb = data.rb;
  }
  if (glass.coating_class == 1 && data.solar_t <= kCoatedTransmittanceLimit) glass.coating_class = 2;
}

// ------------------------------------------------------------- tokeniser

LibraryTokenizer::LibraryTokenizer(fortio::Units& units, int unit) : units_(units), unit_(unit) {}

std::string ItemName::text() const {
  std::string out(head_);
  out += middle_;
  if (numbered_) out += std::to_string(number_);
  out += tail_;
  return out;
}

void LibraryTokenizer::bad(std::string_view token, const ItemName& what, std::string_view rule) const {
  throw fortio::Error(fortio::Error::Kind::BadValue, units_.fileOf(unit_).string() + ", line " +
                                                         std::to_string(line_) + ": " + what.text() + ": " +
                                                         quoted(token) + " " + std::string(rule));
}

std::string_view LibraryTokenizer::nextToken(const ItemName& what) {
  while (true) {
    const std::size_t start = buffer_.find_first_not_of(' ', pos_);
    if (start != std::string::npos) {
      std::size_t end = buffer_.find(' ', start);
      if (end == std::string::npos) end = buffer_.size();
      pos_ = end;
      return std::string_view(buffer_).substr(start, end - start);
    }
    auto record = units_.readRecord(unit_);
    if (!record) {
      throw fortio::Error(fortio::Error::Kind::EndOfFile,
                          units_.fileOf(unit_).string() + ": the file ends after line " +
                              std::to_string(units_.recordNumber(unit_)) + ", before " + what.text());
    }
    line_ = units_.recordNumber(unit_);
    buffer_ = record->substr(0, std::min(record->size(), kLineBufferLength));
    if (const auto comment = buffer_.find('!'); comment != std::string::npos) buffer_.resize(comment);
    pos_ = 0;
  }
}

int LibraryTokenizer::next_int(const ItemName& what) {
  const std::string_view token = nextToken(what);
  std::int32_t value = 0;
  switch (fortio::detail::parseInt(std::string_view(token).substr(0, kNumberFieldLength), false, value)) {
    case fortio::detail::NumberResult::Ok: return value;
    case fortio::detail::NumberResult::OutOfRange: bad(token, what, "is out of range");
    case fortio::detail::NumberResult::NonFinite:
    case fortio::detail::NumberResult::Malformed: break;
  }
  bad(token, what, "is not a whole number");
}

float LibraryTokenizer::next_real(const ItemName& what) {
  const std::string_view token = nextToken(what);
  float value = 0.0f;
  switch (fortio::detail::parseInputReal(std::string_view(token).substr(0, kNumberFieldLength), 0, false, value)) {
    case fortio::detail::NumberResult::Ok: return value;
    case fortio::detail::NumberResult::NonFinite: bad(token, what, "is not a finite number");
    case fortio::detail::NumberResult::OutOfRange: bad(token, what, "is out of range");
    case fortio::detail::NumberResult::Malformed: break;
  }
  bad(token, what, "is not a number");
}

std::string LibraryTokenizer::next_word(int length, const ItemName& what) {
  const std::string_view token = nextToken(what);
  return lower_case_name(std::string_view(token).substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

std::string lower_case_name(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 'A' && byte <= 'Z') ch = static_cast<char>(byte - 'A' + 'a');
    // Windows-1252 capitals of å, ä, ö.
    else if (byte == 0xC5) ch = static_cast<char>(0xE5);
    else if (byte == 0xC4) ch = static_cast<char>(0xE4);
    else if (byte == 0xD6) ch = static_cast<char>(0xF6);
  }
  return lower;
}

int find_glass(const GlazingTables& tables, std::string_view name) {
  for (int g = 1; g <= tables.glass_count; ++g)
    if (tables.glass[g].glass_name == name) return g;
  return 0;
}

int find_gas(const GlazingTables& tables, std::string_view name) {
  for (int g = 1; g <= tables.gas_count; ++g)
    if (tables.gas[g].gas_name == name) return g;
  return 0;
}

// ------------------------------------------------------------- glass model

int coating_class_of(float t, float rf, float rb) {
  if (rf > kCoatedReflectanceLimit || rb > kCoatedReflectanceLimit) return t > kCoatedTransmittanceLimit ? 1 : 2;
  return 0;
}

SlabModel uncoated_slab(float t, float r, float thicknessM) {
  // Reflectance ri of one air-glass interface from the slab equations
  // R = ri (1 + tau T), T = (1 - ri)^2 tau / (1 - ri^2 tau^2).
  const float twoMinusR = 2.0f - r;
  const float beta = 1.0f + t * t + r * twoMinusR;
  const float disc = std::max(beta * beta - 4.0f * r * twoMinusR, 0.0f);
  const float ri = (beta - std::sqrt(disc)) / (2.0f * twoMinusR);
  SlabModel slab;
  const float rootRi = std::sqrt(std::max(ri, 0.0f));
  slab.refractive_index = rootRi < 1.0f ? (1.0f + rootRi) / (1.0f - rootRi) : kCoatedRefractiveIndex;
  if (!(t > 0.0f) || rootRi >= 1.0f) {
    slab.extinction_coefficient = kOpaqueExtinctionDepth / thicknessM;  // a slab that passes nothing
  } else if (!(r - ri > 0.0f)) {
    slab.extinction_coefficient = -std::log(t) / thicknessM;  // no reflectance beyond the interfaces
  } else {
    // t ri / (r - ri) is the reciprocal internal transmittance of the slab.
    slab.extinction_coefficient = std::log(t * ri / (r - ri)) / thicknessM;
  }
  return slab;
}

SlabModel coated_slab(int coatingClass, float thicknessM) {
  const float depth = coatingClass == 1 ? kCoatedHighTExtinctionDepth : kCoatedLowTExtinctionDepth;
  return {kCoatedRefractiveIndex, depth / thicknessM};
}

SlabModel glass_slab_model(const GlassType& glass) {
  if (glass.coating_class == 1 || glass.coating_class == 2) return coated_slab(glass.coating_class, glass.pane_thickness);
  const bool oneBand = glass.band_count == 1;
  return uncoated_slab(oneBand ? glass.normal_t[1] : glass.solar_t, oneBand ? glass.normal_rf[1] : glass.solar_rf,
                       glass.pane_thickness);
}

float gap_radiation_coefficient(float emissivity1, float emissivity2) {
  if (!(emissivity1 > 0.0f && emissivity2 > 0.0f)) return 0.0f;
  // Two grey parallel plates.
  return kStefanBoltzmannSi / (1.0f / emissivity1 + 1.0f / emissivity2 - 1.0f);
}

void fill_slab_pane_tables(GlassType& glass) {
  const float d = glass.pane_thickness;
  const float n = glass.refractive_index;
  const float k = glass.extinction_coefficient;
  const int bands = std::clamp(glass.band_count, 0, kMaxBands);

  // Angle tables (incidence 5 i degrees); 90 degrees stays 0.
  std::array<SlabOptics, kTablePoints> byAngle{};
  PointTable tu{}, au{};
  for (int i = 0; i < kTableSteps; ++i) {
    byAngle[i] = slab_fresnel(d, n, k, std::cos(degreesToRadians(5.0f * static_cast<float>(i))));
    tu[i] = 0.5f * (byAngle[i].t[0] + byAngle[i].t[1]);
    au[i] = 0.5f * (byAngle[i].a[0] + byAngle[i].a[1]);
  }
  const float tu0 = tu[0];
  const float au0 = au[0];
  PointTable tShape{}, aShape{};
  for (int i = 0; i < kTableSteps; ++i) {
    tShape[i] = shapeRatio(tu[i], tu0);
    aShape[i] = shapeRatio(au[i], au0);
  }
  const float rT = hemispherical_integral(tShape, kTableSteps);
  const float rA = hemispherical_integral(aShape, kTableSteps);

  // Cos tables (cos(incidence) = i/18); grazing incidence stays 0.
  std::array<SlabOptics, kTablePoints> byCos{};
  for (int i = 1; i <= kTableSteps; ++i)
    byCos[i] = slab_fresnel(d, n, k, static_cast<float>(i) / static_cast<float>(kTableSteps));

  // The slab's shapes per polarisation, the same for every band: at angle
  // index 0..17 and at cos index 1..18.
  std::array<PointTable, 2> angleT{}, angleA{}, cosT{}, cosA{};
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kTableSteps; ++i) {
      angleT[p][i] = shapeRatio(byAngle[i].t[p], tu0);
      angleA[p][i] = shapeRatio(byAngle[i].a[p], au0);
    }
    for (int i = 1; i <= kTableSteps; ++i) {
      cosT[p][i] = shapeRatio(byCos[i].t[p], tu0);
      cosA[p][i] = shapeRatio(byCos[i].a[p], au0);
    }
  }

  for (int b = 1; b <= bands; ++b) {
    const float t = glass.normal_t[b];
    const float af = 1.0f - t - glass.normal_rf[b];
    const float ab = 1.0f - t - glass.normal_rb[b];
    for (int p = 0; p < 2; ++p) {
      // Angle index 18 and cos index 0 are 0 (not a product, which would be
      // -0 for a negative value).
      PointTable& tAngle = glass.pane_t_ang[p][b];
      PointTable& afAngle = glass.pane_af_ang[p][b];
      PointTable& abAngle = glass.pane_ab_ang[p][b];
      scaled_row(tAngle, t, angleT[p]);
      scaled_row(afAngle, af, angleA[p]);
      scaled_row(abAngle, ab, angleA[p]);
      tAngle[kTableSteps] = afAngle[kTableSteps] = abAngle[kTableSteps] = 0.0f;
      PointTable& tCos = glass.pane_t_pol[p][b];
      PointTable& afCos = glass.pane_af_pol[p][b];
      PointTable& abCos = glass.pane_ab_pol[p][b];
      scaled_row(tCos, t, cosT[p]);
      scaled_row(afCos, af, cosA[p]);
      scaled_row(abCos, ab, cosA[p]);
      tCos[0] = afCos[0] = abCos[0] = 0.0f;
    }
    glass.diffuse_t[b] = t * rT;
    glass.diffuse_af[b] = af * rA;
    glass.diffuse_ab[b] = ab * rA;
    mean_row(glass.pane_t[b], glass.pane_t_pol[0][b], glass.pane_t_pol[1][b]);
    mean_row(glass.pane_af[b], glass.pane_af_pol[0][b], glass.pane_af_pol[1][b]);
    mean_row(glass.pane_ab[b], glass.pane_ab_pol[0][b], glass.pane_ab_pol[1][b]);
  }
}

void fill_angle_table_pane_tables(GlassType& glass, std::span<const float> t, std::span<const float> rf,
                                  std::span<const float> rb) {
  const int steps = static_cast<int>(t.size()) - 1;
  // x is the incidence angle as a fraction of 90 degrees.
  const auto at = [steps](std::span<const float> values, float x) {
    return steps < 1 ? values[0] : table_interp(values, steps, x);
  };
  const auto fill = [&](float x, float& tOut, float& afOut, float& abOut) {
    tOut = at(t, x);
    afOut = 1.0f - tOut - at(rf, x);
    abOut = 1.0f - tOut - at(rb, x);
  };
  glass.band_count = 1;
  glass.normal_t[1] = t[0];
  glass.normal_rf[1] = rf[0];
  glass.normal_rb[1] = rb[0];
  PointTable tAngle{}, afAngle{}, abAngle{};
  for (int i = 0; i < kTablePoints; ++i) {
    fill(static_cast<float>(i) / kTableSteps, tAngle[i], afAngle[i], abAngle[i]);
    const float c = static_cast<float>(i) / kTableSteps;
    const float angleFraction = std::acos(c) / (0.5f * std::numbers::pi_v<float>);
    float tc = 0.0f, afc = 0.0f, abc = 0.0f;
    fill(angleFraction, tc, afc, abc);
    glass.pane_t[1][i] = tc;
    glass.pane_af[1][i] = afc;
    glass.pane_ab[1][i] = abc;
    for (int p = 0; p < 2; ++p) {
      glass.pane_t_pol[p][1][i] = tc;
      glass.pane_af_pol[p][1][i] = afc;
      glass.pane_ab_pol[p][1][i] = abc;
      glass.pane_t_ang[p][1][i] = tAngle[i];
      glass.pane_af_ang[p][1][i] = afAngle[i];
      glass.pane_ab_ang[p][1][i] = abAngle[i];
    }
  }
  glass.diffuse_t[1] = hemispherical_integral(tAngle, kTableSteps);
  glass.diffuse_af[1] = hemispherical_integral(afAngle, kTableSteps);
  glass.diffuse_ab[1] = hemispherical_integral(abAngle, kTableSteps);
}

void derive_gap_radiation(const GlazingTables& tables, WindowType& type) {
  for (int l = 2; l <= type.layer_count; ++l) {
    const GlassType& outer = tables.glass[type.layer_glass[l - 1]];
    const GlassType& inner = tables.glass[type.layer_glass[l]];
    // The surfaces that face the gap: the outer pane's back and the inner pane's front, unless turned.
    const float e1 = type.layer_turned[l - 1] != 0 ? outer.emissivity_front : outer.emissivity_back;
    const float e2 = type.layer_turned[l] != 0 ? inner.emissivity_back : inner.emissivity_front;
    type.gap_radiation[l] = gap_radiation_coefficient(e1, e2);
  }
}

// ------------------------------------------------------------- reader

namespace {

// The optics of the types read so far, computed when the reading ends or
// fails: the band optics of the types on a crew of threads, then type by
// type, in order, the first stop of a type's band optics or its solar
// weighting. An error of the reading itself comes after them, as it would
// after the types before it were computed one by one.
class OpticsOfTypes {
 public:
  OpticsOfTypes(EngineRun& run, GlazingTables& tables) : run_(run), tables_(tables) {}
  OpticsOfTypes(const OpticsOfTypes&) = delete;
  OpticsOfTypes& operator=(const OpticsOfTypes&) = delete;
  void add(int type) { types_.push_back(type); }

  // Computes the types added; throws the first type's stop.
  void compute() {
    std::vector<int> types;
    types.swap(types_);
    std::vector<int> bands(types.size(), 0);
    std::vector<std::exception_ptr> failures(types.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&](int) {
      for (std::size_t i = next++; i < types.size(); i = next++) {
        try {
          bands[i] = window_band_optics(tables_, nullptr, types[i], types[i]);
        } catch (...) {
          failures[i] = std::current_exception();
        }
      }
    };
    if (types.size() > 1 && run_.crew) {
      run_.crew->run(work);
    } else if (types.size() > 1) {
      WorkCrew crew(std::min<unsigned>(kThreads, static_cast<unsigned>(types.size())));
      crew.run(work);
    } else {
      work(0);
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
      if (failures[i]) std::rethrow_exception(failures[i]);
      window_solar_weighting(run_, tables_, types[i], bands[i]);
    }
  }

  static constexpr unsigned kThreads = 6;

  EngineRun& run_;
  GlazingTables& tables_;
  std::vector<int> types_;
};

// The reader; `opticsType` null: the optics of every window type, else of
// that type only and the checks of check_window_angle_optics for the others.
// `deferOptics` (with opticsType null): every type's checks, its optics left
// for complete_window_type_optics (defer_window_angle_optics).
void readLibrary(EngineRun& run, GlazingTables& tables, int unit, const std::string& libraryPath,
                 const int* opticsType, bool deferOptics = false) {
  StaleGlassBands stale(tables);
  clearTables(tables);
  stale.watch(tables);
  std::array<bool, kMaxGlassTypes + 1> boundedGlass{};  // [glass], for the checks
  tables.library_path = libraryPath;
  run.units.open(unit, libraryPath, fortio::Status::Old);
  const fortio::ScopedClose closeLibrary(run.units, unit);
  // The messages name the library as it is spelt on disk.
  const std::string path = run.units.fileOf(unit).string();
  LibraryTokenizer tokens(run.units, unit);

  const int glassCount = readCount(tokens, path, "the number of glass types", "glass types", kMaxGlassTypes);
  for (int g = 1; g <= glassCount; ++g) {
    GlassType& glass = tables.glass[g];
    glass.glass_name = tokens.next_word(kGlassNameLength, {"glass ", "", g, " name"});
    const std::string label = glassLabel(g, glass.glass_name);
    glass.emissivity_front = tokens.next_real({label, " front emissivity"});
    requireFraction(tokens, path, {label, " front emissivity"}, glass.emissivity_front);
    glass.emissivity_back = tokens.next_real({label, " back emissivity"});
    requireFraction(tokens, path, {label, " back emissivity"}, glass.emissivity_back);
    glass.glass_code = tokens.next_int({label, " data-type code"});
    tables.glass_count = g;
    readGlassData(run, tables, tokens, path, g);
    if (opticsType != nullptr || deferOptics) boundedGlass[static_cast<std::size_t>(g)] = glass_records_bounded(glass);
  }
  stale.clear();

  const int gasCount = readCount(tokens, path, "the number of gas types", "gas types", kMaxGases);
  for (int g = 1; g <= gasCount; ++g) {
    GasType& gas = tables.gas[g];
    gas.gas_name = tokens.next_word(kGasNameLength, {"gas ", "", g, " name"});
    const std::string label = "gas " + std::to_string(g) + " (" + gas.gas_name + ") ";
    for (auto [value, name] : {std::pair{&gas.k, "k"}, {&gas.dk, "dk"}, {&gas.u, "u"}, {&gas.du, "du"},
                               {&gas.r, "r"}, {&gas.dr, "dr"}, {&gas.p, "p"}, {&gas.dp, "dp"}}) {
      *value = tokens.next_real({label, name});
      if (!(std::abs(*value) <= kMaxGasCoefficient))
        badValue(tokens, path, {label, name}, *value, "must be -1e6 to 1e6" + std::string(kGasSource));
    }
    // The properties themselves (not their changes per degree) are positive,
    // at 0 C and over the gap temperatures (as the gap model forms them).
    for (auto [value, name] : {std::pair{gas.k, "k"}, {gas.u, "u"}, {gas.r, "r"}, {gas.p, "p"}})
      if (!(value > 0.0f)) badValue(tokens, path, {label, name}, value, "must be above 0" + std::string(kGasSource));
    for (const float t : kGapTemperaturesC)
      for (auto [value, change, name] :
           {std::tuple{gas.k, gas.dk, "conductivity k + dk t"}, {gas.u, gas.du, "viscosity u + du t"},
            {gas.r, gas.dr, "density r + dr t"}, {gas.p, gas.dp, "Prandtl number p + dp t"}}) {
        const float property = value + change * t;
        if (!(property > 0.0f))
          throw fortio::Error(fortio::Error::Kind::BadValue,
                              path + ", line " + std::to_string(tokens.line()) + ": " + label + name + " at " +
                                  shortest_text(t) + " C is " + shortest_text(property) + ", must be above 0 from " +
                                  shortest_text(kGapTemperaturesC[0]) + " to " +
                                  shortest_text(kGapTemperaturesC[1]) + " C" + std::string(kGasSource));
      }
    tables.gas_count = g;
  }

  // The optics of every type: the types read are computed together, each
  // on one thread, and finished (solar weighting) one after another; a stop
  // or an error of the reading below comes after those of the types before.
  OpticsOfTypes everyType(run, tables);
  try {
    const int typeCount = readCount(tokens, path, "the number of window types", "window types", kMaxWindowTypes);
    for (int t = 1; t <= typeCount; ++t) {
      WindowType& type = tables.window_types[t];
      type.type_name = tokens.next_word(kGlassNameLength, {"window type ", "", t, " name"});
      const std::string label = typeLabel(t, type.type_name);
      const int layers = tokens.next_int({label, " number of panes"});
      if (layers < 0) badValue(tokens, path, {label, " number of panes"}, static_cast<float>(layers), "must be 0 or more");
      if (layers > kMaxTypeLayers) overCapacity(tokens, path, layers, "panes in " + label, kMaxTypeLayers);
      type.layer_count = layers;
      for (int l = 1; l <= layers; ++l) {
        const std::string glassName = tokens.next_word(kGlassNameLength, {label, " pane ", l, " glass name"});
        const long glassLine = tokens.line();
        type.layer_turned[l] = tokens.next_int({label, " pane ", l, " turned flag"});
        if (type.layer_turned[l] != 0 && type.layer_turned[l] != 1)
          badValue(tokens, path, {label, " pane ", l, " turned flag"}, static_cast<float>(type.layer_turned[l]),
                   "must be 0 or 1");
        type.layer_glass[l] = find_glass(tables, glassName);
        // The optics and the heat balance need every pane's glass and every gap's gas.
        if (type.layer_glass[l] == 0) notInLibrary(path, glassLine, {label, " pane ", l, " glass"}, glassName);
        if (l < layers) {
          const float widthMm = tokens.next_real({label, " gap ", l, " width"});
          if (!(widthMm >= kGapWidthMm[0] && widthMm <= kGapWidthMm[1]))
            badValue(tokens, path, {label, " gap ", l, " width (mm)"}, widthMm, "must be 0.1 to 1000");
          type.gap_width[l] = widthMm / 1000.0f;
          const std::string gasName = tokens.next_word(kGlassNameLength, {label, " gap ", l, " gas name"});
          type.gap_gas[l] = find_gas(tables, gasName);
          if (type.gap_gas[l] == 0) notInLibrary(path, tokens.line(), {label, " gap ", l, " gas"}, gasName);
        }
      }
      derive_gap_radiation(tables, type);
      tables.window_type_count = t;
      if (deferOptics) {
        defer_window_angle_optics(run, tables, t, boundedGlass);
      } else if (opticsType == nullptr) {
        everyType.add(t);
      } else if (*opticsType == t) {
        window_angle_optics(run, tables, nullptr, t, t);
      } else {
        check_window_angle_optics(run, tables, t, boundedGlass);
      }
    }
  } catch (...) {
    // The types before the failure are computed first; a stop of theirs
    // comes before the reading's error.
    everyType.compute();
    throw;
  }
  everyType.compute();
}

}  // namespace

void read_window_library(EngineRun& run, GlazingTables& tables, int unit, const std::string& path) {
  readLibrary(run, tables, unit, path, nullptr);
}

void read_window_library(EngineRun& run, GlazingTables& tables, int unit, const std::string& path, int opticsType) {
  readLibrary(run, tables, unit, path, &opticsType);
}

void read_window_library(EngineRun& run, GlazingTables& tables, WindowRegistry& registry, int unit,
                         const std::string& path) {
  readLibrary(run, tables, unit, path, nullptr, true);
  clear_window_registry(registry);
}

}  // namespace enginelib
