// The delivered base case base1 of the project shade and the project's
// construction libraries (the delivered PROJECT).
//
// Every file is read back through the front end's readers without a
// complaint, and the room is checked against what the code that works on it
// takes for granted: the quick-room and frame forms find the room they would
// build themselves, the engines get closed volumes with inward normals, the
// outer-wall and frame forms find their construction types, the detailed
// calculation finds its two volumes and its HVAC layout, and start-up finds
// the placeholders of the climate path.

#include "foundation/casefiles.h"
#include "foundation/casestore.h"
#include "foundation/constructionlibs.h"
#include "foundation/elementfile.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kLocal = fs::path(CORVANE_DELIVERED_DIR) / "PROJECT";

fs::path Found(const fs::path& p) {
  const auto found = platform::resolve(p);
  return found ? *found : p;
}
fs::path ProjectFolder() { return Found(kLocal / "shade"); }
fs::path BaseFolder() { return Found(ProjectFolder() / "base1"); }

double Num(const std::string& text) { return vb::Val(text); }

std::string Join(const std::vector<std::string>& problems) {
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  return all;
}

// ---- the element table ----------------------------------------------------

struct Element {
  std::string name;
  TORVE1::ElementAttributes a;
  double at(int attr) const { return Num(a[attr]); }
};

struct Vec {
  double x = 0, y = 0, z = 0;
};
Vec operator+(Vec p, Vec q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
Vec operator-(Vec p, Vec q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
Vec operator*(double s, Vec p) { return {s * p.x, s * p.y, s * p.z}; }
double Dot(Vec p, Vec q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
Vec Cross(Vec p, Vec q) { return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x}; }

// One face of a rectangle as the geometry engine lays it out: the local
// corners (0,0), (0,A), (-B,A), (-B,0) turned by the zenith t and azimuth a
// (X = x0 + cos t cos a x - sin a y, Y = y0 + cos t sin a x + cos a y,
// Z = z0 - sin t x); the front normal is (sin t cos a, sin t sin a, cos t),
// the back face has the negated normal.
struct Face {
  std::string name;
  std::array<Vec, 4> corners;
  Vec normal;  // unit normal of this face
  double area = 0;
};

Face FrontFace(const Element& e) {
  const double deg = 3.14159265358979 / 180;
  const double t = e.at(TORVE1::SurfaceAttr::ZenithAngle) * deg;
  const double a = e.at(TORVE1::SurfaceAttr::AzimuthAngle) * deg;
  const double A = e.at(TORVE1::SurfaceAttr::DimA), B = e.at(TORVE1::SurfaceAttr::DimB);
  const Vec origin{e.at(TORVE1::SurfaceAttr::CornerX), e.at(TORVE1::SurfaceAttr::CornerY),
                   e.at(TORVE1::SurfaceAttr::CornerZ)};
  const auto place = [&](double x, double y) {
    return origin + Vec{std::cos(t) * std::cos(a) * x - std::sin(a) * y,
                        std::cos(t) * std::sin(a) * x + std::cos(a) * y, -std::sin(t) * x};
  };
  Face f{e.name, {place(0, 0), place(0, A), place(-B, A), place(-B, 0)},
         {std::sin(t) * std::cos(a), std::sin(t) * std::sin(a), std::cos(t)}, A * B};
  return f;
}

Face BackFace(const Element& e) {
  Face f = FrontFace(e);
  std::reverse(f.corners.begin(), f.corners.end());
  f.normal = -1.0 * f.normal;
  return f;
}

class BaseCase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    table_ = std::make_unique<TORVE1::ElementTable>();
    surfaceRead_ = TORVE1::ReadSurfaceInp(*table_, count_, BaseFolder());
    for (int i = 1; i <= count_; ++i)
      if (!table_->names[i].empty()) elements_.push_back({table_->names[i], table_->attributes[i]});
  }
  static void TearDownTestSuite() {
    elements_.clear();
    table_.reset();
  }

  // The element the forms find for a name: the first whose name contains it.
  static const Element& Find(const std::string& name) {
    std::vector<std::string> names;
    for (const auto& e : elements_) names.push_back(e.name);
    const int i = Shade::FindListIndex(names, name);
    if (i < 0) throw std::runtime_error("no element contains " + name);
    return elements_[static_cast<std::size_t>(i)];
  }

  // The faces looking into volume v, in element order.
  static std::vector<Face> FacesOf(int v) {
    std::vector<Face> faces;
    for (const auto& e : elements_) {
      if (static_cast<int>(e.at(TORVE1::SurfaceAttr::FrontVolume)) == v) faces.push_back(FrontFace(e));
      if (static_cast<int>(e.at(TORVE1::SurfaceAttr::BackVolume)) == v) faces.push_back(BackFace(e));
    }
    return faces;
  }

  static inline std::unique_ptr<TORVE1::ElementTable> table_;
  static inline int count_ = 0;
  static inline TORVE1::FileReadResult surfaceRead_;
  static inline std::vector<Element> elements_;
};

