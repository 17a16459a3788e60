// The window library in memory: the glass, gas and window-type tables read
// from Wndw.Lib, the optics tables of every window type, and the solar
// spectrum used to weight banded data.
//
// One GlazingTables belongs to one engine run (or one glazeprops call); it is
// filled by read_window_library (window_library.h) and then read by the
// optics, the registered window and the heat balance. It is large (about
// 90 MB with the fixed capacities below): make it with make_glazing_tables(),
// never on the stack. The biggest tables sit in zero-filled memory from the
// system (ZeroFilledArray), so only the parts a run writes take real memory.
//
// Index conventions, the same in every table:
// - numbers that the library counts from 1 are used as they are: glass 1..80,
//   gas 1..10, window type 1..40, layer 1..5 of a window type, layer position
//   1..6 of the optics tables, band 1..130. Entry 0 of those dimensions is
//   not used (a glass or gas index 0 means "name not found" and reads a
//   zeroed record);
// - optics slots 0..41: 1..40 the library's window types, 41 the registered
//   window's current configuration, 0 the diffuse values of a venetian blind
//   alone;
// - table index i 0..18 as stored: in a cos table cos(incidence) = i/18
//   (18 normal, 0 grazing); in an angle table the incidence is 5*i degrees;
// - polarisation 0 is s, 1 is p (kPolarisationS, kPolarisationP);
// - side 0 is the front (outdoor side), 1 the back (kFront, kBack).
//
// Reals are single precision; optical quantities are fractions 0..1; a
// reflectance that is not stored is 1 - transmittance - absorptance of the
// same side. When a window has more than one band, band 1 of the window
// optics tables holds the solar-weighted value.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace enginelib {

inline constexpr int kMaxGlassTypes = 80;
inline constexpr int kMaxGases = 10;
inline constexpr int kMaxWindowTypes = 40;
inline constexpr int kMaxTypeLayers = 5;      // panes of a library window type
inline constexpr int kMaxLayerPositions = 6;  // layer positions of a window configuration
inline constexpr int kMaxBands = 130;
inline constexpr int kTableSteps = 18;        // 19-point tables: index 0..18
inline constexpr int kTablePoints = kTableSteps + 1;
inline constexpr int kCombinedSlot = 41;      // optics slot of the registered window
inline constexpr int kOpticsSlots = 42;       // slots 0..41
inline constexpr int kGlassNameLength = 30;   // names of glass and window types
inline constexpr int kGasNameLength = 16;
inline constexpr int kBlindAltitudeSteps = 37;  // altitude step A = -18..18, stored at A + 18
inline constexpr int kBlindSlots = 2;           // registered-window slot 0..1

inline constexpr int kPolarisationS = 0;
inline constexpr int kPolarisationP = 1;
inline constexpr int kFront = 0;
inline constexpr int kBack = 1;

// A 19-point table over the cos index (or angle index) 0..18.
using PointTable = std::array<float, kTablePoints>;
// One value per band 1..130.
using BandValues = std::array<float, kMaxBands + 1>;
// A 19-point table per band: [band][i].
using BandTable = std::array<PointTable, kMaxBands + 1>;
// Per polarisation: [polarisation][band][i].
using PolarisedBandTable = std::array<BandTable, 2>;

// A name of at most N characters held in place, so that a table of records
// with names stays trivially copyable and can live in zero-filled pages (all
// zero bytes are the empty name). Reads as a std::string_view; assigning a
// longer text throws std::length_error.
template <std::size_t N>
struct FixedName {
  static_assert(N < 256);
  std::array<char, N> chars{};
  std::uint8_t length = 0;

