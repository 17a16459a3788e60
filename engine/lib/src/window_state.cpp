// Reading the case's window-and-shading state and the project's shading library.
#include "enginelib/window_state.h"

#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "platform/paths.h"

#include <string>
#include <string_view>

namespace enginelib {
namespace {

namespace fs = std::filesystem;

constexpr float kPercent = 100.0f;

// PV values 4..6 of a PV awning: the module's reflectance, absorptance and emissivity.
constexpr std::array<float, 3> kPvDefaults{0.1f, 0.9f, 0.837f};

// Device codes (device kind + 10 x position) with records longer than five fields.
constexpr int kFixedSlatScreenOutside = 14;
// Kind 6 at position 1 gives 6 + 10 x 1 = 16, and kind 7 there gives 17. read_device_record builds
// its code the same way, so these constants match exterior devices alone.
constexpr int kPvAwningOutside = 16;
constexpr int kShutterOutside = 17;
constexpr int kShutterKind = 7;
// The device kinds a device record may hold.
constexpr int kFirstDeviceKind = 1;
constexpr int kLastDeviceKind = 9;
// The kinds a line may have.
constexpr int kFirstRecordKind = 1;
constexpr int kLastRecordKind = 100;
// The shutter form's air-gap box takes three digits (mm); with the product's
// own resistance R the thickness field holds (R - 0.033) x 1000, so it is
// bounded only where the resistance stays a number.
constexpr float kMaxShutterGapMm = 999.0f;
constexpr float kMaxShutterThicknessMm = 1.0e9f;

// A file on its own free unit, closed again however the read ends.
class OpenFile {
 public:
  // The object keeps a reference to run, so run must outlive it. The unit is picked before the
  // file is opened, and the same unit is closed in the destructor, on normal return and on a
  // thrown error alike.
  OpenFile(EngineRun& run, const fs::path& file) : run_(run) {
    if (!free_unit(run, unit_)) stop(" No free file unit (11-99) to read " + file.string());
    run.units.open(unit_, file, fortio::Status::Old);
  }
  ~OpenFile() { run_.units.close(unit_); }
  // A copy would close the same unit a second time, perhaps after another file had been opened on
  // it.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int unit() const { return unit_; }