TEST_F(BaseCase, ElementFileReadsCleanlyWithTheTemplateNames) {
  ASSERT_TRUE(surfaceRead_.found) << BaseFolder();
  EXPECT_TRUE(surfaceRead_.ok()) << Join(surfaceRead_.problems);
  ASSERT_EQ(static_cast<int>(elements_.size()), count_) << "no empty name lines";

  // Every form looks an element up by the first name that contains the text;
  // each lookup must land on the element of that very name.
  const std::vector<std::string> names = {
      "Floor",  "Ceiling", "LeftW",   "RightW",  "Back",     "OWdown",   "OWleft",  "OWright",
      "OWup",   "Facdown", "Facleft", "Facright", "Facup",   "Revdown",  "Revleft", "Revright",
      "Revup",  "WFdown",  "WFup",    "WFleft",  "WFright",  "Window"};
  for (const auto& n : names) EXPECT_EQ(Find(n).name, n);
  EXPECT_EQ(Find("Right").name, "RightW");  // the quick-room form reads the height from it

  for (const auto& e : elements_) {
    EXPECT_LE(e.name.size(), 10u) << e.name;
    // The run without shading removes every element holding a capital X.
    EXPECT_EQ(e.name.find('X'), std::string::npos) << e.name;
  }
}

TEST_F(BaseCase, SurfaceClassesOfTheSolarTransmissionMode) {
  // Lower-case containment, first matching row wins, as the surface
  // parameters of the calculations classify the elements.
  const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
      {{"leftw", "rightw", "back"}, "inner"},
      {{"owdown", "owleft", "owright", "owup"}, "outer"},
      {{"ceiling"}, "ceiling"},
      {{"floor"}, "floor"},
      {{"wfdown", "wfup", "wfleft", "wfright"}, "frame"},
      {{"revup", "revdown", "revleft", "revright"}, "reveal"}};
  std::map<std::string, std::set<std::string>> classes;
  for (const auto& e : elements_) {
    const std::string lower = TORVE1::LowerName(e.name);
    std::string kind = "untouched";
    for (const auto& [words, k] : rows) {
      if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return lower.find(w) != std::string::npos; })) {
        kind = k;
        break;
      }
    }
    classes[kind].insert(e.name);
  }
  EXPECT_EQ(classes["inner"], (std::set<std::string>{"LeftW", "RightW", "Back"}));
  EXPECT_EQ(classes["outer"], (std::set<std::string>{"OWdown", "OWleft", "OWright", "OWup"}));
  EXPECT_EQ(classes["ceiling"], (std::set<std::string>{"Ceiling"}));
  EXPECT_EQ(classes["floor"], (std::set<std::string>{"Floor"}));
  EXPECT_EQ(classes["frame"], (std::set<std::string>{"WFdown", "WFup", "WFleft", "WFright"}));
  EXPECT_EQ(classes["reveal"], (std::set<std::string>{"Revup", "Revdown", "Revleft", "Revright"}));
}

