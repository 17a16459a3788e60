// The shading module of the engines: the plates around the window (the
// building surfaces of the case, the window, its frame and reveals, and the
// exterior shading device), the view factors between their sides and to sky
// and ground, the hourly solar and long-wave exchange between them, and the
// beam optics of a device side for a sun direction.
//
// One ShadingGeometry belongs to one engine run and holds all of the
// module's state (no globals). The call order of the engines:
//   VAK:  shading_geometry once in its input phase (reads DAT1.DAT through
//         read_surfdata, computes both view-factor sets), then per hour
//         shading_solar_balance, shading_lw_exchange and the accessors
//         shading_diffuse_value / shading_surface_values / shading_lw_value.
//   VUNA: read_surfdata once (product runs), then get_shdir per side and hour.
//
// Numbering (1-based, entry 0 of every side table unused):
// - sides 1..side_count; a plate added when the table holds n sides gets
//   side n+1 (front, odd) and n+2 (back, even). The plates are the surfaces
//   of DAT1.DAT in file order, a rectangle with a hole giving two plates
//   (the wall, then its opening), so the side numbers are those of the
//   engines' own side tables;
// - the per-side hourly input arrays of VAK (spans) are indexed [side - 1];
//   a span shorter than the side count reads 0 for the sides it lacks;
// - the accessors take the position p (1..assembly.size()) in the assembly
//   side list: the sides whose type code is not 0, ascending
//   (assembly_position gives p for a side number, 0 when it is not listed).
//
// Units: lengths metres, areas m2 (side areas and area x view factor "A.F");
// angles radians once read; the hourly exchange works in VAK's units:
// irradiances BTU/(h ft2), temperatures degrees F (Rankine = F + 460 for
// radiation), the sunlit areas VAK passes in ft2 (times 0.0929 to m2).
// After a balance the per-side results are per unit area (BTU/(h ft2)).
//
// Messages: the module writes its messages and dumps to the screen (the
// engine's text window), not to the listing, then stops the run with no
// further text (enginelib::stop with an empty message); ECM.Dat keeps
// code -1. The message block: an empty line, " Case: " and the case title,
// an empty line, the message after one blank, an empty line.
#pragma once

#include "enginelib/constants.h"
#include "enginelib/polygon.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {

struct EngineRun;
struct GlazingTables;
struct BlindLayerTables;
struct WindowStateBlock;

inline constexpr int kShadingSideCapacity = 400;   // b_dim
inline constexpr int kSampledPairCapacity = 4000;  // vfa_dim
inline constexpr int kFinalPairCapacity = 8000;    // vf_dim
inline constexpr int kMaxPlateCorners = 5;
// 3-D vertices: each plate stores its corners twice (front, back).
inline constexpr int kShadingVertexCapacity = kShadingSideCapacity * kMaxPlateCorners;
inline constexpr int kSideNameLength = 16;
inline constexpr int kCaseTitleLength = 10;

// Constants of the module.
inline constexpr float kShadingPi = 3.1415927f;            // degrees to radians in read_surfdata
inline constexpr float kViewFactorPi = 3.14159f;           // the analytic view-factor formulas
inline constexpr float kSampleCellScale = 0.0024240685f;   // (5 deg x 5 deg in rad^2) / pi
inline constexpr float kSqFtToSqM = 0.0929f;
inline constexpr float kOutdoorFilmBtu = 1.4088749f;       // 8 W/(m2 K) in BTU/(h ft2 F)
inline constexpr int kExchangePasses = 10;

// The messages of the module besides those of polygon.h.
inline constexpr const char* kMsgSideCapacity = "b_dim (qmvshade.inc) exceeded";
inline constexpr const char* kMsgSampledCapacity = "vfa_dim (qmvshade.inc) exceeded";
inline constexpr const char* kMsgFinalCapacity = "vf_dim (qmvshade.inc) exceeded";
inline constexpr const char* kMsgNoFreeUnit = "Error in read_surfdata: Can't find free unit";
inline constexpr const char* kMsgNoLibrary = "Can't find corvane.lib";
inline constexpr const char* kMsgCloseCorners = "Too close corners in ";
inline constexpr const char* kMsgShdirWindow = "get_shdir can't be used for windows";
inline constexpr const char* kMsgShdiffWindow = "get_shdiff can't be used for windows";