  FixedName& operator=(std::string_view text) {
    if (text.size() > N) throw std::length_error("name longer than " + std::to_string(N) + " characters");
    std::copy(text.begin(), text.end(), chars.begin());
    length = static_cast<std::uint8_t>(text.size());
    return *this;
  }
  std::string_view view() const { return {chars.data(), length}; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  void clear() { length = 0; }

  friend bool operator==(const FixedName& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const FixedName& a, std::string_view b) { return std::string(a.view()).append(b); }
  friend std::string operator+(std::string_view a, const FixedName& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const std::string& a, const FixedName& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const char* a, const FixedName& b) { return std::string(a).append(b.view()); }
  friend std::ostream& operator<<(std::ostream& out, const FixedName& name) { return out << name.view(); }
};

// One glass type of the library.
struct GlassType {
  FixedName<kGlassNameLength> glass_name;  // lower case
  float emissivity_front = 0.0f;  // long-wave, front (outdoor-side) surface
  float emissivity_back = 0.0f;
  int glass_code = 0;      // data-type code as read: 1 angle table, 2 slab, 3 solar values,
                           // 4 spectral (-4 its solar line only), 5 switchable state
  int coating_class = 0;   // 0 uncoated; 1 coated, normal solar T above 0.65; 2 coated, T at most 0.65
  int band_count = 0;      // 1..130
  float pane_thickness = 0.0f;          // m, of the slab model
  float refractive_index = 0.0f;        // of the slab model
  float extinction_coefficient = 0.0f;  // 1/m, of the slab model
  BandValues normal_t{}, normal_rf{}, normal_rb{};  // normal incidence
  float solar_t = 0.0f, solar_rf = 0.0f, solar_rb = 0.0f;  // solar line of a spectral file
  BandValues diffuse_t{}, diffuse_af{}, diffuse_ab{};     // hemispherical
  BandTable pane_t{}, pane_af{}, pane_ab{};               // cos tables, unpolarised
  PolarisedBandTable pane_t_pol{}, pane_af_pol{}, pane_ab_pol{};  // cos tables per polarisation
  PolarisedBandTable pane_t_ang{}, pane_af_ang{}, pane_ab_ang{};  // angle tables per polarisation
};

// One fill gas: each property as a value and its change per degree, in the
// library's order.
struct GasType {
  std::string gas_name;  // lower case, at most 16 characters
  float k = 0.0f, dk = 0.0f;
  float u = 0.0f, du = 0.0f;
  float r = 0.0f, dr = 0.0f;
  float p = 0.0f, dp = 0.0f;
};

// One window type: panes 1..layer_count, layer 1 outermost.
struct WindowType {
  std::string type_name;  // lower case, at most 30 characters
  int layer_count = 0;    // 0..5
  std::array<int, kMaxTypeLayers + 1> layer_glass{};   // glass index, 0 when the name was not found
  std::array<int, kMaxTypeLayers + 1> layer_turned{};  // 0 as entered; 1 turned round (back outward)
  std::array<float, kMaxTypeLayers + 1> gap_width{};   // m, gap after layer l (l < layer_count)
  std::array<int, kMaxTypeLayers + 1> gap_gas{};       // gas index of the gap after layer l, 0 not found
  std::array<float, kMaxTypeLayers + 1> gap_radiation{};  // W/m2K4, gap before layer l (l >= 2)
};

// The optics of one window configuration (one optics slot).
struct WindowOptics {
  BandTable win_t_front{}, win_r_front{};  // radiation arriving from the front: [band][cos index]
  BandTable win_t_back{}, win_r_back{};    // radiation arriving from the back
  std::array<BandTable, kMaxLayerPositions + 1> win_abs_front{}, win_abs_back{};  // [position][band][cos index]
  BandValues win_td_front{}, win_td_back{}, win_rd_front{}, win_rd_back{};  // hemispherical
  std::array<BandValues, kMaxLayerPositions + 1> win_ad_front{}, win_ad_back{};  // [position][band]
  // Diffuse values of the upper and lower part of the hemisphere; written
  // only for a configuration with a venetian blind, otherwise 0.
  BandValues win_td_front_upper{}, win_td_front_lower{};
  BandValues win_rd_front_upper{}, win_rd_front_lower{};
  BandValues win_td_back_upper{}, win_td_back_lower{};
  BandValues win_rd_back_upper{}, win_rd_back_lower{};
  std::array<BandValues, kMaxLayerPositions + 1> win_ad_front_upper{}, win_ad_front_lower{};
  std::array<BandValues, kMaxLayerPositions + 1> win_ad_back_upper{}, win_ad_back_lower{};
};

// The five direct values of a layer for a beam arriving on one side.
enum DirectValue { kTd = 0, kTs = 1, kRd = 2, kRs = 3, kAd = 4, kDirectValues = 5 };
// The six diffuse values of a layer.
enum DiffuseValue { kTfront = 0, kRfront = 1, kAfront = 2, kTback = 3, kRback = 4, kAback = 5, kDiffuseValues = 6 };

// The layer records of one layer position of a plain library window type,
// per band, kept for later combinations with a device layer.
struct LayerRecordsAtBand {
  // [side][polarisation][DirectValue][cos index]
  std::array<std::array<std::array<PointTable, kDirectValues>, 2>, 2> direct{};
  std::array<float, kDiffuseValues> diffuse{};  // [DiffuseValue]
};
// [position 1..6][band 1..130]
using TypeLayerRecords = std::array<std::array<LayerRecordsAtBand, kMaxBands + 1>, kMaxLayerPositions + 1>;

// Tables of a window with a venetian blind, over altitude step A (-18..18,
// stored at A + 18; a = 5*A degrees) and azimuth step Z (0..18).
using AltAzTable = std::array<std::array<float, kTablePoints>, kBlindAltitudeSteps>;  // [A + 18][Z]
using BandAltAzTable = std::array<AltAzTable, kMaxBands + 1>;                           // [band][A + 18][Z]
struct BlindWindowTables {
  // Bands 1..bands_written may hold values; the bands above were never
  // written since the tables were last zeroed (so clearing them is not needed).
  int bands_written = 0;
  BandAltAzTable blind_win_t_beam{}, blind_win_t_scattered{};
  BandAltAzTable blind_win_t_front{}, blind_win_r_front{};
  BandAltAzTable blind_win_t_back{}, blind_win_r_back{};
  std::array<BandAltAzTable, kMaxLayerPositions + 1> blind_win_abs_front{}, blind_win_abs_back{};  // [position]
};

// The solar spectrum (SpectralData/SunSpectra.dat beside the library), read
// when first needed after spectrum_loaded was cleared.
struct SolarSpectrum {
  bool spectrum_loaded = false;
  int line_count = 0;                  // lines read (1..130)
  BandValues wavelength{};             // [band]
  BandValues irradiance{};             // [band]
};

// Zero-filled pages straight from the system, and their release. A fresh
// mapping is zero without being written, also when the same size was just
// released (where a heap allocator would have to clear reused memory).
void* allocate_zero_pages(std::size_t bytes);
void release_zero_pages(void* pages, std::size_t bytes) noexcept;

// A fixed-capacity array of N tables in zero-filled memory from the system:
// it hands out untouched zero pages, so capacity that is never written
// costs nothing, as with the static tables of a Fortran program.
// Indexed like std::array; reset() makes it all zero again: with fresh
// pages, or, when `TrackWrites` (for an array only one thread writes), by
// keeping the pages when nothing was handed out for writing since.
template <class T, std::size_t N, bool TrackWrites = false>
class ZeroFilledArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_aggregate_v<T>);

 public:
  ZeroFilledArray() { reset(); }
  void reset() {
    if (TrackWrites && data_ != nullptr && !touched_) return;
    data_.reset(static_cast<T*>(allocate_zero_pages(N * sizeof(T))));
    touched_ = false;
  }
  T& operator[](std::size_t i) { return touch(), data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  static constexpr std::size_t size() { return N; }
  T& at(std::size_t i) {
    touch();
    return i < N ? data_.get()[i] : throw std::out_of_range("ZeroFilledArray::at");
  }
  const T& at(std::size_t i) const { return i < N ? data_.get()[i] : throw std::out_of_range("ZeroFilledArray::at"); }
  T* begin() { return touch(), data_.get(); }
  T* end() { return touch(), data_.get() + N; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + N; }

 private:
  struct Free {
    void operator()(T* p) const noexcept { release_zero_pages(p, N * sizeof(T)); }
  };
  void touch() {
    if constexpr (TrackWrites) touched_ = true;
  }

  std::unique_ptr<T, Free> data_;
  bool touched_ = false;  // TrackWrites: a reference for writing was handed out
};