TEST_F(BaseCase, QuickRoomAndFrameFormsFindTheRoomTheyWouldBuild) {
  // What the quick-room form reads at load (cm) ...
  const double a = 100 * Find("Floor").at(9), c = 100 * Find("Floor").at(10);
  const double b = 100 * Find("RightW").at(10);
  const double f = 100 * Find("OWleft").at(6), d = 100 * Find("OWleft").at(10);
  const double e = a - 2 * 100 * Find("OWleft").at(9);
  const double k = 100 * Find("WFdown").at(10);
  // ... must be whole centimetres that pass its checks ...
  for (double v : {a, b, c, d, e, f, k}) EXPECT_NEAR(v, std::round(v), 1e-9);
  EXPECT_GE(a, e + 4);
  EXPECT_GE(b, f + d + 2);
  EXPECT_GE(d, 2 * k + 30);
  EXPECT_GE(e, 2 * k + 30);
  EXPECT_EQ(std::fmod(a - e, 2.0), 0.0) << "both wall pieces beside the window whole centimetres";

  // ... and its OK with these values must leave every element where it is.
  const double s = (a - e) / 2;
  struct Set {
    const char* name;
    int attr;
    double cm;
  };
  const std::vector<Set> quickRoom = {
      {"Floor", 9, a},  {"Floor", 10, c},      {"Floor", 4, -c},   {"Ceiling", 9, a},       {"Ceiling", 10, c},
      {"Ceiling", 6, b}, {"LeftW", 9, c},      {"LeftW", 10, b},   {"LeftW", 4, -c},        {"RightW", 9, c},
      {"RightW", 10, b}, {"RightW", 5, a},     {"OWdown", 9, a},   {"OWdown", 10, f},       {"OWleft", 9, s},
      {"OWleft", 10, d}, {"OWleft", 6, f},     {"OWright", 9, s},  {"OWright", 10, d},      {"OWright", 5, e + s},
      {"OWright", 6, f}, {"OWup", 9, a},       {"OWup", 10, b - d - f}, {"OWup", 6, d + f}, {"Back", 9, a},
      {"Back", 10, b},   {"Back", 4, -c},      {"Back", 6, b},     {"Facdown", 9, a},       {"Facdown", 10, f},
      {"Facleft", 9, s}, {"Facleft", 10, d},   {"Facleft", 6, f},  {"Facright", 9, s},      {"Facright", 10, d},
      {"Facright", 5, e + s}, {"Facright", 6, f}, {"Facup", 9, a}, {"Facup", 10, b - d - f}, {"Facup", 6, d + f},
      {"Revup", 9, e},   {"Revup", 5, s},      {"Revup", 6, d + f}, {"Revdown", 9, e},      {"Revdown", 5, s},
      {"Revdown", 6, f}, {"Revleft", 10, d},   {"Revleft", 5, s},  {"Revleft", 6, f},       {"Revright", 10, d},
      {"Revright", 5, e + s}, {"Revright", 6, f}, {"WFdown", 9, e}, {"WFdown", 5, s},       {"WFdown", 6, f},
      {"WFup", 9, e},    {"WFup", 5, s},       {"WFup", 6, f + d - k}, {"WFleft", 10, d - 2 * k}, {"WFleft", 5, s},
      {"WFleft", 6, f + k}, {"WFright", 10, d - 2 * k}, {"WFright", 5, s + e - k}, {"WFright", 6, f + k},
      {"Window", 9, e - 2 * k}, {"Window", 10, d - 2 * k}, {"Window", 5, s + k}, {"Window", 6, f + k}};
  for (const auto& set : quickRoom)
    EXPECT_NEAR(Find(set.name).at(set.attr), set.cm / 100, 1e-9) << set.name << " attribute " << set.attr;

  // The frame form's load and OK with unchanged niche depth g and frame width h.
  const double g = 100 * Find("Revleft").at(9), H = 100 * Find("Revleft").at(10), z0 = 100 * Find("Revleft").at(6);
  const double h = 100 * Find("Window").at(6) - z0;
  const double W = 100 * Find("Window").at(9) + 2 * h;
  const double C = 2 * (100 * Find("Window").at(5) - h) + W;
  EXPECT_NEAR(h, k, 1e-9);
  EXPECT_NEAR(W, e, 1e-9);
  EXPECT_NEAR(C, a, 1e-9) << "window centred on the window wall";
  EXPECT_GE(W - 2 * h, 30);
  EXPECT_GE(H - 2 * h, 30);
  const std::vector<Set> frame = {
      {"Revup", 10, g},    {"Revup", 4, g},    {"Revdown", 10, g},  {"Revdown", 4, g},  {"Revleft", 9, g},
      {"Revright", 9, g},  {"Facup", 4, g},    {"Facdown", 4, g},   {"Facleft", 4, g},  {"Facright", 4, g},
      {"WFdown", 10, h},   {"WFup", 10, h},    {"WFup", 6, z0 + H - h}, {"WFleft", 9, h}, {"WFleft", 10, H - 2 * h},
      {"WFleft", 6, h + z0}, {"WFright", 9, h}, {"WFright", 10, H - 2 * h}, {"WFright", 5, (W + C) / 2 - h},
      {"WFright", 6, h + z0}, {"Window", 9, W - 2 * h}, {"Window", 10, H - 2 * h},
      {"Window", 5, (C - W) / 2 + h}, {"Window", 6, h + z0}};
  for (const auto& set : frame)
    EXPECT_NEAR(Find(set.name).at(set.attr), set.cm / 100, 1e-9) << set.name << " attribute " << set.attr;

  // The device builders' references: the facade plane is the niche depth in
  // front of the outer wall, the lower reveal as wide as the opening.
  EXPECT_NEAR(Find("OWleft").at(4) + Find("Revleft").at(9), g / 100, 1e-9);
  EXPECT_NEAR(Find("Revdown").at(9), e / 100, 1e-9);
  EXPECT_NEAR(Find("Revup").at(10), g / 100, 1e-9);

  // The state file's window-size record: the typed room width the quick-room
  // form shows (start-up writes 250) and the window element's size.
  const auto state = WSState::Read(BaseFolder(), WSState::KindSet{1, 3, 54});
  ASSERT_TRUE(state.found);
  EXPECT_TRUE(state.problems.empty()) << state.describe();
  ASSERT_TRUE(state.windowSize.has_value());
  EXPECT_EQ(state.windowSize->roomWidth, 250.0f);
  EXPECT_NEAR(state.windowSize->roomWidth, a, 1e-9);
  EXPECT_NEAR(Num(state.windowSize->a), Find("Window").at(9), 1e-9);
  EXPECT_NEAR(Num(state.windowSize->b), Find("Window").at(10), 1e-9);
  ASSERT_TRUE(state.ventilatedWindow.has_value());
  EXPECT_NEAR(state.ventilatedWindow->facadeHeight, (d - 2 * h) / 100, 1e-6);

  // The internal-load guide: floor area and room volume.
  EXPECT_NEAR(Find("Floor").at(9) * Find("Floor").at(10) * Find("Ceiling").at(6), a * c * b / 1e6, 1e-9);
}