 private:
  EngineRun& run_;
  int unit_ = 0;
};

// The reading loops have no other normal exit: they run until the unit reports its end, and the
// callers rethrow whatever is not an end of file.
bool end_of_file(const fortio::Error& e) { return e.kind() == fortio::Error::Kind::EndOfFile; }

// The record number is the unit's current one, so a message has to be built before the unit is
// stepped back; afterwards it would name the wrong line.
std::string where(const EngineRun& run, const OpenFile& f) {
  return run.units.fileOf(f.unit()).string() + " line " + std::to_string(run.units.recordNumber(f.unit()));
}

// A field of the record last read that must lie from `low` to `high` (NaN never does).
void check_field(const EngineRun& run, const OpenFile& f, std::string_view what, float value, float low, float high) {
  if (value >= low && value <= high) return;
  stop(" " + where(run, f) + ": " + std::string(what) + " " + shortest_text(value) + ", must be " +
       shortest_text(low) + " to " + shortest_text(high));
}

// The PV and shutter fields of an exterior device line (fields 7 to 14).
// `pv` holds fields 7 to 9, placed as PvValue.
void check_pv_fields(const EngineRun& run, const OpenFile& f, const float pv[3]) {
  check_field(run, f, "PV flag (field 7)", pv[kPvMode], 0.0f, 1.0f);
  check_field(run, f, "PV module efficiency (field 8)", pv[kPvEfficiency], 0.0f, 1.0f);
  check_field(run, f, "PV temperature coefficient (field 9)", pv[kPvTemperatureCoefficient], 0.0f, 0.01f);
}

void check_shutter_fields(const EngineRun& run, const OpenFile& f, const std::array<float, kShutterValues>& s) {
  check_field(run, f, "shutter air gap (field 10)", s[kShutterGapMm], 1.0f, kMaxShutterGapMm);
  check_field(run, f, "shutter thickness in mm (field 11)", s[kShutterThicknessMm], 0.0f, kMaxShutterThicknessMm);
  // The layer's resistance is field 11 / (field 12 x 1000); 0 gives none.
  check_field(run, f, "shutter conductivity (field 12)", s[kShutterConductivity], 0.0f, 100.0f);
  check_field(run, f, "ventilated-shutter flag (field 13)", s[kShutterVentilatedFlag], 0.0f, 1.0f);
  // The upper limit is field 10 of the same record, which the first check above has already held
  // to 1 to 999. With an air gap of 50 mm the ventilated gap may be 0 to 50 mm.
  check_field(run, f, "ventilated air gap (field 14)", s[kShutterVentilatedGapMm], 0.0f, s[kShutterGapMm]);
}

// Reads the record in two passes. The first takes just kind, device kind and position, because
// these decide how many fields follow; then the unit steps back and the second pass reads the
// whole record by that layout. field4 and field5 belong to the caller, so that a field left empty
// can take the value of the device record before.
void read_device_record(EngineRun& run, const OpenFile& f, WindowStateBlock& b, int& field4, int& field5) {
  const int unit = f.unit();
  const long first = run.units.recordNumber(unit) + 1;  // the record's line
  int kind = 0, k = 0, p = 0;
  {
    auto r = run.units.list(unit);
    r >> kind >> k >> p;
  }
  // The record is read again after one step back, so kind, device kind and
  // position must lie on its own line: read on into the next line, the
  // second read would start there and index by another line's value.
  if (run.units.recordNumber(unit) != first) {
    stop(" " + run.units.fileOf(unit).string() + " line " + std::to_string(first) +
         ": a device record must hold its device kind and position on its line; they were read from line " +
         std::to_string(run.units.recordNumber(unit)) + " (device kind " + std::to_string(k) + ", position " +
         std::to_string(p) + ")");
  }
  // The position is used as an array index in the second pass and the device kind selects the
  // layout, so both are checked before the unit steps back.
  if (p < 1 || p > kDevicePositions) {
    stop(" " + where(run, f) + ": device position " + std::to_string(p) + ", must be 1, 2 or 3");
  }
  if (k < kFirstDeviceKind || k > kLastDeviceKind) {
    stop(" " + where(run, f) + ": device kind " + std::to_string(k) + ", must be " +
         std::to_string(kFirstDeviceKind) + " to " + std::to_string(kLastDeviceKind));
  }
  run.units.backspace(unit);
  const int code = k + 10 * p;

  // Empty fields keep these presets; fields 4 and 5 keep the previous record's.
  int field6 = -1;
  float pv[3] = {0.0f, 0.0f, 0.0f};
  {
    auto r = run.units.list(unit);
    r >> kind >> k >> p >> field4 >> field5;
    if (code == kFixedSlatScreenOutside) {
      r >> field6;
      // An empty field 6 leaves the preset, so -1 is what gets stored for the position.
      b.fixed_slat_value[p] = field6;
    } else if (code == kPvAwningOutside) {
      r >> field6 >> pv[kPvMode] >> pv[kPvEfficiency] >> pv[kPvTemperatureCoefficient];
      check_pv_fields(run, f, pv);
      // The three read values go in first and the module's fixed properties follow behind them, so
      // pv_values holds both sets for the position.
      for (int i = 0; i < 3; ++i) b.pv_values[p][i] = pv[i];
      for (int i = 0; i < 3; ++i) b.pv_values[p][kPvModuleReflectance + i] = kPvDefaults[i];
    } else if (code == kShutterOutside) {
      // The values start at zero, so an empty field counts as 0. For field 10 that is below the
      // lower limit of 1 and stops the run; fields 11 to 14 accept it.
      std::array<float, kShutterValues> shutter{};
      r >> field6 >> pv[kPvMode] >> pv[kPvEfficiency] >> pv[kPvTemperatureCoefficient];
      check_pv_fields(run, f, pv);
      for (float& v : shutter) r >> v;
      check_shutter_fields(run, f, shutter);
      // Stored under the record's own position, which is 1 for this code, although the device
      // itself is filed under position 2 further down. read_wsstate_file relies on this when it
      // takes shutter_values[1].
      b.shutter_values[p] = shutter;
      b.shutter_value = shutter[kShutterGapMm];
      // Layer thickness (mm) over conductivity: the shutter's resistance in m2K/W.
      const float conductivity = shutter[kShutterConductivity];
      // A thickness of 40 mm with conductivity 0.2 gives 40 / (0.2 x 1000) = 0.2. A conductivity
      // of 0 is allowed by the check, so it must be kept out of the division.
      b.shutter_ratio = conductivity > 0.0f ? shutter[kShutterThicknessMm] / (conductivity * 1000.0f) : 0.0f;
      // This flag makes read_wsstate_file replace the ventilation values after the last record,
      // and makes derive_device_layer use the shutter's air gap in mm.
      b.shutter_read = true;
    }
  }
  // A between-pane device becomes the layer after its gap: the gap must
  // leave it a layer position of the window.
  if (p == 2 && (field5 < 0 || field5 >= kMaxLayerPositions)) {
    stop(" " + where(run, f) + ": gap number " + std::to_string(field5) + " of the between-pane device, must be 0 to " +
         std::to_string(kMaxLayerPositions - 1));
  }
  // The caller starts field4 at 0, so a first device record without a product id stops here, while
  // a later one with the field empty takes over the previous record's id.
  if (field4 < 1) stop(" " + where(run, f) + ": product id " + std::to_string(field4) + ", must be above 0");
  if (field5 < 0 || field5 >= kMaxLayerPositions)
    stop(" " + where(run, f) + ": gap number " + std::to_string(field5) + ", must be 0 to " +
         std::to_string(kMaxLayerPositions - 1));
  // The exterior shutter acts as a layer in front of the panes: position 2.
  const int at = (p == 1 && k == kShutterKind) ? 2 : p;
  b.device_kind[at] = k;
  b.device_present[at] = 1;
  b.device_id[at] = field4;
  b.device_gap[at] = field5;
  b.last_device_position = at;
}

// The mode is read first because the layout depends on it: modes 1 and 2 carry two more values,
// the control state and the threshold. For other modes the control values stay as they were.
void read_control_record(EngineRun& run, const OpenFile& f, WindowStateBlock& b) {
  const int unit = f.unit();
  int kind = 0;
  {
    auto r = run.units.list(unit);
    r >> kind >> b.shading_control_mode;
  }
  run.units.backspace(unit);
  if (b.shading_control_mode == 1 || b.shading_control_mode == 2) {
    auto r = run.units.list(unit);
    r >> kind >> b.shading_control_mode >> b.control_values[kControlState] >> b.control_values[kControlThresholdWm2];
  } else {
    // The unit was stepped back, so the line has to be consumed again here; otherwise the caller's
    // loop would meet the same record for ever.
    run.units.readRecord(unit);  // the rest of the line is not read
  }
}

// Fields that are switches or numbers of something are read as integers and kept as floats in the
// same array as the measured values; window_state_settings turns them back. The record is judged
// as a whole once all its fields are in.
void read_ventilation_record(EngineRun& run, const OpenFile& f, WindowStateBlock& b) {
  auto r = run.units.list(f.unit());
  int kind = 0;
  r >> kind;
  for (std::size_t i = 0; i < kVentilationValues; ++i) {
    const bool whole = i == kVentGapSetting || i == kVentSwitch || i == kVentRoomAirSwitch ||
                       i == kVentMechanicalSwitch || i == kVentFacadeHeightSwitch || i == kVentRoomLevel;
    if (whole) {
      // When no value comes back the stored one stays, so a second record of this kind can change
      // some fields and leave others.
      if (auto v = r.optInt()) b.ventilation_values[i] = static_cast<float>(*v);
    } else {
      r >> b.ventilation_values[i];
    }
  }
  // Checked before the gap setting is cleared, so an out-of-range gap stops the run even when the
  // ventilation switch is off.
  if (const auto problem = ventilation_value_problem(b.ventilation_values)) stop(" " + where(run, f) + ": " + *problem);
  if (b.ventilation_values[kVentSwitch] == 0.0f) b.ventilation_values[kVentGapSetting] = 0.0f;  // not in use: no ventilated gap
}

// Copies a library product into slot p. The kind is the product's own from the library, not the
// one in the device record. Model, field 5 and name are stored for every combination; the values
// depend on kind and slot.
void store_product(WindowStateBlock& b, int p, int kind, int field4, int field5, const std::string& name,
                   const std::array<float, kMaxProductValues>& values, int count) {
  b.device_model[p] = field4;
  b.device_field5[p] = field5;
  b.device_name[p] = name;
  // The factor here is 100, not the 10 of the device codes: 305 is kind 5 in slot 3. An exterior
  // shutter has been moved to slot 2, so a product of kind 7 reaches it as 207, in the slatted
  // group.
  switch (kind + 100 * p) {
    case 103: case 104: case 105: case 203: case 207: case 303:  // slatted
      // The geometry values come first in the record and the optics right after them. The caller
      // fills unread values with zero, so a short record gives zeros here.
      for (int i = 0; i < kDeviceGeometryValues; ++i) b.device_geometry[p][i] = values[i];
      for (int i = 0; i < kDeviceOpticsValues; ++i) b.device_optics[p][i] = values[kDeviceGeometryValues + i];
      break;
    case 205: case 206: case 209:
      // The full set is copied whatever the count, so optics the record did not give become 0.
      for (int i = 0; i < kDeviceOpticsValues; ++i) b.device_optics[p][i] = values[i];
      break;
    case 101: case 102: case 106: case 208: case 305: case 306: case 307: case 308: case 309:
      // Here the count limits the copy, so optics beyond it keep what the slot already held. The
      // second limit keeps a longer record inside the optics array.
      for (int i = 0; i < count && i < kDeviceOpticsValues; ++i) b.device_optics[p][i] = values[i];
      break;
    default:
      break;
  }
}

// Value numbers count from 1, so value 1 is optics[0]. A stored 45 comes back as 0.45.
float pct(const std::array<float, kDeviceOpticsValues>& optics, int value) {
  return optics[static_cast<std::size_t>(value - 1)] / kPercent;
}

}  // namespace

// Returns the text for the first value out of range, in field order, or nothing when all are
// within. It only reports; read_ventilation_record makes the stop of it and adds the file and
// line.
std::optional<std::string> ventilation_value_problem(const std::array<float, kVentilationValues>& v) {
  // The window-type form's ranges.
  struct Range {
    const char* what;
    float low, high;
  };
  // Row i describes v[i], which is field i + 2 of the record, so the rows must stay in the order
  // of the value indices. A row moved or inserted would check a value against its neighbour's
  // range.
  static constexpr Range kRanges[kVentilationValues] = {
      {"ventilated pane gap (field 2)", 0.0f, static_cast<float>(kMaxLayerPositions - 1)},
      {"ventilated window switch (field 3)", 0.0f, 1.0f},
      {"upper opening in cm (field 4)", 0.0f, 100.0f},
      {"lower opening in cm (field 5)", 0.0f, 100.0f},
      {"extra pressure-loss coefficient (field 6)", 0.0f, 100.0f},
      {"room air from the cavity switch (field 7)", 0.0f, 1.0f},
      {"T-control temperature in degrees C (field 8)", -100.0f, 100.0f},
      {"mechanical ventilation switch (field 9)", 0.0f, 1.0f},
      {"flow rate in l/s (field 10)", 0.0f, 1500.0f},
      {"facade height switch (field 11)", 0.0f, 1.0f},
      {"facade height in m (field 12)", 0.0f, 1000.0f},
      {"room level (field 13)", 0.0f, 2.0f},
  };
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Range& r = kRanges[i];
    if (v[i] >= r.low && v[i] <= r.high) continue;  // NaN never is
    return std::string(r.what) + " " + shortest_text(v[i]) + ", must be " + shortest_text(r.low) + " to " +
           shortest_text(r.high);
  }
  return std::nullopt;
}