// The whole window library of a run.
struct GlazingTables {
  std::string library_path;  // the path Wndw.Lib was read from; spectral files lie beside it

  int glass_count = 0;
  ZeroFilledArray<GlassType, kMaxGlassTypes + 1> glass;  // [glass 1..80]
  int gas_count = 0;
  std::array<GasType, kMaxGases + 1> gas{};           // [gas 1..10]
  int window_type_count = 0;
  std::array<WindowType, kMaxWindowTypes + 1> window_types{};  // [type 1..40]

  ZeroFilledArray<WindowOptics, kOpticsSlots> optics;                     // [slot 0..41]
  ZeroFilledArray<TypeLayerRecords, kMaxWindowTypes + 1> layer_records;   // [library type 1..40]
  ZeroFilledArray<BlindWindowTables, kBlindSlots, true> blind;            // [registered-window slot 0..1]

  SolarSpectrum spectrum;

  // How far the optics of each slot and the layer records of each library
  // type were written: bands 1..bands, layer positions 1..positions
  // (window_angle_optics; a blind's optics mark every band of the slot they
  // write). Clearing touches only that part, so that capacity a run never
  // writes stays untouched zero memory.
  struct WrittenExtent {
    int bands = 0;
    int positions = 0;
  };
  std::array<WrittenExtent, kOpticsSlots> optics_written{};                // [slot 0..41]
  std::array<WrittenExtent, kMaxWindowTypes + 1> layer_records_written{};  // [library type 1..40]

  // Library types whose optics slot and layer records are still to be
  // computed (read_window_library with a registry leaves them until a
  // window of the type is registered or the type's optics are asked for;
  // complete_window_type_optics in window_optics.h), and the solar spectrum
  // as read for them, as many lines as the one of most bands needs.
  std::array<std::atomic<bool>, kMaxWindowTypes + 1> optics_deferred{};  // [library type 1..40]
  SolarSpectrum deferred_spectrum;
};

// A zeroed set of tables on the heap.
std::unique_ptr<GlazingTables> make_glazing_tables();

}  // namespace enginelib