TEST_F(BaseCase, VolumesAreClosedBoxesTheEnginesAccept) {
  std::vector<TORVE1::VolumePair> pairs;
  ASSERT_TRUE(TORVE1::ReadSurfaceVolumes(pairs, BaseFolder()).ok());
  EXPECT_EQ(TORVE1::ListVolumes(pairs), (std::vector<std::string>{"1", "2"}));

  for (const auto& e : elements_) {
    const int front = static_cast<int>(e.at(TORVE1::SurfaceAttr::FrontVolume));
    const int back = static_cast<int>(e.at(TORVE1::SurfaceAttr::BackVolume));
    // The geometry engine's facing rules: outdoors and ground only in front,
    // both sides outdoors only for a shading screen.
    EXPECT_NE(back, -1) << e.name;
    if (back == 0) {
      EXPECT_EQ(front, 0) << e.name;
      EXPECT_EQ(e.a[TORVE1::SurfaceAttr::MainConstruction], "0") << e.name;
    } else {
      EXPECT_NE(front, back) << e.name;
    }
    EXPECT_EQ(e.a[TORVE1::SurfaceAttr::ShapeIndex], "0") << e.name;
    EXPECT_GT(e.at(TORVE1::SurfaceAttr::DimA), 0) << e.name;
    EXPECT_GT(e.at(TORVE1::SurfaceAttr::DimB), 0) << e.name;
  }

  const double roomVolume = Find("Floor").at(9) * Find("Floor").at(10) * Find("Ceiling").at(6);
  for (const auto& [v, expectedVolume, expectedFaces] :
       std::vector<std::tuple<int, double, std::size_t>>{{1, roomVolume, 14}, {2, 1.0, 6}}) {
    SCOPED_TRACE("volume " + std::to_string(v));
    const auto faces = FacesOf(v);
    EXPECT_EQ(faces.size(), expectedFaces);
    Vec closure;
    double volume = 0;
    for (const auto& face : faces) {
      // Corners counter-clockwise about the face's own normal.
      const Vec n = Cross(face.corners[1] - face.corners[0], face.corners[2] - face.corners[1]);
      EXPECT_GT(Dot(n, face.normal), 0) << face.name;
      closure = closure + face.area * face.normal;
      volume += -face.area * Dot(face.normal, face.corners[0]) / 3;  // normals point into the volume
      // Every face must see another face of its volume, or the view factors fail.
      const bool seesOne = std::any_of(faces.begin(), faces.end(), [&](const Face& other) {
        return other.name != face.name && std::any_of(other.corners.begin(), other.corners.end(), [&](const Vec& p) {
                 return Dot(face.normal, p - face.corners[0]) >= 1e-6;
               });
      });
      EXPECT_TRUE(seesOne) << face.name;
    }
    EXPECT_NEAR(closure.x, 0, 1e-9);
    EXPECT_NEAR(closure.y, 0, 1e-9);
    EXPECT_NEAR(closure.z, 0, 1e-9);
    EXPECT_NEAR(volume, expectedVolume, 1e-9);
  }

  // The hourly results name the room's first ten inner surfaces in this order.
  std::vector<std::string> roomOrder;
  for (const auto& face : FacesOf(1)) roomOrder.push_back(face.name);
  roomOrder.resize(10);
  EXPECT_EQ(roomOrder, (std::vector<std::string>{"Floor", "Ceiling", "LeftW", "RightW", "OWdown", "OWleft", "OWright",
                                                 "OWup", "Window", "Back"}));

  // No exterior element may stand in front of the window plane except the
  // niche's own screens.
  for (const auto& e : elements_) {
    const Face face = FrontFace(e);
    const bool inFront = std::any_of(face.corners.begin(), face.corners.end(), [](const Vec& p) { return p.x > 1e-9; });
    if (inFront) {
      EXPECT_TRUE(e.name.rfind("Rev", 0) == 0 || e.name.rfind("Fac", 0) == 0) << e.name;
    }
  }
}

// ---- the construction libraries -------------------------------------------

struct Libraries {
  TORVE1::WallsTable walls;
  int highest = 0;
  TORVE1::OpaqueTable opaque;
  std::map<int, double> conductivity;
  TORVE1::FileReadResult wallsRead, opaqueRead;

  Libraries() {
    wallsRead = TORVE1::ReadWallsLib(walls, highest, ProjectFolder());
    opaqueRead = TORVE1::ReadOpaqueLib(opaque, ProjectFolder());
    for (int i = 1; i <= TORVE1::OpaqueCount; ++i) conductivity[static_cast<int>(Num(opaque[i][0]))] = Num(opaque[i][2]);
  }
  // The first type whose name contains the text, as the forms find it; 0 when none.
  int typeContaining(const std::string& text) const {
    for (int n = 1; n <= highest; ++n)
      if (walls.names[n].find(text) != std::string::npos) return n;
    return 0;
  }
  // U-value with the two surface resistances 0.17 m2K/W, as the forms show it.
  double uValue(int type) const {
    double r = 0.17;
    for (int k = 1; k <= walls.layerCounts[type]; ++k)
      r += Num(walls.layers[type][k].thickness) / (1000 * conductivity.at(static_cast<int>(Num(walls.layers[type][k].material))));
    return 1 / r;
  }
};