WindowStateBlock::WindowStateBlock() {
  // Blank names of full length match what read_shading_library stores, so a position without a
  // product has a name of the same length as the others.
  for (auto& name : device_name) name.assign(kProductNameLength, ' ');
}

// Without the file the block keeps its initial state and no error is raised. Otherwise each round
// peeks at the record's kind, steps back, and lets the matching case read the record from its
// start. Every case must consume its record, or the loop would not advance.
void read_wsstate_file(EngineRun& run, const fs::path& file, WindowStateBlock& b) {
  if (!platform::resolve(file)) return;
  OpenFile f(run, file);
  const int unit = f.unit();
  // Declared outside the loop because read_device_record leaves them unchanged for empty fields,
  // which carries them from one device record to the next.
  int field4 = 0, field5 = 0;
  try {
    for (;;) {
      // Starting from 0 puts an empty kind field below the first permitted kind, so it stops
      // instead of repeating the last one.
      int kind = 0;
      run.units.list(unit) >> kind;
      if (kind < kFirstRecordKind || kind > kLastRecordKind)
        stop(" " + where(run, f) + ": record kind " + std::to_string(kind) + ", must be " +
             std::to_string(kFirstRecordKind) + " to " + std::to_string(kLastRecordKind));
      run.units.backspace(unit);
      switch (kind) {
        case 1: {
          auto r = run.units.list(unit);
          r >> kind >> b.window_type >> b.window_layer_count;
          if (b.window_type < 0 || b.window_type > kMaxWindowTypes)
            stop(" " + where(run, f) + ": window type " + std::to_string(b.window_type) + ", must be 0 to " +
                 std::to_string(kMaxWindowTypes));
          // An interior device becomes the layer after the last pane.
          if (b.window_layer_count < 0 || b.window_layer_count > kMaxTypeLayers)
            stop(" " + where(run, f) + ": window layer count " + std::to_string(b.window_layer_count) +
                 ", must be 0 to " + std::to_string(kMaxTypeLayers));
          break;
        }
        case 2:
          read_device_record(run, f, b, field4, field5);
          break;
        case 20:
          read_control_record(run, f, b);
          break;
        case 21: {
          auto r = run.units.list(unit);
          r >> kind;
          for (float& v : b.forced_ventilation_values) r >> v;
          // Set after the values have been read, so an end of file among them leaves it unset.
          b.forced_ventilation_present = true;
          break;
        }
        case 53: {
          auto r = run.units.list(unit);
          r >> kind >> b.gap_values[0] >> b.gap_values[1];
          break;
        }
        case 54:
          read_ventilation_record(run, f, b);
          break;
        default:
          // Permitted kinds that are not used here are passed over, one record each.
          run.units.readRecord(unit);
          break;
      }
    }
  } catch (const fortio::Error& e) {
    if (!end_of_file(e)) throw;
  }
  // Done after the loop so that the shutter's cavity overrides a kind 54 record wherever that
  // stands in the file.
  if (b.shutter_read) {
    // The cavity behind the exterior shutter: ventilated when field 13 is 1,
    // both openings field 14.
    const auto& s = b.shutter_values[1];
    // The -1 lies outside the range ventilation_value_problem accepts; it can be set here because
    // that check runs only on kind 54 records. A flag between 0 and 1 passes its own check but
    // counts as not ventilated.
    b.ventilation_values[kVentGapSetting] = s[kShutterVentilatedFlag] == 1.0f ? -1.0f : 0.0f;
    b.ventilation_values[kVentUpperOpening] = s[kShutterVentilatedGapMm];
    b.ventilation_values[kVentLowerOpening] = s[kShutterVentilatedGapMm];
  }
}