// Side type codes.
inline constexpr int kPlainOrDevice = 0;  // plain surface or shading device
inline constexpr int kOpaqueSurface = 1;  // opaque construction with its own emittance line
inline constexpr int kFirstWindowCode = 2;  // 2 or more: window (the front end writes 6)

// Window references of device sides (venetian devices keep the product id, > 0).
inline constexpr int kRefAwning = -1;        // window awning, Italian awning
inline constexpr int kRefScreenOrPv = -2;    // exterior screen, awning with PV modules

// Diffuse values of a band: transmittance, reflectance, absorptance.
struct BandOptics {
  float t = 0.0f;
  float r = 0.0f;
  float a = 0.0f;
};

// One side of a plate.
struct ShadingSide;
bool is_device_side(const ShadingSide& side);  // type code 0 with a window reference other than 0

struct ShadingSide {
  // --- side table (read_surfdata)
  std::string name;     // 16 characters: surface name, " f"/" b", "h" for an opening; number in columns 14-16
  int volume = 0;       // side volume: 0 outdoors (the side takes part), else a room or the ground
  int type_code = 0;    // 0 plain or device, 1 opaque, 2+ window
  int window_ref = 0;   // window: window type; device: -1, -2 or product id; opaque: wall type; plain: 0
  float t_beam_beam = 0.0f;     // beam passed as beam
  float t_beam_diffuse = 0.0f;  // beam passed as diffuse
  float r_beam = 0.0f;
  float a_beam = 0.0f;          // 1 - r_beam - t_beam_beam - t_beam_diffuse (0 for venetian devices)
  float t_diffuse = 0.0f;
  float r_diffuse = 0.0f;
  float a_diffuse = 0.0f;       // 1 - r_diffuse - t_diffuse
  float emissivity = 0.0f;      // long-wave
  BandOptics band1;             // diffuse from the sky side of the hemisphere
  BandOptics band2;             // diffuse from the ground side
  float z_max = 0.0f, z_min = 0.0f;  // highest and lowest point of the plate (m)
  int host = 0;                 // opening sides: the host's side facing the same way; else 0
  float area = 0.0f;            // m2; a host's area net of its openings
  Vec3 horizontal{};            // unit in-plane horizontal
  Vec3 up{};                    // unit in-plane upward
  Vec3 normal{};                // outward unit normal

  // --- view factors (shading_geometry), A.F in m2
  float sky_af_on = 0.0f, ground_af_on = 0.0f;    // device in place
  float sky_af_off = 0.0f, ground_af_off = 0.0f;  // device removed
  bool obstructed = false;      // some plate may hide part of the hemisphere (the side was sampled)
  bool sky_sampled = false;     // sky part found by sampling (else analytic)
  bool ground_sampled = false;

  // --- hourly exchange (shading_solar_balance, shading_lw_exchange)
  float diffuse_incident = 0.0f;  // after the balance: per unit area, BTU/(h ft2)
  float sky_part = 0.0f;          // after the balance: per unit area
  float ground_part = 0.0f;       // after the balance: per unit area
  float first_outgoing = 0.0f;    // m2 BTU/(h ft2)
  float lw_incident = 0.0f;       // after the exchange: per unit area
  float lw_reflectance = 0.0f;
  float lw_transmittance = 0.0f;
  float plate_excess = 0.0f;      // F above outdoor air, both sides of the plate; kept between hours
  float lw_outgoing = 0.0f;
};