TEST(BaseCaseLibraries, WallTypesServeTheOuterWallAndFrameForms) {
  const Libraries lib;
  ASSERT_TRUE(lib.wallsRead.found);
  EXPECT_TRUE(lib.wallsRead.ok()) << Join(lib.wallsRead.problems);
  ASSERT_TRUE(lib.opaqueRead.found);
  EXPECT_TRUE(lib.opaqueRead.ok()) << Join(lib.opaqueRead.problems);

  for (int n = 1; n <= lib.highest; ++n) {
    SCOPED_TRACE(lib.walls.names[n]);
    ASSERT_FALSE(lib.walls.names[n].empty()) << "type " << n << " missing: the engine input would get a placeholder wall";
    EXPECT_GE(lib.walls.layerCounts[n], 1);
    for (int k = 1; k <= lib.walls.layerCounts[n]; ++k) {
      const auto& layer = lib.walls.layers[n][k];
      EXPECT_TRUE(lib.conductivity.count(static_cast<int>(Num(layer.material)))) << "material " << layer.material;
      // The outer-wall and frame forms write whole millimetres back.
      EXPECT_EQ(layer.thickness, std::to_string(static_cast<int>(Num(layer.thickness))));
      EXPECT_GE(Num(layer.thickness), 1);
    }
  }

  // One type for each of the nine names of the outer-wall form, and the
  // frame construction; each name names one type only.
  for (const std::string group : {"Ytter", "Insida", "Golv"}) {
    for (const std::string weight : {"lett", "mellan", "tung"}) {
      const std::string name = group + " " + weight;
      SCOPED_TRACE(name);
      int matches = 0;
      for (int n = 1; n <= lib.highest; ++n) matches += lib.walls.names[n].find(name) != std::string::npos;
      EXPECT_EQ(matches, 1);
      // The form chooses its option from the words of the type's name.
      const std::string& full = lib.walls.names[lib.typeContaining(name)];
      EXPECT_EQ(full.find("lett") != std::string::npos, weight == "lett");
      EXPECT_EQ(full.find("mellan") != std::string::npos, weight == "mellan");
    }
    // Each outer-wall type has exactly one insulating layer (conductivity at
    // most 0.048 W/mK): the one the form fits to the typed U-value.
    if (group == "Ytter") {
      for (const std::string weight : {"lett", "mellan", "tung"}) {
        const int type = lib.typeContaining(group + " " + weight);
        int insulating = 0;
        for (int k = 1; k <= lib.walls.layerCounts[type]; ++k)
          insulating += lib.conductivity.at(static_cast<int>(Num(lib.walls.layers[type][k].material))) <= 0.048;
        EXPECT_EQ(insulating, 1) << weight;
        EXPECT_GT(lib.uValue(type), 0.1) << weight;
        EXPECT_LE(lib.uValue(type), 0.4) << weight << ": a present-day outer wall";
      }
    }
  }
  const int frame = lib.typeContaining("Karm 0.1");
  ASSERT_GT(frame, 0);
  EXPECT_GT(lib.uValue(frame), 1.0);
  EXPECT_LT(lib.uValue(frame), 2.5) << "a wooden window frame";

  // The base case's elements use types the library has, light, medium and
  // heavy alike in their groups.
  TORVE1::ElementTable table;
  int count = 0;
  ASSERT_TRUE(TORVE1::ReadSurfaceInp(table, count, BaseFolder()).ok());
  for (int i = 1; i <= count; ++i) {
    const std::string& type = table.attributes[i][TORVE1::SurfaceAttr::MainConstruction];
    if (type.empty() || type == "0") continue;
    const int n = static_cast<int>(Num(type));
    ASSERT_TRUE(n >= 1 && n <= lib.highest && !lib.walls.names[n].empty()) << table.names[i];
    const std::string& name = lib.walls.names[n];
    const std::string& el = table.names[i];
    if (el.rfind("OW", 0) == 0) {
      EXPECT_EQ(name.rfind("Ytter", 0), 0u) << el;
    }
    if (el == "LeftW" || el == "RightW" || el == "Back") {
      EXPECT_EQ(name.rfind("Insida", 0), 0u) << el;
    }
    if (el == "Floor" || el == "Ceiling") {
      EXPECT_EQ(name.rfind("Golv", 0), 0u) << el;
    }
    if (el.rfind("WF", 0) == 0) {
      EXPECT_EQ(n, frame) << el;
    }
  }

  // Start-up restores the project's wall library from the base case's copy.
  EXPECT_EQ(platform::readFile(Found(ProjectFolder() / "Walls.Lib")),
            platform::readFile(Found(BaseFolder() / "BaseWalls.Lib")));
}