// Needs the devices from read_wsstate_file already in the block, since products are matched on
// their ids. Products that no device asks for are read and dropped, but their kind and count are
// still checked.
void read_shading_library(EngineRun& run, const fs::path& file, WindowStateBlock& b) {
  if (!platform::resolve(file)) return;
  // Set before anything is read, so an empty library counts as found and read_wsstate reports
  // missing products, not a missing library.
  b.library_found = true;
  OpenFile f(run, file);
  const int unit = f.unit();
  try {
    for (;;) {
      auto r = run.units.list(unit);
      const int kind = r.readInt(0);
      r.readInt(0);  // the product's own position; the device's position decides
      const int id = r.readInt(0);
      const int field4 = r.readInt(0);
      const int field5 = r.readInt(0);
      std::string name = r.readText(std::string());
      // Shorter names are padded with blanks and longer ones are cut.
      name.resize(kProductNameLength, ' ');
      const int count = r.readInt(0);
      if (kind < kFirstDeviceKind || kind > kLastDeviceKind) {
        stop(" " + where(run, f) + ": product " + std::to_string(id) + " has device kind " + std::to_string(kind) +
             ", must be " + std::to_string(kFirstDeviceKind) + " to " + std::to_string(kLastDeviceKind));
      }
      // This has to come before the loop below, which would otherwise write past the end of the
      // array.
      if (count < 0 || count > kMaxProductValues) {
        stop(" " + where(run, f) + ": product " + std::to_string(id) + " has " + std::to_string(count) +
             " values, must be 0 to " + std::to_string(kMaxProductValues));
      }
      std::array<float, kMaxProductValues> values{};
      for (int i = 0; i < count; ++i) r >> values[static_cast<std::size_t>(i)];
      r.end();
      // There is no early exit: the same product may serve several positions. If the library
      // repeats an id, the later entry is stored over the earlier one.
      for (int p = 1; p <= kDevicePositions; ++p) {
        if (b.device_present[p] != 0 && b.device_id[p] == id) {
          store_product(b, p, kind, field4, field5, name, values, count);
          b.product_found[p] = true;
        }
      }
    }
  } catch (const fortio::Error& e) {
    if (!end_of_file(e)) throw;
  }
  run.units.rewind(unit);
}