// The nine named plates of the reveal and the frame.
enum NamedPlate {
  kRevup = 0, kRevleft = 1, kRevdown = 2, kRevright = 3,
  kWFup = 4, kWFleft = 5, kWFdown = 6, kWFright = 7, kWindowPlate = 8, kNamedPlates = 9
};
// The name keywords in the order they are tested.
inline constexpr std::array<const char*, kNamedPlates> kNamedPlateKeywords = {
    "Revleft", "Revdown", "WFleft", "Revup", "Revright", "WFup", "WFdown", "WFright", "Window"};

struct RevealFrameRefs {
  float reveal_left_height = 0.0f;  // second dimension (B) of "Revleft"
  float reveal_down_width = 0.0f;   // first dimension (A) of "Revdown"
  float frame_left_width = 0.0f;    // first dimension (A) of "WFleft"
  float reveal_down_height = 0.0f;  // second dimension (B) of "Revdown"
  std::array<int, kNamedPlates> plate{};  // [NamedPlate]: surface number (DAT1.DAT order, from 1), 0 absent
};

// A sampled pair: one entry per unordered pair of sides that see each other.
struct SampledPair {
  int from = 0;
  int to = 0;
  float af = 0.0f;  // A.F of the from side, m2
};

// A final, directed pair: F from -> to.
struct FinalPair {
  int from = 0;
  int to = 0;
  float vf_on = 0.0f;   // view factor, device in place
  float vf_off = 0.0f;  // device removed
};

// One surface of DAT1.DAT as read_surfdata reads it (all lengths metres,
// angles degrees as written).
struct SurfaceRecord {
  std::string name;          // columns 1-10
  float shape = 0.0f;        // shape code 1..5
  float zenith_deg = 0.0f;   // zenith angle of the front normal
  float azimuth_deg = 0.0f;
  Vec3 origin{};             // x0, y0, z0
  float front_volume = 0.0f;
  float back_volume = 0.0f;
  std::array<float, 6> dims{};  // A..F
};

// A construction group: type code, reference, values 3 to 5, and what the
// reader took from the following line (window type or the two emissivities).
struct ConstructionGroup {
  float type_code = 0.0f;
  float reference = 0.0f;
  float value3 = 0.0f;
  float value4 = 0.0f;
  float value5 = 0.0f;
  int window_type = 0;             // type code 2 or more
  float emissivity_front = 0.0f;   // type code 1
  float emissivity_back = 0.0f;
};

// What the reader needs besides DAT1.DAT. Windows need `tables` (the window
// library read, its optics computed); a device surface in a product run needs
// `window_state` (read_wsstate with the shading library) and, for a venetian
// device, `tables` and `blinds` (the blind alone is computed into slot 0).
// A missing input that a surface needs stops the run with a message.
struct ShadingInputs {
  const WindowStateBlock* window_state = nullptr;
  GlazingTables* tables = nullptr;
  BlindLayerTables* blinds = nullptr;
};

// The pairs of one kind of hourly exchange laid out for its passes: the
// receiving sides four at a time (a block, the sides with the most pairs
// first), each row of a block one pair of each of its four sides, the pairs
// of a side in the order of the pair table. Built again when the geometry's
// layout_version is not the one it was built at.
struct ExchangeLayout {
  std::uint64_t built_version = 0;  // the geometry's layout_version it was built at; 0 never built
  std::vector<int> lane_side;  // [4 block + lane]: receiving side, 0 for none
  std::vector<int> block_end;  // [block]: one past its last row
  std::vector<int> row_from;   // [4 row + lane]: sending side; zero_slot for none
  std::vector<float> row_vf_on, row_vf_off;  // [4 row + lane]: view factor of each set; 0 for none
  bool finite_vf_on = true, finite_vf_off = true;  // every view factor of the set is finite
  int zero_slot = 0;           // the sending slot that always holds 0
  // Per pass, [slot 0..zero_slot]: what each side sends out (outgoing plus
  // re-emitted) in this pass and the one before.
  std::vector<float> sent, sent_before;
  std::vector<float> outgoing, reflectance;  // [side 0..side_count]
  std::vector<float> partner_transmittance;  // [side 0..side_count]: of the plate's other side
};