TEST(BaseCaseLibraries, MaterialsAndCurtainsHavePhysicalValues) {
  TORVE1::OpaqueTable opaque;
  ASSERT_TRUE(TORVE1::ReadOpaqueLib(opaque, ProjectFolder()).ok());
  ASSERT_EQ(TORVE1::OpaqueCount, 47) << "materials 1 to 47 are the template's";
  for (int i = 1; i <= TORVE1::OpaqueCount; ++i) {
    SCOPED_TRACE(opaque[i][1]);
    EXPECT_EQ(opaque[i][0], std::to_string(i));
    EXPECT_FALSE(opaque[i][1].empty());
    EXPECT_GT(Num(opaque[i][2]), 0.01);    // W/mK
    EXPECT_LT(Num(opaque[i][2]), 500.0);
    EXPECT_GE(Num(opaque[i][3]), 0.05);    // Wh/kgK: a value in J/kgK or kJ/kgK would fall outside
    EXPECT_LE(Num(opaque[i][3]), 1.2);
    EXPECT_GT(Num(opaque[i][4]), 1.0);     // kg/m3
    EXPECT_LT(Num(opaque[i][4]), 12000.0);
  }
  // The engine input writer defines material 6 with these values for a
  // missing wall type; the library must say the same.
  EXPECT_EQ(opaque[6][1], "Mineral wool");
  EXPECT_EQ((std::array<std::string, 3>{opaque[6][2], opaque[6][3], opaque[6][4]}),
            (std::array<std::string, 3>{"0.04", "0.24", "50"}));
  EXPECT_NE(opaque[7][1].find("Air"), std::string::npos) << "the wall engine treats material 7 as an air space";

  TORVE1::MoveInsTable curtains;
  const auto read = TORVE1::ReadMoveInsLib(curtains, ProjectFolder());
  ASSERT_TRUE(read.found);
  EXPECT_TRUE(read.ok()) << Join(read.problems);
  ASSERT_GE(TORVE1::MoveInsCount, 1);
  for (int i = 1; i <= TORVE1::MoveInsCount; ++i) {
    const double t = Num(curtains[i][0]), a = Num(curtains[i][1]), r = Num(curtains[i][2]);
    EXPECT_GE(t, 0);
    EXPECT_GE(a, 0);
    EXPECT_LE(t + a, 100) << "curtain " << i;
    EXPECT_GT(r, 0) << "curtain " << i;
    for (const auto& text : curtains[i]) EXPECT_LE(text.size(), 4u) << "the curtain dialog's boxes hold 4 characters";
  }
}

// ---- the other case files -------------------------------------------------

TEST(BaseCaseFiles, CaseInputFilesReadAsTheFormsWriteThem) {
  const fs::path base = BaseFolder();

  TORVE1::SiteLines site;
  auto r = TORVE1::ReadSiteInp(site, base);
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(r.ok()) << Join(r.problems);
  EXPECT_TRUE(std::abs(Num(site[1])) <= 90 && std::abs(Num(site[2])) <= 180 && std::abs(Num(site[3])) <= 180);
  // Start-up puts the system folder for YYY and a climate file for ZZZ.
  EXPECT_EQ(site[5], "YYY/Climate/ZZZ");
  const auto date = [&](int first) { return (Num(site[first]) * 100 + Num(site[first + 1])) * 100 + Num(site[first + 2]); };
  EXPECT_GE(Num(site[6]), 1901);
  EXPECT_LE(Num(site[9]), 2099);
  EXPECT_LE(date(6), date(9));
  EXPECT_EQ(site[12], "0") << "solar radiation on";
  EXPECT_EQ(site[13], "0") << "outdoor temperature from the climate file";

  TORVE1::GenParsLines gen;
  r = TORVE1::ReadGenParsInp(gen, base);
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(r.ok()) << Join(r.problems);
  EXPECT_EQ(gen[1], "Y");
  EXPECT_TRUE(Num(gen[2]) >= 0 && Num(gen[2]) <= 100);
  for (int line : {3, 4}) EXPECT_TRUE(Num(gen[line]) >= 0.01 && Num(gen[line]) <= 999) << line;
  EXPECT_EQ(gen[5], "-1");
  EXPECT_EQ(gen[7], "Y") << "interior film coefficients calculated";
  EXPECT_TRUE(Num(gen[6]) >= 1 && Num(gen[6]) <= 99);

  // The detailed calculation writes its flows into the first three rows,
  // which must be the pairs 1-2, 0-1 and 0-2.
  std::vector<TORVE1::VolumePair> pairs;
  ASSERT_TRUE(TORVE1::ReadSurfaceVolumes(pairs, base).ok());
  const auto pairList = TORVE1::BuildVolumePairs(TORVE1::ListVolumes(pairs), true);
  std::vector<TORVE1::ForceVenRow> flows;
  r = TORVE1::ReadForceVenInp(flows, pairList, base);
  EXPECT_TRUE(r.found && r.ok()) << Join(r.problems);
  ASSERT_EQ(flows.size(), 3u);
  EXPECT_EQ(flows[0].from + ">" + flows[0].to, "1>2");
  EXPECT_EQ(flows[1].from + ">" + flows[1].to, "0>1");
  EXPECT_EQ(flows[2].from + ">" + flows[2].to, "0>2");
  std::map<std::string, double> net;
  for (const auto& row : flows) {
    net[row.from] -= Num(row.flow);
    net[row.to] += Num(row.flow);
  }
  EXPECT_EQ(net["1"], 0);
  EXPECT_EQ(net["2"], 0);

  std::vector<TORVE1::FluidRow> fluids;
  r = TORVE1::ReadFluidsInp(fluids, 2, base);
  EXPECT_TRUE(r.found && r.ok()) << Join(r.problems);
  ASSERT_EQ(fluids.size(), 2u);
  EXPECT_EQ(fluids[0].fluid, "1");
  EXPECT_EQ(fluids[1].fluid, "1");

  TORVE1::OutputHeader header;
  TORVE1::OutputTicks ticks{};
  r = TORVE1::ReadOutputInp(header, ticks, base);
  EXPECT_TRUE(r.found && r.ok()) << Join(r.problems);
  // Hourly results with the surface temperatures, which the results readers
  // of both calculations need.
  EXPECT_EQ(header[1], "2");
  EXPECT_EQ(header[2], "-1");
  EXPECT_EQ(header[3], "-1");
  EXPECT_EQ(ticks[1][TORVE1::TickComfort], "-1");
  EXPECT_EQ(ticks[2][TORVE1::TickComfort], "0");
  for (int t : {TORVE1::TickTemperature, TORVE1::TickHeating, TORVE1::TickCooling}) EXPECT_EQ(ticks[2][t], "-1");

  TORVE1::CurtainSchedule months;
  r = TORVE1::ReadMischedInp(months, base);
  EXPECT_TRUE(r.found && r.ok()) << Join(r.problems);

  // Every engine runs for the working case after a calculation copies this in.
  EXPECT_EQ(platform::readFile(Found(base / "THERMAL.INP")), std::optional<std::string>("XXXXXX\r\n"));

  // The window line names window type 1 with its pane count.
  const auto state = WSState::Read(base, WSState::KindSet{1});
  EXPECT_TRUE(state.hasWindowLine);
  EXPECT_EQ(state.windowType, 1);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(state.device(p).productId, 0) << "no device in the base case";
  const auto windows = TORVE2::ReadWindowTypes(ProjectFolder());
  if (!windows.found) GTEST_SKIP() << "no Wndtp.LIB in the project yet";
  EXPECT_FALSE(TORVE2::WindowTypeTable.at(1, 1).empty());
  EXPECT_EQ(std::to_string(state.paneCount), TORVE2::WindowTypeTable.at(1, 2));
}