// Turns the device in slot 2 or 3 into the single layer the window calculation gets. Everything it
// fills is cleared first, so without such a device the results are zero. It needs the slots, layer
// count and optics that both readers have put in the block.
void derive_device_layer(WindowStateBlock& b) {
  b.device_layer_model = 0;
  b.device_layer_index = 0;
  b.device_layer_gap_mm = 0.0f;
  b.slat_geometry_in = {};
  b.slat_values_in = {};
  b.slat_longwave_in = {};
  b.layer_angle_table = {};
  b.layer_longwave = {};
  b.layer_diffuse = {};
  for (int p = 2; p <= 3; ++p) {  // position 3 last: its data stay when both hold a device
    if (b.device_id[p] <= 0) continue;
    const auto& o = b.device_optics[p];
    b.device_layer_model = b.device_model[p];
    // A between-pane device in gap 1 becomes layer 2; an interior device behind a window of 3
    // layers becomes layer 4.
    b.device_layer_index = p == 2 ? b.device_gap[p] + 1 : b.window_layer_count + 1;
    const bool exteriorShutter = p == 2 && b.device_kind[2] == kShutterKind && b.shutter_read;
    b.device_layer_gap_mm = exteriorShutter ? b.shutter_value : static_cast<float>(b.device_gap[p]);
    if (b.device_layer_model == 1) {
      b.slat_geometry_in = b.device_geometry[p];
      for (int i = 0; i < 5; ++i) {
        // Walks five consecutive value numbers for the front and five for the back, so it depends
        // on those numbers staying adjacent and in this order.
        b.slat_values_in[i] = pct(o, kFrontDirectT + i);
        b.slat_values_in[5 + i] = pct(o, kBackDirectT + i);
      }
      for (int i = 0; i < 3; ++i) {
        b.slat_longwave_in[i] = pct(o, kFrontLongwaveT + i);
        b.slat_longwave_in[3 + i] = pct(o, kBackLongwaveT + i);
      }
    } else if (b.device_layer_model == 2 && p == 2 && b.device_kind[2] == kShutterKind) {
      // An opaque shutter: all its transmission and reflection is diffuse.
      const float t = pct(o, kFrontDirectT);
      const float r = pct(o, kFrontSpecularR);
      // What is neither transmitted nor reflected is absorbed: with 0.1 transmitted and 0.5
      // reflected, 0.4 remains. The three always add up to 1.
      const float a = 1.0f - t - r;
      const float e = pct(o, kFrontLongwaveA);
      // Five front values, then the same five for the back. The zeros are the direct transmission
      // and the specular reflection.
      const std::array<float, 10> step{0.0f, t, 0.0f, r, a, 0.0f, t, 0.0f, r, a};
      // Each angle gets the same row, so the layer's properties do not vary with incidence.
      for (auto& row : b.layer_angle_table) row = step;
      // No long-wave transmission, so reflection is 1 - e: an emittance of 0.9 gives 0.1, on both
      // faces.
      b.layer_longwave = {0.0f, 1.0f - e, e, 0.0f, 1.0f - e, e};
      b.layer_diffuse = {t, r, a, t, r, a};
    } else if (b.device_layer_model == 2) {
      std::array<float, 10> step{};
      for (int i = 0; i < 5; ++i) {
        step[i] = pct(o, kFrontDirectT + i);
        step[5 + i] = pct(o, kBackDirectT + i);
      }
      for (auto& row : b.layer_angle_table) row = step;
      b.layer_longwave = {pct(o, kFrontLongwaveT), pct(o, kFrontLongwaveR), pct(o, kFrontLongwaveA),
                          pct(o, kBackLongwaveT),  pct(o, kBackLongwaveR),  pct(o, kBackLongwaveA)};
      // The regular and the diffuse part together, summed as percentages before the division.
      auto at = [&o](int value) { return o[static_cast<std::size_t>(value - 1)]; };
      // A direct part of 30 and a diffuse part of 12 give 0.42.
      b.layer_diffuse = {(at(kFrontDirectT) + at(kFrontDiffuseT)) / kPercent,
                         (at(kFrontSpecularR) + at(kFrontDiffuseR)) / kPercent,
                         at(kFrontA) / kPercent,
                         (at(kBackDirectT) + at(kBackDiffuseT)) / kPercent,
                         (at(kBackSpecularR) + at(kBackDiffuseR)) / kPercent,
                         at(kBackA) / kPercent};
    }
  }
}