// The module's state for one run.
struct ShadingGeometry {
  int number = 0;            // the integer read_surfdata stores
  std::string case_title;    // 10 characters of line 1 of DAT1.DAT; empty before the first read

  int side_count = 0;
  std::vector<ShadingSide> sides;   // [side 1..kShadingSideCapacity]
  // Side k's 3-D vertices are vertices[vertex_start[k]+1 .. vertex_start[k+1]];
  // a plate's front side holds its corners in polygon order, the back side
  // the same corners reversed.
  std::vector<int> vertex_start;    // [side 1..kShadingSideCapacity + 1]
  std::vector<Vec3> vertices;       // [vertex 1..kShadingVertexCapacity]
  RevealFrameRefs refs;
  // The plate of each surface (its main plate; a hole's plate follows it):
  // surface_plate[j] for surface j = 1.. of DAT1.DAT. The named plates of
  // refs hold surface numbers; this turns them into plate numbers.
  std::vector<int> surface_plate;

  // The exterior device's PV settings (product runs): PV mode 1 lowers the
  // front temperature of a device plate by the module's efficiency.
  int pv_mode = 0;
  float pv_efficiency = 0.0f;
  // A venetian exterior device (facade blind, fixed slat screen): the blind
  // alone is computed into slot 0 (the slot-0 records of BlindLayerTables
  // keep its blind record, optics slot 0 its diffuse values, the blind
  // tables of registered-window slot 0 its beam tables) with this tilt
  // (degrees from vertical). To set another slat angle later (VUNA's blind
  // control): venetian_blind_optics(blinds, 0, geometry with the new angle,
  // blinds.slat_values, blinds.slat_longwave), then blind_window_optics(run,
  // tables, blinds, {0, 0, 0}, 0, blind_tilt_deg); get_shdir reads the new
  // tables.
  bool venetian_device = false;
  float blind_tilt_deg = 0.0f;

  // Whoever changes the pair table (view factors included), side_count or a
  // side's volume raises it: the exchange layouts are built from them and
  // kept while it stays as it was.
  std::uint64_t layout_version = 1;

  // View factors.
  std::vector<SampledPair> sampled;  // at most kSampledPairCapacity
  std::vector<FinalPair> pairs;      // at most kFinalPairCapacity
  std::vector<int> assembly;         // side numbers of the assembly side list; assembly[p - 1]

  // Sampling of the current receiving side.
  int current_side = 0;
  Vec3 axis_u{}, axis_v{}, axis_n{};  // the receiving side's axes (room coordinates)
  Vec3 origin{};                      // its first vertex
  Vec3 up_local{};                    // the up direction in its axes
  ProjectionState projection;
  std::vector<float> accumulator;     // [candidate 1..kCandidateCapacity]
  float sky_sum = 0.0f, ground_sum = 0.0f;

  // Work tables of the hourly exchange.
  ExchangeLayout solar_layout;     // the pairs between sides that both face outdoors
  ExchangeLayout lw_layout;        // the pairs whose receiving side faces outdoors
  std::vector<float> arrival;      // [side]
  std::vector<float> reemission;   // [side]
  std::vector<float> direct_power; // [side] sunlit area x 0.0929 d of the solar balance
  int lw_call_count = 0;           // calls of the logging variant of shading_lw_exchange

  ShadingGeometry();
};

// ------------------------------------------------ device surfaces (DAT1.DAT)

// The module's error stop: the message block on the screen (the message
// followed by one blank and the value when one is given), then the stop.
[[noreturn]] void shading_stop(EngineRun& run, const ShadingGeometry& geometry, std::string_view message,
                               std::optional<int> value = std::nullopt);

// The side-table dump of the failure messages: per side one blank, number,
// host side and volume (5 columns each), a blank and the 16-character name;
// one blank and the vertex count (5); one line per vertex: number (5), x, y,
// z (10 columns each).
std::vector<std::string> side_table_dump(const ShadingGeometry& geometry);