// The HVAC calendar read as the engine-input writer reads it.
struct Calendar {
  struct Interval {
    std::vector<std::string> fields;  // 8
  };
  struct Period {
    std::string start, end;
    std::vector<Interval> intervals;
  };
  struct Volume {
    int type = 0;
    std::vector<Period> periods;
  };
  std::vector<std::string> lines;
  int schedules = 0, active = 0, volumes = 0;
  std::array<std::string, 4> names;
  std::array<std::array<Volume, 8>, 4> blocks;
  std::string problem;

  explicit Calendar(const fs::path& file) {
    const auto bytes = platform::readFile(file);
    if (!bytes) {
      problem = "missing";
      return;
    }
    lines = platform::splitLines(*bytes);
    std::size_t at = 0;
    const auto next = [&]() -> std::string {
      if (at >= lines.size()) throw std::runtime_error("ends early");
      return TORVE1::Trim(lines[at++]);
    };
    try {
      next();
      next();
      const std::string third = next();
      const auto head = TORVE1::SplitFields(third, '\t');
      schedules = static_cast<int>(Num(TORVE1::FieldAt(head, 0)));
      active = static_cast<int>(Num(TORVE1::FieldAt(head, 1)));
      volumes = static_cast<int>(Num(TORVE1::FieldAt(head, 2)));
      for (auto c = 0; c < 4; ++c) {
        names[c] = next();
        for (auto& v : blocks[c]) {
          v.type = static_cast<int>(Num(TORVE1::LeftOf(next(), "\t")));
          const int m = static_cast<int>(Num(next()));
          for (int p = 0; p < m; ++p) {
            Period period;
            const std::string dates = next();
            period.start = TORVE1::Trim(TORVE1::LeftOf(dates, "\t"));
            period.end = TORVE1::Trim(TORVE1::RightOf(dates, "\t"));
            const int k = static_cast<int>(Num(next()));
            for (int q = 0; q < k; ++q) {
              Interval interval;
              const auto fields = TORVE1::SplitFields(next(), '\t');
              if (fields.size() != 8) throw std::runtime_error("an interval line without its eight fields");
              interval.fields = fields;
              period.intervals.push_back(interval);
            }
            v.periods.push_back(period);
          }
        }
      }
      if (at != lines.size()) problem = "lines after the fourth schedule";
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
};

TEST(BaseCaseFiles, HvacCalendarHasTheLayoutTheCalculationsRewrite) {
  const auto file = Found(BaseFolder() / "HVAC_Cal.Inp");
  const Calendar cal(file);
  ASSERT_TRUE(cal.problem.empty()) << cal.problem;
  EXPECT_EQ(cal.schedules, 2);
  EXPECT_EQ(cal.active, 1);
  EXPECT_EQ(cal.volumes, 2);

  // Schedule 1, the g-value calculation's: both volumes held at one
  // temperature every hour of every day, with unlimited power.
  for (int v = 0; v < 2; ++v) {
    SCOPED_TRACE("volume " + std::to_string(v + 1));
    const auto& vol = cal.blocks[0][v];
    EXPECT_EQ(vol.type, 1);
    ASSERT_EQ(vol.periods.size(), 1u);
    EXPECT_EQ(vol.periods[0].start + "-" + vol.periods[0].end, "1/1-31/12");
    std::array<int, 25> covered{};
    for (const auto& iv : vol.periods[0].intervals) {
      for (int h = static_cast<int>(Num(iv.fields[0])); h <= static_cast<int>(Num(iv.fields[1])); ++h) ++covered[h];
      EXPECT_EQ(iv.fields[3], "") << "unlimited heating";
      EXPECT_EQ(iv.fields[5], "") << "unlimited cooling";
      EXPECT_FALSE(iv.fields[4].empty());
      EXPECT_EQ(iv.fields[4], iv.fields[6]) << "heating and cooling set point equal";
    }
    for (int h = 1; h <= 24; ++h) EXPECT_EQ(covered[h], 1) << "hour " << h;
  }
  EXPECT_EQ(cal.names[0].find("Variabel"), std::string::npos);

  // Schedule 2, counted from the first line after line 3 that holds
  // "Variabel": its name, then per volume a head line, "2", the weekend date
  // line, its count 1 and one line, the weekday date line, its count 3 and
  // three lines, and at least one more line after volume 2.
  std::size_t v = 0;
  for (std::size_t i = 3; i < cal.lines.size(); ++i)
    if (cal.lines[i].find("Variabel") != std::string::npos) {
      v = i;
      break;
    }
  ASSERT_GT(v, 0u);
  EXPECT_EQ(TORVE1::Trim(cal.lines[v]), cal.names[1]);
  ASSERT_GT(cal.lines.size(), v + 21);
  for (std::size_t vol : {v, v + 10}) {
    EXPECT_EQ(cal.lines[vol + 2], "2");
    EXPECT_EQ(Num(cal.lines[vol + 4]), 1);
    EXPECT_EQ(Num(cal.lines[vol + 7]), 3);
    EXPECT_EQ(cal.lines[vol + 8].substr(0, 5), "01\t08");
    EXPECT_EQ(cal.lines[vol + 9].substr(0, 5), "09\t17");
    EXPECT_EQ(cal.lines[vol + 10].substr(0, 5), "18\t24");
  }
  for (int vol = 0; vol < 2; ++vol) EXPECT_EQ(cal.blocks[1][vol].type, 0) << "weekend and weekday";
}

TEST(BaseCaseFiles, ListsNameTheProjectAndTheBaseCase) {
  const std::string savedLocal = TORVE1::LocalPath;
  TORVE1::LocalPath = kLocal.string();
  const auto projects = TORVE1::ReadProjectsLib();
  TORVE1::LocalPath = savedLocal;
  ASSERT_TRUE(projects.present);
  EXPECT_TRUE(projects.problems.empty()) << Join(projects.problems);
  ASSERT_FALSE(projects.entries.empty());
  // Start-up opens the first project whose entry contains "shade".
  EXPECT_EQ(projects.entries[0].name, "shade");
  EXPECT_EQ(projects.entries[0].folder, "shade");

  const auto cases = TORVE1::ReadCasesLib(ProjectFolder().string());
  ASSERT_TRUE(cases.present);
  EXPECT_TRUE(cases.problems.empty()) << Join(cases.problems);
  ASSERT_FALSE(cases.entries.empty());
  EXPECT_EQ(cases.entries[0].name, "base1");
  EXPECT_LE(cases.entries[0].headline.size(), 30u);
  EXPECT_TRUE(fs::is_directory(BaseFolder()));
}

TEST(BaseCaseFiles, FilesAreWindows1252WithCrLf) {
  std::vector<fs::path> files = {kLocal / "PROJECTS.LIB"};
  for (const char* name : {"CASES.LIB", "Walls.Lib", "OPAQUE.LIB", "MOVEINS.LIB"}) files.push_back(ProjectFolder() / name);
  for (const auto& entry : fs::directory_iterator(BaseFolder())) files.push_back(entry.path());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const auto bytes = platform::readFile(Found(file));
    ASSERT_TRUE(bytes.has_value());
    ASSERT_FALSE(bytes->empty());
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes->size(); ++i) {
      const auto ch = static_cast<unsigned char>((*bytes)[i]);
      if (ch == '\n') {
        ASSERT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "bare LF at byte " << i;
      }
      if (ch == '\r') {
        ASSERT_TRUE(i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') << "bare CR at byte " << i;
      }
      // Bytes that Windows-1252 leaves undefined, and the lead bytes of UTF-8
      // sequences that a careless editor would leave.
      ASSERT_TRUE(ch != 0x81 && ch != 0x8D && ch != 0x8F && ch != 0x90 && ch != 0x9D) << "byte " << i;
      ASSERT_FALSE(ch == 0xC3 && i + 1 < bytes->size() && (static_cast<unsigned char>((*bytes)[i + 1]) & 0xC0) == 0x80)
          << "UTF-8 at byte " << i;
    }
  }
}

}  // namespace
