// VORN's main sequence: start-up, the wall types of DAT2.DAT, the walls of
// 3.DAT, the summary and 8.DAT.
#include "vorn/vorn.h"

#include "enginelib/checked_int.h"
#include "enginelib/geometry_files.h"
#include "enginelib/runservices.h"
#include "enginelib/wall_network_file.h"
#include "enginelib/window_state.h"
#include "vorn/wall_thermal.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

namespace {

using enginelib::EngineRun;
using fortio::RecordWriter;

void print(EngineRun& run, const RecordWriter& w) {
  for (const auto& r : w.records()) run.listing(r);
}
void blank_lines(EngineRun& run, int n) {
  for (int i = 0; i < n; ++i) run.listing("");
}

// A number in messages, in its shortest form. Whole numbers read as reals
// are shown this way too, never converted to an integer (they may lie beyond
// every integer range).
template <typename T>
std::string shortest(T v) {
  // Tested before to_chars, so a value that is no number reads "NaN" or "Infinity" in a message
  // and not "nan" or "inf".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  // The shortest form of a float or a double takes at most 24 characters, so 32 always hold it and
  // the error code needs no test.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The run-time message of an index beyond a table, with where it came from.
// The index is a whole number read as a single (or a small int).
[[noreturn]] void subscript_stop(std::string_view array, double value, int upper, const std::string& where) {
  // A material number of -0.4 is truncated to -0.0 before it comes here; -0.0 equals 0.0, so the
  // message shows 0. The cast to float gives the digits of the single that was read, not those of
  // its wider double.
  const std::string v = shortest(value == 0.0 ? 0.0f : static_cast<float>(value));  // never "-0"
  // Callers come here only with an index already found out of range, so one that is not below 1
  // must be above the upper bound.
  const std::string bound =
      value < 1 ? "below lower bound of 1" : "above upper bound of " + std::to_string(upper);
  enginelib::stop(" Subscript out of range: index " + v + " of dimension 1 of array " + std::string(array) + " " +
                  bound + " (" + where + ")");
}

// Takes the unit's record number as it stands, so call it after reading the record to be named and
// before reading the next one.
std::string line_of(EngineRun& run, int unit) {
  return run.units.fileOf(unit).filename().string() + ", line " + std::to_string(run.units.recordNumber(unit));
}

// Per-run state: the material table, the per-type results and the wall table.
struct VornRun {
  explicit VornRun(EngineRun& r) : run(r) {}
  EngineRun& run;
  // Filled as read_layers meets each material for the first time and kept for the whole run, so a
  // later wall type can use a material by its number alone. Material m is at index m - 1.
  MaterialTable materials{};
  int typeCount = 0;
  long countLine = 0;  // the line of DAT2.DAT that gives typeCount
  std::vector<float> con;                              // per type, BTU/(h ft2 F)
  std::vector<enginelib::WallTypeNetwork> networks;    // per type
  std::vector<enginelib::WallNetworkRecord> walls;     // every wall of 3.DAT
  // Counts walls of kind 1 and above; walls of a lower kind are stored but not counted.
  int activeWalls = 0;
  // Sums over walls, not over types: two walls of a type with 3 nodes add 6.
  int nodeTotal = 0;
  // Each layer of the current type as read: its DAT2.DAT line and thickness (cm).
  struct LayerRead {
    long line;
    float cm;
  };
  // Runs parallel to the vector that read_layers returns, index for index, because response_stop
  // uses one index for both. It holds one type at a time and is cleared when the next type is
  // read.
  std::vector<LayerRead> layersRead;

  void read_wall_types();
  std::vector<Layer> read_layers(int type);
  void process_type(int type, const std::vector<Layer>& layers);
  [[noreturn]] void response_stop(int type, const std::vector<Layer>& layers, const WallThermalParameters& p) const;
  void read_walls();
  void summary();
};

// A count in columns 1-10 with two implied decimals; its whole part.
double read_count(EngineRun& run, int unit) {
  // Digits without a decimal point are scaled by the two implied decimals, so "300" counts as 3;
  // "2.75" also loses its fraction and counts as 2. The result stays a double because it may
  // exceed the range of an int until the caller has checked it.
  auto f = run.units.readFields(unit);
  return std::trunc(static_cast<double>(f.readReal(10, 2)));
}

// Reads the types in file order and finishes each before the next is read. The order can't be
// changed: material definitions stand between the layers that first use them, and layersRead
// describes only the latest type.
void VornRun::read_wall_types() {
  const int u = kWallTypeUnit;
  run.units.readFields(u);  // the title, not used
  // The count as written, its whole part taken. A blank or "-" (read as 0)
  // and a negative fraction (whose whole part is 0) would define no wall
  // type, and every wall would then be refused on its line of 3.DAT: such a
  // count is refused here, on its own line.
  auto fields = run.units.readFields(u);
  const std::string at = line_of(run, u);
  const float read = fields.readGivenReal(10, 2, at, ": number of wall types");
  if (read < 0.0f) enginelib::real_in_range(read, 0.0, enginelib::kMaxWallTypes, at, ": number of wall types");
  const double count = std::trunc(static_cast<double>(read));
  // Compared while still a double, so a huge count gets the subscript message with its own value
  // before any conversion to int is tried.
  if (count > enginelib::kMaxWallTypes)
    subscript_stop("CON", count, enginelib::kMaxWallTypes, at + ": number of wall types");
  typeCount = enginelib::to_int(count, at, ": number of wall types");
  countLine = run.units.recordNumber(u);
  print(run, RecordWriter().x(1).lit(" THERE ARE").i(typeCount, 3).lit("  WALL TYPES"));
  // Both tables get their full size before the loop because process_type writes its results
  // straight to index k - 1.
  con.assign(static_cast<std::size_t>(typeCount), 0.0f);
  networks.assign(static_cast<std::size_t>(typeCount), {});
  for (int k = 1; k <= typeCount; ++k) {
    const auto layers = read_layers(k);
    process_type(k, layers);
  }
}

// Reads one type's layers. When a layer names a material for the first time, the records after it
// hold that material's name and its three properties, and they are read here before the next
// layer; later uses of the number have no such records. The result has at least two layers, with
// thickness in feet.
std::vector<Layer> VornRun::read_layers(int type) {
  const int u = kWallTypeUnit;
  const double count = read_count(run, u);
  const std::string countLine = line_of(run, u);
  if (count > kMaxLayers) subscript_stop("DT", count, kMaxLayers, countLine + ": layers of wall type " + std::to_string(type));
  // Zero layers must stop here, since the code after the loop uses layers[0] without a test.
  if (count < 1)
    enginelib::stop(" Wall type " + std::to_string(type) + " has " + shortest(count) +
                    " layers, it needs at least 1 (" + countLine + ")");
  const int n = enginelib::to_int(count, countLine + ": layers of wall type " + std::to_string(type));
  blank_lines(run, 1);
  print(run, RecordWriter().x(1).lit("ORN TYPE").i(type, 3).lit(" HAS").i(n, 3).lit(" MATERIALS"));

  std::vector<Layer> layers;
  layersRead.clear();
  for (int j = 1; j <= n; ++j) {
    auto f = run.units.readFields(u);
    const float cm = f.readReal(10, 3);
    const double mat = std::trunc(static_cast<double>(f.readReal(10, 3)));
    const std::string where = line_of(run, u);
    // Taken now because reading a material definition below moves the unit on to later records,
    // and messages must name the line of the layer itself.
    const long layerLine = run.units.recordNumber(u);
    // Must come before the table is indexed with m - 1. A fraction is already gone, so 3.7 means
    // material 3.
    if (mat < 1 || mat > kMaxMaterials) subscript_stop("CDI", mat, kMaxMaterials, where + ": material of wall type " + std::to_string(type));
    enginelib::real_in_range(cm, kLayerThicknessCm.low, kLayerThicknessCm.high,
                             where + ": layer " + std::to_string(j) + " of wall type " + std::to_string(type) +
                                 ": thickness (cm)");
    const int m = enginelib::to_int(mat, where + ": material of wall type " + std::to_string(type));
    Material& material = materials[static_cast<std::size_t>(m - 1)];
    if (!material.defined) {
      auto name = run.units.readFields(u);
      material.name = name.readText(10);
      auto props = run.units.list(u);
      // Each property checked on the line it was read from (they may run
      // over several lines). The air space's are checked too, although its
      // own values replace them: they are still an entry of the library.
      std::string shown = material.name;
      // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole text is erased. The stored name keeps its blanks.
      shown.erase(shown.find_last_not_of(' ') + 1);
      const std::string what = ": material " + std::to_string(m) + " (" + shown + "): ";
      auto property = [&](const char* label, const FieldRange& range) {
        // Read in a statement of its own, before line_of is evaluated, so that the line in the
        // message is the one this value came from.
        const float v = props.readReal();
        return enginelib::real_in_range(v, range.low, range.high, line_of(run, u) + what + label);
      };
      // These three calls read from the same list, so their order is the order of the values in
      // DAT2.DAT and can't be changed.
      material.cdi = property("conductivity (W/(m K))", kConductivityRange);
      material.cpi = property("specific heat (Wh/(kg K))", kSpecificHeatRange);
      material.dni = property("density (kg/m3)", kDensityRange);
      props.end();
      // Set last, after the range checks. From here on a layer with this number reads no
      // definition, so setting it without reading one would put the file out of step.
      material.defined = true;
      material.line = run.units.recordNumber(u);
    }
    layers.push_back({centimetres_to_feet(cm), m});
    layersRead.push_back({layerLine, cm});
  }
  // The model needs an interface between layers. A single layer of 20 cm becomes two of 10 cm, and
  // the listing shows both, while layersRead keeps the 20 cm as written for each, so that a
  // message quotes the user's own figure.
  if (layers.size() < 2) {  // one layer is computed as two equal halves
    layers[0].dt = layers[0].dt / 2.0f;
    layers.push_back(layers[0]);
    layersRead.push_back(layersRead[0]);
  }
  return layers;
}

// Finite but extreme layers (20 m of concrete, say, every value within its
// range) give a thermal thickness whose exponentials overflow the response
// computation: its attenuation and time lag are then no numbers. Such a wall
// type is refused, naming the layer of the largest gamma, its line and the
// line of its material, rather than passed on as a wall without mass.
void VornRun::response_stop(int type, const std::vector<Layer>& layers, const WallThermalParameters& p) const {
  // The strict comparison below keeps the first of equal layers, so a single layer that was split
  // in two is reported as layer 1.
  std::size_t worst = 0;
  float total = 0.0f;
  for (std::size_t j = 0; j < p.layers.size(); ++j) {
    total += p.layers[j].gama;
    if (p.layers[j].gama > p.layers[worst].gama) worst = j;
  }
  const int m = layers[worst].material;
  const Material& material = materials[static_cast<std::size_t>(m - 1)];
  std::string name = p.layers[worst].name;
  name.erase(name.find_last_not_of(' ') + 1);
  const std::string file = run.units.fileOf(kWallTypeUnit).filename().string();
  std::string layer = " Layer " + std::to_string(worst + 1) + " (" + name + ", gamma " +
                      shortest(p.layers[worst].gama) + ": thickness " + shortest(layersRead[worst].cm) + " cm, " +
                      file + ", line " + std::to_string(layersRead[worst].line);
  // An air space is computed from its own formula and not from the table, so quoting its table
  // properties would point to values that had no effect.
  if (m != kAirSpaceMaterial)
    layer += "; conductivity " + shortest(material.cdi) + " W/(m K), specific heat " + shortest(material.cpi) +
             " Wh/(kg K), density " + shortest(material.dni) + " kg/m3, " + file + ", line " +
             std::to_string(material.line);
  enginelib::stop(" Wall type " + std::to_string(type) + ": the response to the daily temperature swing cannot be " +
                  "computed (wall conductance " + shortest(kConductanceSi * p.conductance) + ", dynamic attenuation " + shortest(p.attenuation) + ", time lag " + shortest(p.timeLag) +
                  "): its layers' gamma of " + shortest(total) +
                  " in all is beyond what the wall model can compute.\n" + layer + ")");
}

// Computes one type, lists it and stores its result for read_walls. There are two ways out besides
// a stop: a type of negligible mass leaves only its conductance and an empty network, while the
// others go on through node count, sections and coefficients to the response matrices.
void VornRun::process_type(int k, const std::vector<Layer>& layers) {
  const auto p = wall_thermal_parameters(layers, materials);
  // Listed before the test for finite values, so the listing shows the layers even of a type that
  // is then refused.
  for (std::size_t j = 0; j < p.layers.size(); ++j) {
    const auto& l = p.layers[j];
    print(run, RecordWriter()
                   .x(1)
                   .lit("LAYER")
                   .i(static_cast<long long>(j + 1), 3)
                   .lit(" IS")
                   .f(l.th * kFeetToCm, 8, 3)
                   .x(1)
                   .a("CENT. OF", 10)
                   .a(l.name, 10)
                   .a(l.note, 10));
  }
  // Must come before the node count and the sections, which divide by quantities derived from
  // these values.
  if (!std::isfinite(p.attenuation) || !std::isfinite(p.timeLag) || !std::isfinite(p.conductance) ||
      !std::isfinite(p.effectiveGamma) || !std::isfinite(p.timeConstant))
    response_stop(k, layers, p);
  blank_lines(run, 1);
  print(run, RecordWriter().x(8).lit("THERMAL PARAMETERS OF WALL"));
  const std::pair<const char*, float> block[] = {
      {"WALL CONDUCTANCE=", kConductanceSi * p.conductance},
      {"DYNA ATTENUATION=", p.attenuation},
      {"EFFECTIVE GAMMA =", p.effectiveGamma},
      {"TIME LAG        =", p.timeLag},
      {"TIME CONSTANT   =", p.timeConstant},
  };
  for (const auto& [label, value] : block) print(run, RecordWriter().x(4).lit(label).f(value, 10, 3));
  blank_lines(run, 1);

  const auto uk = static_cast<std::size_t>(k - 1);
  // Stored before the test on gamma, because walls of a type without mass still take their
  // conductance from this table.
  con[uk] = p.conductance;
  auto& net = networks[uk];
  net = {};
  // A gamma exactly at the limit counts as negligible. The network just reset stays as it is, and
  // read_walls recognises such a type by a node count below 1.
  if (!(p.effectiveGamma > kMassGammaLimit)) {
    print(run, RecordWriter().x(1).lit("THE GAMMA VALUE OF THIS WALL IS SUFFICIENTLY"));
    print(run, RecordWriter().x(1).lit("SMALL AS TO BE IGNORED"));
    run.listing(" ");
    return;
  }

  const auto count = node_count(p.effectiveGamma);
  for (std::size_t n = 0; n < count.errors.size(); ++n)
    print(run, RecordWriter()
                   .x(1)
                   .lit(" WITH")
                   .i(static_cast<long long>(n + 1), 2)
                   .lit(" NODES THE ERROR IS")
                   .f(count.errors[n], 10, 3));
  print(run, RecordWriter().x(1).lit("THIS WALL WITH A GAMA OF").f(p.effectiveGamma, 9, 3));
  print(run, RecordWriter()
                 .x(1)
                 .lit("NEEDS")
                 .i(count.nodes, 3)
                 .lit(" NODES TO HAVE AN ERROR OF")
                 .f(count.error, 10, 3)
                 .lit(" PERCENT"));
  blank_lines(run, 1);

  // With n nodes the wall has n + 1 sections, so loops over sections run to i <= n and loops over
  // nodes to i < n.
  const int n = count.nodes;
  const auto sections = wall_sections(p.layers, n);
  for (std::size_t m = 0; m < p.layers.size(); ++m)
    for (int i = 0; i <= n; ++i) {
      const float share = sections.inches[m][static_cast<std::size_t>(i)];
      // Leaves out the pairs where the layer does not reach into the section, along with traces
      // left by rounding.
      if (share > 1e-6f)
        print(run, RecordWriter()
                       .x(1)
                       .lit("MATERIAL M=")
                       .i(static_cast<long long>(m + 1), 2)
                       .lit(" IN LAYER J=")
                       .i(i + 1, 2)
                       .lit(" HAS A THICKNESS")
                       .lit(" TAM(M,J)=")
                       .f(share * kInchToCm, 10, 4)
                       .x(1)
                       .lit("CENT."));
    }
  // Node i lies at the end of section i, so the depth summed up to that section is the node's
  // distance from the outside. The entry after the last node is the thickness of the whole wall.
  for (int i = 0; i < n; ++i)
    print(run, RecordWriter()
                   .x(1)
                   .lit(" NODE")
                   .i(i + 1, 2)
                   .lit(" IS")
                   .f(sections.depthInches[static_cast<std::size_t>(i)] * kInchToCm, 6, 2)
                   .x(1)
                   .lit("CENT.")
                   .lit(" FROM OUTSIDE SURFACE"));
  print(run, RecordWriter()
                 .x(1)
                 .lit("THIS WALL HAS A TOTAL  THICKNESS OF")
                 .f(sections.depthInches[static_cast<std::size_t>(n)] * kInchToCm, 6, 2)
                 .x(1)
                 .lit("CENT."));

  const auto coeffs = section_coefficients(p.layers, sections);
  for (int i = 0; i <= n; ++i)
    print(run, RecordWriter()
                   .x(1)
                   .lit(" CONDUCTANCE WALL TYPE")
                   .i(k, 2)
                   .lit(" LAYER")
                   .i(i + 1, 2)
                   .lit(" (HC)=")
                   .f(kConductanceSi * coeffs.hc[static_cast<std::size_t>(i)], 8, 3)
                   .a(" WATT/(DC SQM)", 17));
  // Capacitance and conductance differ only by the hour, which is the same in both unit systems,
  // so one factor converts both.
  for (int i = 0; i < n; ++i)
    print(run, RecordWriter()
                   .x(1)
                   .lit("HEAT CAPACITANCE, WALL TYPE")
                   .i(k, 2)
                   .lit(" NODE")
                   .i(i + 1, 2)
                   .lit(" (CM)=")
                   .f(kConductanceSi * coeffs.cm[static_cast<std::size_t>(i)], 8, 3)
                   .lit(" WATT HR/(DC SQM)"));

  // Uses the coefficients in BTU, feet and hours as computed; the conversions above serve the
  // listing only.
  const auto response = wall_response_matrices(coeffs.hc, coeffs.cm);
  // Nothing that is no number goes into 8.DAT.
  for (const auto* values : {&coeffs.hc, &coeffs.cm, &response.aib, &response.aibn, &response.aib0})
    for (float v : *values)
      if (!std::isfinite(v)) response_stop(k, layers, p);
  // The network is filled only after every value has passed the test, so the node count never
  // announces matrices that were refused.
  net.mu = n;
  net.hc = coeffs.hc;
  net.cm = coeffs.cm;
  net.aib = response.aib;
  net.aibn = response.aibn;
  net.aib0 = response.aib0;
  run.listing(" ");
}

// Turns each wall of 3.DAT into a record for 8.DAT and gives it a conductance. The type tables
// must be complete before this runs, because opaque walls copy from them and add their nodes to
// the total.
void VornRun::read_walls() {
  const int u = kWallListUnit;
  // The title was already read from this unit, and the wall reader has to start at the first
  // record again.
  run.units.rewind(u);
  const auto list = enginelib::read_wall_thermal_file(run.units, u);
  const std::string file = run.units.fileOf(u).filename().string();
  // Where a wall's type value was read, to end the messages that refuse it.
  auto typeRecord = [&](const enginelib::WallThermal& wall) {
    return " (" + run.units.fileOf(u).string() + ", line " + std::to_string(wall.typeLine) + ")";
  };
  for (std::size_t idx = 0; idx < list.walls.size(); ++idx) {
    const auto& in = list.walls[idx];
    const int i = static_cast<int>(idx + 1);
    // A wall of kind 0 or below keeps the record's initial values apart from the geometry and kind
    // copied here.
    enginelib::WallNetworkRecord w;
    w.imat = in.wall.imat;
    w.iwitp = in.wall.windowType;
    w.wdth = in.wall.width;
    w.hght = in.wall.height;
    w.tilt = in.wall.tilt;
    if (w.imat == 1) {
      ++activeWalls;
      const int t = in.typeValue;
      w.iwtyp = t;
      w.ib = in.insulation;
      // Two separate limits: a type outside the table, such as 0, gets the subscript message; one
      // inside the table but above the number defined, such as 4 when there are 3, gets the longer
      // message below, which also names where that number was read.
      if (t < 1 || t > enginelib::kMaxWallTypes)
        subscript_stop("CON", t, enginelib::kMaxWallTypes,
                       file + ", line " + std::to_string(in.typeLine) + ": wall type of wall " + std::to_string(i));
      if (t > typeCount)
        enginelib::stop(RecordWriter()
                            .x(1)
                            .lit("ABORT!!!!!  WALL NUMBER")
                            .i(i, 3)
                            .lit(" HAS WALL TYPE")
                            .i(t, 3)
                            .lit(" BUT ONLY")
                            .i(typeCount, 3)
                            .lit(" WALL TYPES ARE DEFINED.....CHECK YOUR DATA")
                            .records()[0] +
                            typeRecord(in) + "\n The number of wall types (" + std::to_string(typeCount) +
                            ") is read from " + run.units.fileOf(kWallTypeUnit).string() + ", line " +
                            std::to_string(countLine),
                        kWallDataStop);
      // Both checks have passed, so t lies between 1 and typeCount and the index is valid in con
      // and networks alike.
      const auto ut = static_cast<std::size_t>(t - 1);
      w.uval = con[ut];
      nodeTotal += networks[ut].mu;
      // Only the record changes kind. The wall has already been counted as active, and its type
      // added no nodes.
      if (networks[ut].mu < 1) w.imat = enginelib::kWallKindWithoutMass;
    } else if (w.imat >= 2) {
      ++activeWalls;
      const int panes = in.typeValue;
      w.ib = in.insulation;
      if (w.imat == enginelib::kWallKindLibraryWindow) {
        // A library window gets this fixed value whatever its type value is, so a pane count that
        // would stop other glazing is not checked here.
        w.uval = 2.0f;
      } else if (const auto uv = glazing_u_value(panes)) {
        // The lookup gives no value for fewer than one pane, and such a wall ends the run in the
        // branch below.
        w.uval = *uv;
      } else {
        enginelib::stop(RecordWriter()
                            .x(1)
                            .lit("ABORT!!!!!  WALL NUMBER")
                            .i(i, 3)
                            .lit(" IS MADE OF GLASS")
                            .lit(" BUT IT HAS")
                            .i(panes, 2)
                            .lit(" PANES OF GLASS.....CHECK YOUR DATA")
                            .records()[0] +
                            typeRecord(in),
                        kWallDataStop);
      }
    }
    // Inactive walls are stored too, so a wall's place in 8.DAT equals its place in 3.DAT.
    walls.push_back(w);
  }
}

// Needs the totals that read_walls has gathered. Too many nodes give a warning and nothing more:
// the run goes on and 8.DAT is still written.
void VornRun::summary() {
  blank_lines(run, 3);
  print(run, RecordWriter()
                 .x(10)
                 .lit("there are a total of")
                 .i(activeWalls, 3)
                 .lit(" thermally active")
                 .lit(" walls ( maximum is ")
                 .i(kMaxActiveWalls, 3)
                 .lit(" )"));
  print(run, RecordWriter()
                 .x(10)
                 .lit("number of nodes inside the walls is ")
                 .i(nodeTotal, 3)
                 .lit(" ( maximum is ")
                 .i(kMaxInternalNodes, 5)
                 .lit(" )"));
  if (nodeTotal > kMaxInternalNodes) {
    blank_lines(run, 3);
    print(run, RecordWriter().x(13).lit("W A R N I N G"));
    print(run, RecordWriter().x(10).lit("Total number of internal nodes exceeds"));
    print(run, RecordWriter().x(10).lit("the maximum number allowed ( ").i(kMaxInternalNodes, 5).lit(" )"));
  }
}

}  // namespace

namespace {

// The files must be open before read_vorn_files, whose first action is to read the title from
// 3.DAT. A null pointer means that the wall types come from DAT2.DAT.
void read_input(EngineRun& run, const WallTypes* given) {
  enginelib::read_wsstate(run);  // read as every engine does; VORN uses none of it
  open_vorn_files(run);
  enginelib::corvane_check(run, enginelib::work_folder(run));
  read_vorn_files(run, given);
}

}  // namespace

void open_vorn_files(EngineRun& run) {
  auto& units = run.units;
  units.open(kWallListUnit, enginelib::work_file_path(run, enginelib::geometry_files::kWallThermalFileName),
             fortio::Status::Unknown);
  units.open(kWallFileUnit, enginelib::work_file_path(run, enginelib::kWallNetworkFileName), fortio::Status::Replace,
             fortio::Access::Sequential, fortio::Form::Unformatted);
  units.open(kWallTypeUnit, enginelib::work_file_path(run, kWallTypeFileName), fortio::Status::Unknown);
  units.open(enginelib::kListingUnit, enginelib::work_file_path(run, kListingName), fortio::Status::Replace);
}

// Passes the title on first, then gets the wall types, then the walls. The types given by the
// caller stand in for a reading of DAT2.DAT, and everything after that point is the same for both.
void read_vorn_files(EngineRun& run, const WallTypes* given) {
  auto& units = run.units;
  VornRun state(run);
  const std::string title = units.readFields(kWallListUnit).readText(enginelib::kWallNetworkTitleWidth);
  // The title goes to 8.DAT before anything else, as the file is sequential and the networks and
  // walls are written behind it.
  enginelib::write_wall_file_title(units, kWallFileUnit, title);
  enginelib::program_banner(run, kProgramName, kVersion, title);

  if (given) {
    // Both tables must hold at least count entries: read_walls checks a wall's type against this
    // count alone and then indexes them.
    state.typeCount = given->count;
    state.con = given->con;
    state.networks = given->networks;
  } else {
    state.read_wall_types();
  }
  state.read_walls();
  state.summary();

  // Reached only if no wall was refused, since every refusal in read_walls ends the run.
  enginelib::write_wall_file(units, kWallFileUnit, state.networks, state.walls);
}

void read_vorn_input(EngineRun& run) { read_input(run, nullptr); }

void read_vorn_input_with_types(EngineRun& run, const WallTypes& types) { read_input(run, &types); }

// Reads DAT2.DAT alone, without the wall list or 8.DAT, and returns the tables in the form that
// read_vorn_input_with_types accepts. The computation is the same as in a full run.
WallTypes read_vorn_wall_types(EngineRun& run) {
  run.units.open(kWallTypeUnit, enginelib::work_file_path(run, kWallTypeFileName), fortio::Status::Unknown);
  fortio::ScopedClose closer(run.units, kWallTypeUnit);
  // Filled only if the listing unit was not connected on entry. A listing that the caller already
  // has open receives the output and stays open.
  std::optional<fortio::ScopedClose> listing;  // a listing of its own, dropped
  if (!run.units.isConnected(enginelib::kListingUnit)) {
    run.units.open(enginelib::kListingUnit, "", fortio::Status::Scratch);
    listing.emplace(run.units, enginelib::kListingUnit);
  }
  VornRun state(run);
  state.read_wall_types();
  return {state.typeCount, std::move(state.con), std::move(state.networks)};
}

// Start-up comes first, and if it reports false the run stops with its own status before a file is
// touched. The units are closed before the engine is finished.
void vorn_body(EngineRun& run) {
  if (!enginelib::startEngine(run)) enginelib::stop("", enginelib::kNotRunStatus);
  read_vorn_input(run);
  run.units.closeAll();
  enginelib::finishEngine(run);
}

}  // namespace vorn