// The failure of a polygon routine: case line, message, the dumps of the
// fault's polygons (of geometry.projection.polygons), the side-table dump;
// then the stop.
[[noreturn]] void polygon_error_stop(EngineRun& run, const ShadingGeometry& geometry, const PolygonFault& fault);

// Builds the side table from DAT1.DAT of `folder` (the work folder, "/"
// added when missing): every surface one plate, a rectangle with a hole two.
// `number` is only stored. Starts from an empty table each call. Input
// errors of the file end the run as input errors (file and line named).
void read_surfdata(EngineRun& run, ShadingGeometry& geometry, const ShadingInputs& inputs, int number,
                   std::string_view folder);

// Appends the plate of `surface` with construction `group` as two sides
// (its polygon is the local polygon of the surface's shape; with `opening`
// the hole of a rectangle-with-hole, whose host is the plate added last).
void add_device_surface(EngineRun& run, ShadingGeometry& geometry, const ShadingInputs& inputs,
                        const SurfaceRecord& surface, const ConstructionGroup& group, bool opening);

// The local polygon of a shape (x down the slope, y along the horizontal;
// the plate lies at x <= 0); the hole's polygon with `opening`. Returns the
// corner count (0..5); codes outside 1..5 give the corners (0,0), (0,A).
int local_polygon(const SurfaceRecord& surface, bool opening, std::array<float, kMaxPlateCorners>& xs,
                  std::array<float, kMaxPlateCorners>& ys);

// Sets the reveal and frame references for one name (the first keyword found
// anywhere in the name, in kNamedPlateKeywords order).
void classify_surface_name(ShadingGeometry& geometry, int surface_number, std::string_view name, float first_dim,
                           float second_dim);
// Only the dimension rules of the name ("Revleft", "Revdown", "WFleft").
void classify_reveal_name(ShadingGeometry& geometry, std::string_view name, float first_dim, float second_dim);

struct SideTypeCodes {
  int type_code = 0;
  int window_ref = 0;
};
SideTypeCodes side_type_codes(const ShadingGeometry& geometry, int side);

// ------------------------------------------------------------- view factors

// The whole view-factor computation of VAK's input phase: read_surfdata,
// sampling of every side with volume 0 (or the sampled values the project's
// store keeps for the same geometry), normalisation, the shading-off set and
// the assembly side list. `folder` is the case folder; the store is the
// folder kViewFactorStoreFolder beside it (in the project).
void shading_geometry(EngineRun& run, ShadingGeometry& geometry, const ShadingInputs& inputs, int number,
                      std::string_view folder);

// ------------------------------------------------------ sampled-factor store
//
// The sampled view factors outlive the case that sampled them: they are kept
// in the project, one entry file per geometry, under the key of the geometry
// (every value the sampling reads: per side its volume, host, area, normal,
// height range and corners, bit for bit). A run whose geometry has the key of
// an entry takes its values instead of sampling, whichever case of the
// project sampled them; any other run samples and adds its entry. An entry is
// taken only when it holds the store's version, exactly the run's key and
// values that fit the geometry (take_sampled_view_factors); anything else (a
// damaged or shortened file, another format or sampling, another geometry
// under the same file name) is removed and the sides are sampled again.
//
// The store is bounded: after an entry is written, the entries beyond
// kViewFactorStoreEntries or kViewFactorStoreBytes go, the least recently
// used first (taking an entry marks it used). Entries are written whole and
// synced; several programs may share the project at once (each entry is
// replaced by one rename, readers see the old file or the new one, and an
// entry removed under a reader only costs that reader its sampling).

// The store's folder in the project, and its version: the first bytes of
// every entry. The version changes whenever the sampling could give other
// values for the same plates, so that no entry of an older sampling is taken.
inline constexpr const char* kViewFactorStoreFolder = ".viewfactors";
extern const std::string_view kViewFactorStoreVersion;
inline constexpr int kViewFactorStoreEntries = 64;
inline constexpr std::uintmax_t kViewFactorStoreBytes = 8u << 20;