// Outside product mode it does nothing and the run goes on, with both texts left in run. A missing
// library is reported ahead of missing products.
void stop_without_shading_library(const EngineRun& run) {
  if (!run.product_mode) return;
  if (!run.missing_shading_library.empty()) stop(" Can't find corvane.lib: " + run.missing_shading_library);
  if (!run.missing_shading_products.empty())
    stop(" The shading library " + run.missing_shading_products);
}

// The order is fixed: the state file names the devices, the library fills in their products, the
// missing ones are reported, and only then is the layer derived from the result.
WindowStateBlock read_wsstate(EngineRun& run) {
  WindowStateBlock b;
  read_wsstate_file(run, work_file_path(run, "WSState.Dat"), b);
  const std::string library = case_file_path(run, "Corvane.Lib", 2);
  read_shading_library(run, library, b);
  bool device = false;
  for (int p = 1; p <= kDevicePositions; ++p) device = device || b.device_id[p] > 0;
  // Assigned either way, so a text from an earlier read does not survive. A missing library
  // matters only when some device needs one.
  run.missing_shading_library = device && !b.library_found ? library : std::string();
  std::string lacking;
  // Skipped entirely without a library, because then each device would be listed as well as the
  // library itself.
  for (int p = 1; b.library_found && p <= kDevicePositions; ++p) {
    if (b.device_present[p] == 0 || b.device_id[p] <= 0 || b.product_found[p]) continue;
    // Builds a list such as "product 12 (position 1), product 30 (position 3)". The position is
    // the slot, so an exterior shutter is shown with 2.
    lacking += (lacking.empty() ? "product " : ", product ") + std::to_string(b.device_id[p]) + " (position " +
               std::to_string(p) + ")";
  }
  run.missing_shading_products = lacking.empty() ? std::string() : library + " has no " + lacking;
  stop_without_shading_library(run);
  derive_device_layer(b);
  return b;
}

