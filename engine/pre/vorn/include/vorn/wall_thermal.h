// The thermal model of one wall construction (wall type): layer properties
// in the heat-balance core's units, steady conductance, the response to a
// 24-hour temperature swing condensed into an effective gamma, the number and
// placement of internal nodes, the node network and its one-hour response.
//
// Units: feet, BTU/(h ft F) for conductivity, BTU/(lb F), lb/ft3; gamma is
// the thickness in units of the penetration depth of the 24-hour swing.
// Everything is single precision except the complex amplitudes of the
// periodic response, which are double. Layer 1 is the outside layer; nodes
// are numbered from the outside inward.
//
// These are functions of numbers only: no file, no listing. The program
// (vorn.h) reads the input, calls them in order and prints their results.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorn {

inline constexpr int kMaxLayers = 20;          // layers of one wall type
inline constexpr int kMaxMaterials = 100;      // material numbers 1..100
inline constexpr int kAirSpaceMaterial = 7;    // always an air space at 70 F
inline constexpr int kMaxNodes = 8;            // internal nodes the node rule gives
inline constexpr int kMaxMatrixNodes = 10;     // size of the response working arrays
inline constexpr int kMaxSections = 11;        // sections of the share table
inline constexpr float kNodeErrorLimit = 10.0f;  // percent
inline constexpr float kMassGammaLimit = 0.1f;   // at or below: no internal nodes
inline constexpr int kGammaSearchSteps = 15;     // halvings of the effective-gamma search
inline constexpr int kGammaSearchPassLimit = 100000;

// Conversions of the input (the factors as the engine has them).
inline constexpr float kConductivitySi = 1.731f;          // W/(m K) per BTU/(h ft F)
inline constexpr float kSpecificHeatSi = 1.167f;          // Wh/(kg K) per BTU/(lb F)
inline constexpr float kDensitySi = 16.018f;              // kg/m3 per lb/ft3
inline constexpr float kConductanceSi = 5.678263f;        // W/(m2 K) per BTU/(h ft2 F)
inline constexpr float kFeetToCm = 30.48037f;
inline constexpr float kInchToCm = 2.5400307f;
inline constexpr float kGammaFactor = 0.361801f;          // sqrt(pi/24), 1/sqrt(h)
inline constexpr float kPi = 3.14159f;
inline constexpr float kTwoPi = 6.28318f;
inline constexpr float kSurfaceConductance = 2.0f;        // BTU/(h ft2 F), inside film of the response model

// Layer thickness: cm x 0.393696 / 12 (the factor is 0.393696, not 1/2.54).
inline float centimetres_to_feet(float cm) { return cm * 0.393696f / 12.0f; }

// One material of DAT2.DAT, in the units read (SI).
struct Material {
  std::string name;     // 10 characters
  float cdi = -1.0f;    // conductivity W/(m K); -1 until defined
  float cpi = 0.0f;     // specific heat Wh/(kg K)
  float dni = 0.0f;     // density kg/m3
  bool defined = false;
  long line = 0;        // the DAT2.DAT line its properties end on, for messages
};
using MaterialTable = std::array<Material, kMaxMaterials>;  // material m at index m-1

// One layer of the current wall type.
struct Layer {
  float dt = 0.0f;   // thickness, ft
  int material = 0;  // material number 1..100
};

// A layer in the core's units.
struct LayerProperties {
  float th = 0.0f;    // thickness, ft
  float klay = 0.0f;  // conductivity, BTU/(h ft F)
  float cap = 0.0f;   // specific heat, BTU/(lb F)
  float dens = 0.0f;  // density, lb/ft3
  float gama = 0.0f;  // layer gamma
  std::string name;   // printed name, 10 characters
  std::string note;   // printed note, 10 characters ("AT 70F" for the air space)
};

// Material 7 uses the built-in air-space values whatever `material` holds.
LayerProperties layer_properties(const Layer& layer, const Material& material);