std::string sampling_key(const ShadingGeometry& geometry);
// The entry's file name for a key: 16 hexadecimal digits of its hash and ".smp".
std::string view_factor_entry_name(std::string_view key);
// The store folder of a case folder (ending with "/" or empty, as
// work_folder gives it): the folder kViewFactorStoreFolder of the project.
std::string view_factor_store_folder(std::string_view caseFolder);

// An entry's bytes for the sampled values of `geometry` (per side its sky
// and ground A.F and flags, and the sampled pairs) under `key`.
std::string sampled_view_factor_bytes(const ShadingGeometry& geometry, std::string_view key);

// What an entry holds, read back: per side (from 1) its sky and ground A.F
// and flags, and the sampled pairs.
struct StoredSampledValues {
  struct Side {
    float sky_af = 0.0f, ground_af = 0.0f;
    std::uint8_t flags = 0;  // 1 obstructed, 2 sky sampled, 4 ground sampled
  };
  std::vector<Side> sides;  // [k], k = 1..side_count; [0] unused
  std::vector<SampledPair> pairs;
};
// The values of `bytes` when they are an entry of this version for exactly
// `key` with `sides` sides, complete and nothing after them; else nothing.
std::optional<StoredSampledValues> read_sampled_view_factors(std::string_view key, int sides, std::string_view bytes);
// Why stored values may not stand for the geometry's sampling, empty when
// they may: the one place that judges what an entry holds before a run takes
// it. Only what the sampling can give passes: per side flags 0, 3, 5 or 7
// (obstructed exactly when the sky or the ground is sampled) and a sky and a
// ground A.F from 0 to the side's area (with the share the sampled
// directions' weights add up to beyond it); at most the capacity of pairs,
// each between two other sides of the geometry, each unordered pair once,
// its A.F above 0 and within the larger area of its two sides. NaN and the
// infinities never pass.
std::string stored_values_problem(const ShadingGeometry& geometry, const StoredSampledValues& values);
bool stored_values_fit(const ShadingGeometry& geometry, const StoredSampledValues& values);
// Takes the sampled values from `bytes` when read_sampled_view_factors reads
// them and stored_values_problem finds nothing; otherwise changes nothing,
// puts the reason into `problem` (when given) and returns false.
bool take_sampled_view_factors(ShadingGeometry& geometry, std::string_view key, std::string_view bytes,
                               std::string* problem = nullptr);

// The entry of `key` in the store folder taken into the geometry (and marked
// used); false when there is none or it was not taken. An entry not taken is
// removed, and `problem` (when given) gets its path and why it was not taken;
// with no entry `problem` is left as it is.
bool load_sampled_view_factors(ShadingGeometry& geometry, std::string_view key, std::string_view storeFolder,
                               std::string* problem = nullptr);
// Writes the geometry's entry (whole, synced; the folder is made when
// missing), then bounds the store. A store that takes no file is passed over:
// the next run samples again, nothing else.
void keep_sampled_view_factors(const ShadingGeometry& geometry, std::string_view key, std::string_view storeFolder);
// Removes the entries beyond the bounds, the least recently used first, and
// the temporary files of writers that were killed.
void bound_view_factor_store(std::string_view storeFolder);

// The steps of shading_geometry, each on the geometry as it stands.
// The sampling shares the directions among up to `threads` threads (1: all
// on the calling thread); the results do not depend on it, bit for bit.
inline constexpr unsigned kSamplingThreads = 6;
void sample_side_view_factors(EngineRun& run, ShadingGeometry& geometry,  // receiving side: current_side
                              unsigned threads = kSamplingThreads);