// Splits the ventilation array into named settings, with switches and numbers back as integers.
// The gap setting can be -1 here when an exterior shutter with a ventilated cavity was read.
WindowStateSettings window_state_settings(const WindowStateBlock& b) {
  const auto& v = b.ventilation_values;
  WindowStateSettings s;
  s.vent_gap_setting = to_int(v[kVentGapSetting], "WSState.Dat kind 54: ventilated-gap setting");
  s.vent_on = to_int(v[kVentSwitch], "WSState.Dat kind 54: ventilation switch");
  s.vent_inlet_opening = v[kVentUpperOpening];
  s.vent_outlet_opening = v[kVentLowerOpening];
  s.vent_loss_coefficient = v[kVentLossCoefficient];
  s.vent_room_value = to_int(v[kVentRoomAirSwitch], "WSState.Dat kind 54: room value");
  s.vent_threshold_c = v[kVentControlTempC];
  s.vent_flow_mode = to_int(v[kVentMechanicalSwitch], "WSState.Dat kind 54: flow mode");
  s.vent_flow_rate_ls = v[kVentFlowRateLs];
  s.vent_use_given_height = to_int(v[kVentFacadeHeightSwitch], "WSState.Dat kind 54: given-height switch");
  s.vent_given_height_m = v[kVentFacadeHeightM];
  s.vent_reference_height = to_int(v[kVentRoomLevel], "WSState.Dat kind 54: reference height");
  s.exterior_device_resistance = b.shutter_ratio;
  return s;
}

}  // namespace enginelib