// Response of the layered wall to a unit 24-hour swing of its outside surface
// temperature, with a surface conductance of 2 to surroundings at 0 inside.
struct PeriodicResponse {
  float resistance = 0.0f;     // R = sum th/klay, h ft2 F/BTU
  float steadyInside = 0.0f;   // f = 1 / (2 (0.5 + R)), inside surface under steady conditions
  float conductance = 0.0f;    // 2 f / (1 - f) = 1/R
  std::complex<double> y;      // inside-surface amplitude
  float attenuation = 0.0f;    // |Y| / f
  float phase = 0.0f;          // radians, -2 pi .. 0
  float timeLag = 0.0f;        // hours
};
PeriodicResponse periodic_response(std::span<const LayerProperties> layers);

// Attenuation of one homogeneous layer of gamma `gamma` whose resistance
// gives u = 1/(2R).
float homogeneous_attenuation(float gamma, float u);

// The gamma of the homogeneous layer of the same R that shows `attenuation`:
// whole steps up until the homogeneous attenuation is no longer above it, then
// 15 halving steps. Nothing when the search does not end within `passLimit`
// evaluations.
std::optional<float> effective_gamma(float attenuation, float u, int passLimit = kGammaSearchPassLimit);

struct WallThermalParameters {
  std::vector<LayerProperties> layers;
  PeriodicResponse response;
  float conductance = 0.0f;     // 1/R, BTU/(h ft2 F)
  float attenuation = 0.0f;
  float effectiveGamma = 0.0f;
  float timeLag = 0.0f;         // hours
  float timeConstant = 0.0f;    // 24 gamma^2 / pi, hours
};
// Throws std::runtime_error when the effective-gamma search does not end.
WallThermalParameters wall_thermal_parameters(std::span<const Layer> layers, const MaterialTable& materials);

// Node rule: the error in percent of lumping a slab of gamma `gammaEff` into
// n nodes, and the first n from 1 to 8 whose error is at most 10 (8 when none).
float node_error(float gammaEff, int n);
struct NodeCount {
  int nodes = 0;
  float error = 0.0f;          // of the chosen count
  std::vector<float> errors;   // E(1) .. E(nodes)
};
NodeCount node_count(float gammaEff);

// Share of each layer in each section between surfaces and nodes, placed at
// equal steps of cumulative gamma. tam[m][i]: layer m+1, section i+1.
struct SectionTable {
  int nodes = 0;
  std::array<std::array<float, kMaxSections>, kMaxLayers> gammaShare{};  // gamma units
  std::array<std::array<float, kMaxSections>, kMaxLayers> inches{};      // thickness, in
  std::array<std::array<float, kMaxSections>, kMaxLayers> feet{};        // thickness, ft
  std::array<float, kMaxSections> depthInches{};  // running total to the end of section i+1
};
SectionTable wall_sections(std::span<const LayerProperties> layers, int nodes);

// Section conductances (nodes + 1) and node capacitances (nodes).
struct NodeNetwork {
  std::vector<float> hc;  // BTU/(h ft2 F)
  std::vector<float> cm;  // BTU/(ft2 F)
};
NodeNetwork section_coefficients(std::span<const LayerProperties> layers, const SectionTable& sections);

// One-hour response of the node chain (see enginelib/wall_network_file.h for
// how the coefficients advance the nodes). Row-major aib (n x n); aibn and
// aib0 hold per node the pair (outside, inside).
struct ResponseMatrices {
  int nodes = 0;
  std::vector<float> aib;
  std::vector<float> aibn;
  std::vector<float> aib0;
};
// hc has n + 1 entries, cm n (1 <= n <= 10), all above 0. Each node is
// integrated exactly over the hour with its neighbours' input varying
// linearly; the end-of-hour couplings are solved together. A node's rate
// a + b is used as it is however large (no bound), so every row of the
// result sums to 1. Throws std::invalid_argument on a rate not above 0.
ResponseMatrices wall_response_matrices(std::span<const float> hc, std::span<const float> cm);

// Gauss-Jordan inversion without row exchanges of the n x n row-major matrix
// x (1 <= n <= 10). Throws std::runtime_error on a zero pivot.
std::vector<float> invert_matrix(std::span<const float> x, int n);

// U-value without films of a glazing of `panes` panes: 1/R with
// R = 0.018928666 for one pane and (n - 1) x 0.96536195 for more.
// Nothing for fewer than one pane.
std::optional<float> glazing_u_value(int panes);

}  // namespace vorn