void prepare_receiving_side(EngineRun& run, ShadingGeometry& geometry);    // axes, polygons 1 and 2
// Stores side `side` in the receiving side's plane coordinates as polygon
// `polygon` of the store (polygon 1 the receiving side, 2 its opening).
// Throws PolygonFault when the store is full.
void add_own_polygon(ShadingGeometry& geometry, int polygon, int side);
// Turns plate `side` into two candidates; advances `side` past the plate
// when it produced candidates. True when it did.
bool add_candidate_plate(EngineRun& run, ShadingGeometry& geometry, int& side);
void normalise_side_view_factors(EngineRun& run, ShadingGeometry& geometry, int side);
void build_shading_off_set(ShadingGeometry& geometry);
void build_assembly_list(ShadingGeometry& geometry);
int assembly_position(const ShadingGeometry& geometry, int side);  // 0 when not listed

// The area of polygon `polygon` not covered by the shadows at order
// positions first_position .. last_position (of geometry.projection).
float visible_area(EngineRun& run, ShadingGeometry& geometry, int polygon, int first_position, int last_position);

// Analytic view factors (pi taken as 3.14159).
// Perpendicular rectangles with a common edge: [a atan(1/a) + b atan(1/b) - r atan(1/r)] / (pi a), r = sqrt(a2+b2).
float vf_perpendicular_arctan(float a, float b);
// An element and a perpendicular rectangle: [atan(1/a) - (a/r) atan(1/r)] / (2 pi).
float vf_element_perpendicular(float b, float a);
// Sky A.F of a window in its reveal (H, W reveal height and width, a frame
// width, b reveal depth).
float window_reveal_sky_factor(float H, float W, float a, float b);
// The window-in-reveal values by selector k (0 window, 1-4 reveals, 5-8 frame).
float window_reveal_factors(float H, float W, float a, float m, int k);
// A point (odd flag: relative to the receiving side's first vertex; heights
// below 0.001 in magnitude become 0) or a direction (even flag) in the
// receiving side's axes.
Vec3 to_side_coordinates(const ShadingGeometry& geometry, int flag, const Vec3& vector);
// Close-corner removal on a 3-D outline (squared distance 1e-6, never below 3).
void drop_close_corners_3d(std::span<Vec3> corners, int& count);
float dot3(const Vec3& a, const Vec3& b);

struct SkyGroundFactors {
  float sky = 0.0f;
  float ground = 0.0f;
};
// Sky and ground A.F per area (device in place) of assembly position p.
SkyGroundFactors side_sky_ground_factors(const ShadingGeometry& geometry, int p);

// ------------------------------------------------------- hourly exchange

// The hour's solar inputs. Irradiances BTU/(h ft2); spans [side - 1].
struct ShadingSolarInputs {
  std::span<const float> sunlit_area_ft2;  // sunlit area of each side
  float sky_diffuse = 0.0f;          // e: diffuse sky irradiance on a horizontal plane
  float direct_normal = 0.0f;        // d
  float sin_altitude = 0.0f;         // J
  float ground_reflectance = 0.0f;   // rho_g
  bool device_off = false;           // the device is not in place: shading-off set, device sides get nothing
  // Per side; a positive band transmittance of the hour replaces the side's
  // band values (kept for later hours).
  std::span<const float> extra_beam_diffuse_t;
  std::span<const float> extra_beam_r;
  std::span<const float> band1_t, band1_r;
  std::span<const float> band2_t, band2_r;
};

// The hour's long-wave inputs (VAK passes c = 0.1 and sigma = kStefanBoltzmannBtu).
struct ShadingLongwaveInputs {
  std::span<const float> sunlit_area_ft2;
  float direct_normal = 0.0f;           // d
  float outdoor_temperature_f = 0.0f;   // Ta
  float sky_longwave = 0.0f;            // Ls
  float ground_longwave = 0.0f;         // Lg
  float ground_lw_reflectance = 0.1f;   // c
  float sigma = kStefanBoltzmannBtu;    // BTU/(h ft2 R4)
  bool device_off = false;
  // Per side; a positive long-wave transmittance of the hour replaces the
  // side's diffuse transmittance, diffuse absorptance and emissivity.
  std::span<const float> extra_beam_a;
  std::span<const float> lw_transmittance;
  std::span<const float> diffuse_absorptance;
  std::span<const float> emissivity;
};

