// VASP's run state and the operations its source files share.
#pragma once

#include "vasp/vasp.h"

#include "enginelib/fortio.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vasp::detail {

namespace gf = enginelib::geometry_files;

// File units of the run (the listing is enginelib::kListingUnit).
inline constexpr int kSurfaceUnit = 1;   // 1.DAT
inline constexpr int kOpticsUnit = 2;    // 2.DAT
inline constexpr int kThermalUnit = 3;   // 3.DAT
inline constexpr int kEchoUnit = 4;      // 4.DAT
inline constexpr int kComfortUnit = 7;   // Kmfrtbas.DAT
inline constexpr int kDat4Unit = 8;      // DAT4.DAT, header only
inline constexpr int kInputUnit = 10;    // dat1.dat

inline constexpr int kShapeCodes = 9;           // table IFIG; codes 6 to 9 are rectangles
// The places in ifig (shape code - 1) of the shapes the listing counts.
enum ShapeTally : std::size_t {
  kTallyRectangles,    // code 1
  kTallyTriangles,     // code 2
  kTallyWithWindow,    // code 3: a rectangle with a window, two walls
  kTallyFourSided,     // code 4: an irregular four-sided shape
  kTallyFiveSided,     // code 5
};
inline constexpr int kMaxSidesPerVolume = 27;
inline constexpr int kNodeEstimateMaximum = 408;
inline constexpr int kSystemNodeLimit = 2409;
inline constexpr int kLocalPoints = 30;
inline constexpr int kWindowWallPoints = 10;

inline constexpr std::string_view kProgramName = "Vasp";
inline constexpr std::string_view kVersionText = "v4.0   ";

// The plane being processed, as read from dat1.dat (lengths in feet once
// converted). For the window part of a shape-3 plane the type values are
// replaced by the window's own.
struct Plane {
  std::string name;           // 10 characters
  float shape = 0.0f;         // 1 rectangle, 2 triangle, 3 with window, 4 four-sided, 5 five-sided
  float zenith = 0.0f;        // degrees
  float azimuth = 0.0f;       // degrees
  std::array<float, 3> origin{};
  float oddVolume = 0.0f;     // as read
  float evenVolume = 0.0f;
  int oddVol = 0;             // without fraction
  int evenVol = 0;
  std::array<float, 6> dim{};  // A..F
  float typeCode = 0.0f;       // 0 screen, 1 opaque, 2-4 glass, 6 library window
  float typeValue = 0.0f;      // wall type (type 1) or panes (2-4)
  float oddAbsorptance = 0.0f;
  float evenAbsorptance = 0.0f;
  float insulation = 0.0f;     // moveable-insulation index
  // The whole parts of shape, typeCode, typeValue and insulation, taken
  // (checked) when they are read.
  int shapeNumber = 0;
  int typeNumber = 0;
  int typeValueNumber = 0;
  int insulationIndex = 0;
  int windowType = 0;
  float oddEmissivity = 0.0f;
  float evenEmissivity = 0.0f;
  // The lines of dat1.dat the values came from, for the messages of checks
  // made after later lines were read: the plane record, the dimension
  // record, and the record of the type values in use (the dimension record,
  // or the window's record for the window of a shape-3 plane).
  long recordLine = 0;
  long dimensionLine = 0;
  long typeLine = 0;

  int shapeCode() const { return shapeNumber; }
  int imat() const { return typeNumber; }
  float a() const { return dim[0]; }
  float b() const { return dim[1]; }
  float c() const { return dim[2]; }
  float d() const { return dim[3]; }
  float e() const { return dim[4]; }
  float f() const { return dim[5]; }
};

struct State {
  explicit State(enginelib::EngineRun& r) : run(r) {}
  enginelib::EngineRun& run;

  std::array<int, gf::kMaxVolumes> fluid{};  // IFLUID
  std::array<int, gf::kMaxVolumes> lsafe{};  // plane sides facing each volume
  // The plane record that made a volume's side count pass the limit (0: none).
  std::array<long, gf::kMaxVolumes> crowdedAt{};
  std::array<int, kShapeCodes> ifig{};       // planes per shape code
  std::array<enginelib::GeometrySurface, gf::kMaxSurfaces> surfaces{};

  int surfaceCount = 0;
  int wallNumber = 0;
  int screenCount = 0;
  int sideCount = 0;
  int volumeCount = 0;
  int planeCount = 0;
  int planeIndex = 0;   // s, the plane's number in the input
  int comfortVolume = -2;
  std::string title;    // 10 characters

  Plane plane;
  PlaneFrame frame;
  std::array<std::array<float, 2>, kLocalPoints> points{};  // (y, z) of the shape, feet

  std::span<const enginelib::GeometrySurface> madeSurfaces() const {
    return {surfaces.data(), static_cast<std::size_t>(surfaceCount)};
  }
};

// ---------------------------------------------------------------- listing
void put(State& s, std::string_view record);
void put(State& s, const fortio::RecordWriter& records);
inline float metres(float feet) { return feet / kFeetPerMetre; }

// Writes the message to the listing, then where the refused value was read
// (`where`; by default the record of dat1.dat last read), and stops the run
// without a further message (VASP's messages go to the listing only).
[[noreturn]] void abort_run(State& s, const fortio::RecordWriter& message, const std::string& where = {});
// "<dat1.dat path>, line N".
std::string input_line(const State& s, long line);

// ------------------------------------------------------------------ input
// A record of fixed fields as the front end writes it holds nothing after
// its last field: text there means its fields are out of their columns, so
// the record is refused, naming its line and the column the text starts.
void end_of_fields(State& s, fortio::FieldReader& record);
// Reads the free-format window type (type codes 2 to 4 and 6) and the
// emissivity pair (type codes other than 0 and 6) of the current type code.
void read_window_type(State& s);
void read_emissivities(State& s);
// The whole numbers of the type fields just read (type code, type value,
// moveable-insulation index), checked, naming the line of DAT1.DAT.
void take_type_numbers(State& s);

// The wall records of 2.DAT and 3.DAT and the listing lines of one wall.
void plane_properties(State& s);

// ------------------------------------------------------------------ shapes
// Lays out the current plane by its shape code and makes its surfaces.
void process_shape(State& s);

// ------------------------------------------------------------------ checks
// `whole`: the code's whole part, as the message prints it.
void check_fluid_code(State& s, float value, int whole);
void check_volume_count(State& s);
void check_facing(State& s);
void check_volume_numbers(State& s);
void check_shape_code(State& s);
void check_type_code(State& s);
void check_dimensions(State& s);
void check_surface_room(State& s, int surfacesNeeded);
void check_insulation_index(State& s, int index);
// The window of a shape-3 plane; returns its percentage of the wall area.
float check_window_in_wall(State& s);
void check_corner_fields(State& s, int surface);
void check_connection_fields(State& s, int i, int j, float distanceFt, float areaFt2);

void special_information(State& s, int planeCount, int volumesPlusOne, int screenCount, int sideCount);

}  // namespace vasp::detail