// The solar balance of the hour (hour is not used).
void shading_solar_balance(ShadingGeometry& geometry, int hour, const ShadingSolarInputs& in);
// The long-wave exchange of the hour; runs after shading_solar_balance of
// the same hour. Stops when a side taking part has no area, or when a PV
// module's beam absorptance is not positive.
void shading_lw_exchange(EngineRun& run, ShadingGeometry& geometry, int hour, const ShadingLongwaveInputs& in);

// Results of the last balance for assembly position p (1..assembly.size()).
float shading_diffuse_value(const ShadingGeometry& geometry, int p);       // diffuse incident per area
float shading_lw_value(const ShadingGeometry& geometry, int p);            // long-wave incident per area
SkyGroundFactors shading_surface_values(const ShadingGeometry& geometry, int p);  // sky and ground part per area
// The three above at once, for one look-up of p.
struct OutdoorSideValues {
  float diffuse = 0.0f, sky = 0.0f, ground = 0.0f, longwave = 0.0f;
};
OutdoorSideValues shading_outdoor_values(const ShadingGeometry& geometry, int p);

// Variants no engine calls.
// The solar balance with the sunlit areas from an hour table
// (sunlit_table[side - 1][hour - 1], ft2) and no hourly optical values.
void shading_solar_balance_hour_table(ShadingGeometry& geometry, int hour,
                                      std::span<const std::array<float, 24>> sunlit_table, float sky_diffuse,
                                      float direct_normal, float sin_altitude, float ground_reflectance,
                                      bool device_off);
// While the device is off, window sides (type codes 2-4 and 6) take the
// analytic window-in-reveal sky and ground A.F: form 1 both
// window_reveal_sky_factor, form 2 both half of window_reveal_factors(k 0).
void shading_solar_balance_reveal(ShadingGeometry& geometry, int hour, const ShadingSolarInputs& in, int form);
// One distribution step instead of 10 passes.
void shading_solar_balance_single_pass(ShadingGeometry& geometry, int hour, const ShadingSolarInputs& in);
// shading_lw_exchange that counts its calls and, during the first five,
// writes "hr,i, ae(hr,i)" with hour, side and sunlit value to unit 27 for
// every side (when unit 27 is connected).
void shading_lw_exchange_logged(EngineRun& run, ShadingGeometry& geometry, int hour,
                                const ShadingLongwaveInputs& in);

// ------------------------------------------------- beam optics of device sides

struct ShadeDirect {
  float t_beam_beam = 0.0f;
  float t_beam_diffuse = 0.0f;
  float r = 0.0f;
  float a = 0.0f;
};
struct ShadeDiffuse {
  float t = 0.0f;
  float r = 0.0f;
  float a = 0.0f;
  float emissivity = 0.0f;
};

// The beam values of side p for the sun direction (unit vector towards the
// sun, room coordinates). A venetian device side (type 0, reference > 0)
// interpolates the blind-alone tables of registered-window slot 0 at band 1
// (tables.blind[0]: blind_win_t_beam, blind_win_t_scattered,
// blind_win_r_front, blind_win_abs_front of position 1) at the sun's
// altitude and azimuth relative to its front side; every other side gives
// its beam-beam transmittance and zeros. A window side stops the run.
ShadeDirect get_shdir(EngineRun& run, const ShadingGeometry& geometry, const GlazingTables& tables, int side,
                      const Vec3& sun);
ShadeDiffuse get_shdiff(EngineRun& run, const ShadingGeometry& geometry, int side);

struct VenetianBlindList;
// As get_shdir; a venetian device side takes venetian_direct of blind number
// `window_ref` of the list, every other side its four stored beam values.
ShadeDirect get_shdir_venetian(EngineRun& run, const ShadingGeometry& geometry, const VenetianBlindList& list,
                               int side, const Vec3& sun);

// The first unconnected unit 11..99; none free: the module's error stop.
int free_unit_surfdata(EngineRun& run, const ShadingGeometry& geometry);

}  // namespace enginelib
