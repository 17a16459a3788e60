#include "shading/devicesurfaces.h"

#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "model/surfaceinput.h"
#include "platform/paths.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace Shade {

using namespace ShadeUnits;

namespace {

// Degrees to radians with the decimal constant every builder has used.
constexpr double kPi = 3.14159265358979;
double radians(double degrees) { return degrees * kPi / 180.0; }

// Whole millimetres (or degrees), halves to the even neighbour: the default
// rounding mode of nearbyint.
double rnd(double value) { return std::nearbyint(value); }

// The reference geometry of the window opening, mm.
struct References {
  double niche = 0;      // Dold: old facade plane at X = niche
  double leftEdge = 0;   // L: facade's left edge to the opening's left edge
  double topEdge = 0;    // T: height of the opening's top edge
  double facade = 0;     // Xf: new facade plane
  double width = 0;      // W: opening width
  double valance = 0;    // V: valance height
};

// One builder's work on the element table: the measures and writes the
// builders share.
class Builder {
 public:
  explicit Builder(DeviceElements& elements) : s_(elements) {}

  bool has(const char* name) const { return s_.ElementContaining(name) != 0; }
  // Attribute of the first element containing the name, times 1000 (mm).
  double mm(const char* name, int attribute) const {
    return mToMm(s_.AttributeValue(s_.ElementContaining(name), attribute));
  }
  double degrees(int element, int attribute) const { return s_.AttributeValue(element, attribute); }
  double mmOf(int element, int attribute) const { return mToMm(s_.AttributeValue(element, attribute)); }

  // The elements the awning builders measure against: "OWleft", "Revleft",
  // "Revdown", and "Revup" when the record does not give the old niche.
  bool referencesPresent(const DeviceGeometryRecord& record) const {
    return present({"OWleft", "Revleft", "Revdown"}) && (record.NicheDepth > 0 || has("Revup"));
  }
  bool present(std::initializer_list<const char*> names) const {
    for (const char* name : names)
      if (!has(name)) return false;
    return true;
  }

  // Common step 3: the geometry before the change.
  void oldReferences(const DeviceGeometryRecord& record, References& r) const {
    using namespace TORVE1::SurfaceAttr;
    r.niche = record.NicheDepth > 0 ? record.NicheDepth : mm("Revup", DimB);
    if (record.RoomWidth > 0) {
      r.leftEdge = (record.RoomWidth - record.OpeningWidth) / 2.0;
      r.topEdge = record.SillHeight + record.OpeningHeight;
    } else {
      r.leftEdge = mm("OWleft", DimA);
      r.topEdge = mm("OWleft", DimB) + mm("OWleft", CornerZ);
    }
  }

  // Common step 5: the geometry now, and the valance height (none without
  // a valance element name).
  void newReferences(const char* valance, References& r) const {
    using namespace TORVE1::SurfaceAttr;
    const double wallX = mm("OWleft", CornerX);
    r.leftEdge = mm("OWleft", DimA);
    r.topEdge = mm("OWleft", DimB) + mm("OWleft", CornerZ);
    r.facade = wallX + mm("Revleft", DimA);
    r.valance = valance && has(valance) ? mm(valance, DimB) : 0.0;
    r.width = mm("Revdown", DimA);
  }

  // The offsets of a fabric hung by its slope (the window-awning fabric, the
  // PV plate), against the old references: its length, its distance out
  // from the old facade plane, its overhang, the doubled slope in whole
  // degrees, the rise of the rounded slope and the height of its upper edge
  // above the old top of the opening.
  struct Sloped {
    double length, dX, dY, z2, rise, dZ;
  };
  Sloped slopedOffsets(int element, const References& old) const {
    using namespace TORVE1::SurfaceAttr;
    Sloped o{};
    o.length = rnd(mmOf(element, DimB));
    o.dX = rnd(mmOf(element, CornerX) - old.niche);
    o.dY = rnd(old.leftEdge - mmOf(element, CornerY));
    o.z2 = rnd(2.0 * degrees(element, ZenithAngle));
    o.rise = o.length * std::cos(radians((180.0 - o.z2) / 2.0));  // length x sin(z2 / 2)
    o.dZ = rnd(mmOf(element, CornerZ) - old.topEdge + o.rise);
    return o;
  }
  // Where such a fabric goes now: A, X, Y, Z in metres.
  struct Placed {
    double a, x, y, z;
  };
  static Placed placedAgain(const Sloped& o, const References& now) {
    return {mmToM(2.0 * o.dY) + mmToM(now.width), mmToM(now.facade + o.dX), mmToM(now.leftEdge - o.dY),
            mmToM(now.topEdge - o.rise + o.dZ)};
  }

  // Selects the element (first entry containing the name, or the exact name
  // when `exact`), appending it when the table lacks it.
  bool place(const char* name, bool exact = false) {
    const bool found = exact ? s_.SelectNamed(name) : s_.SelectContaining(name);
    if (found) return true;
    const bool present = exact ? s_.ElementNamed(name) != 0 : has(name);
    return !present && s_.Add(name);
  }

  // Writes A, B, X, Y, Z (metres) and the zenith (degrees), in this order,
  // leaving out B and the zenith when they are not given. Returns the text written for Z;
  // nothing when the element could not be made current (the element form's
  // check refused the one shown before), so no value lands on another element.
  std::optional<std::string> write(const char* name, double a, std::optional<double> b, double x, double y,
                                   double z, std::optional<double> zenith, bool exact = false) {
    using namespace TORVE1::SurfaceAttr;
    if (!place(name, exact)) return std::nullopt;
    store(DimA, a);
    if (b) store(DimB, *b);
    store(CornerX, x);
    store(CornerY, y);
    const std::string zText = store(CornerZ, z);
    if (zenith) store(ZenithAngle, *zenith);
    return zText;
  }
  // Stores a text as it stands (the fixed screen's own zenith).
  void storeText(int attribute, const std::string& text) { s_.SetBox(attribute, text); }

  // The valance rule: below 1 mm it goes, above 1 mm it hangs from the
  // fabric's outer edge, exactly 1 mm it stays as it is.
  void valance(const char* name, double v, double a, double x, double y, double z) {
    if (v < 1.0) {
      if (has(name)) s_.RemoveNamed(name);
    } else if (v > 1.0) {
      write(name, a, mmToM(v), x, y, z, -90.0);
    }
  }

  bool commit() { return s_.Ok(); }

 private:
  std::string store(int attribute, double value) {
    std::string text = FormatDecimal(value, "", ".");
    s_.SetBox(attribute, text);
    return text;
  }

  DeviceElements& s_;
};

// The builders' table: the element form's editor on the current case.
class EditedElements final : public DeviceElements {
 public:
  EditedElements() : e_(SurfaceInput::EditCurrentCase()) {}

  int ElementContaining(const char* name) const override { return e_.ElementContaining(name); }
  int ElementNamed(const char* name) const override { return e_.ElementNamed(name); }
  const std::string& Attribute(int element, int attribute) const override {
    return e_.Attribute(element, attribute);
  }
  double AttributeValue(int element, int attribute) const override { return e_.AttributeValue(element, attribute); }
  bool SelectContaining(const char* name) override { return e_.SelectContaining(name); }
  bool SelectNamed(const char* name) override { return e_.SelectNamed(name); }
  bool Add(const char* name) override { return e_.Add(name); }
  bool RemoveNamed(const char* name) override { return e_.RemoveNamed(name); }
  void SetBox(int attribute, const std::string& text) override { e_.SetBox(attribute, text); }
  bool Ok() override { return e_.Ok(); }

 private:
  SurfaceInput::Editor e_;
};

bool windowAwning(DeviceElements& elements, const DeviceGeometryRecord& record);
bool armAwning(DeviceElements& elements, const DeviceGeometryRecord& record);
bool italianAwning(DeviceElements& elements, const DeviceGeometryRecord& record);
bool facadeBlind(DeviceElements& elements, const DeviceGeometryRecord& record);
bool fixedScreen(DeviceElements& elements, const DeviceGeometryRecord& record);
bool exteriorScreen(DeviceElements& elements, const DeviceGeometryRecord& record);
bool pvAwning(DeviceElements& elements, const DeviceGeometryRecord& record);

void buildAlone(bool (*build)(DeviceElements&, const DeviceGeometryRecord&), const DeviceGeometryRecord& record) {
  EditedElements elements;
  build(elements, record);
}

}  // namespace

const std::array<DeviceBuilder, 7> kDeviceBuilders = {{{windowAwning, "XAwnup"},
                                                       {armAwning, "XAAwnup"},
                                                       {italianAwning, "XIAwnupV"},
                                                       {facadeBlind, "XFacve"},
                                                       {fixedScreen, "XFixve"},
                                                       {exteriorScreen, "XScree"},
                                                       {pvAwning, "XPVup"}}};

void BuildShadingSurfaces(const DeviceGeometryRecord& record) {
  // Such a round that asked nothing, wrote the table and left the case's
  // files as they were is what every later such round does while the files
  // stay the same (each starts from them): those rounds are left out.
  // The elements present, as the last quiet round's table had them.
  std::optional<std::vector<bool>> quiet;
  const std::filesystem::path caseFolder = platform::resolve(TORVE1::CasePath).value_or(TORVE1::CasePath);
  // A table whose OK did not write goes on to the next builder with what
  // was typed into it.
  std::unique_ptr<EditedElements> handedOn;
  for (const DeviceBuilder& step : kDeviceBuilders) {
    const std::size_t k = static_cast<std::size_t>(&step - kDeviceBuilders.data());
    if (quiet && !(*quiet)[k]) continue;
    const auto files = platform::folderStamps(caseFolder);
    const std::uint64_t asked = Dialogs::AskedCount();
    std::unique_ptr<EditedElements> elements =
        handedOn ? std::move(handedOn) : std::make_unique<EditedElements>();
    std::vector<bool> present;
    for (const DeviceBuilder& other : kDeviceBuilders)
      present.push_back(elements->ElementContaining(other.element) != 0);
    const bool written = step.build(*elements, record);
    if (!written) handedOn = std::move(elements);
    const bool unchanged = !present[k] && written && Dialogs::AskedCount() == asked && !files.empty() &&
                           platform::folderStamps(caseFolder) == files;
    if (unchanged)
      quiet = std::move(present);
    else
      quiet.reset();
  }
}

std::unique_ptr<DeviceElements> EditCurrentCaseElements() { return std::make_unique<EditedElements>(); }

void BuildWindowAwningSurfaces(const DeviceGeometryRecord& record) { buildAlone(windowAwning, record); }
void BuildArmAwningSurfaces(const DeviceGeometryRecord& record) { buildAlone(armAwning, record); }
void BuildItalianAwningSurfaces(const DeviceGeometryRecord& record) { buildAlone(italianAwning, record); }
void BuildFacadeBlindSurfaces(const DeviceGeometryRecord& record) { buildAlone(facadeBlind, record); }
void BuildFixedScreenSurfaces(const DeviceGeometryRecord& record) { buildAlone(fixedScreen, record); }
void BuildScreenSurfaces(const DeviceGeometryRecord& record) { buildAlone(exteriorScreen, record); }
void BuildPvAwningSurfaces(const DeviceGeometryRecord& record) { buildAlone(pvAwning, record); }

namespace {

bool windowAwning(DeviceElements& elements, const DeviceGeometryRecord& record) {
  Builder b(elements);
  const int fabric = elements.ElementContaining("XAwnup");
  if (fabric != 0 && b.referencesPresent(record)) {
    References old;
    b.oldReferences(record, old);
    const Builder::Sloped o = b.slopedOffsets(fabric, old);
    References now;
    b.newReferences("XAwndown", now);
    const Builder::Placed p = Builder::placedAgain(o, now);
    if (b.write("XAwnup", p.a, mmToM(o.length), p.x, p.y, p.z, o.z2 / 2.0))
      b.valance("XAwndown", now.valance, p.a, p.x, p.y, p.z);
  }
  return b.commit();
}

bool armAwning(DeviceElements& elements, const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b(elements);
  const int fabric = elements.ElementContaining("XAAwnup");
  if (fabric != 0 && b.referencesPresent(record)) {
    References old;
    b.oldReferences(record, old);
    const double dX = rnd(b.mmOf(fabric, CornerX) - old.niche);  // horizontal projection
    const double dY = rnd(old.leftEdge - b.mmOf(fabric, CornerY));
    const double zs = rnd(b.degrees(fabric, ZenithAngle)) + 90.0;
    const double g = radians(180.0 - zs);
    const double length = dX / std::sin(g);
    const double rise = std::cos(g) * length;
    const double dZ = rnd(b.mmOf(fabric, CornerZ) - old.topEdge + rise);

    References now;
    b.newReferences("XAAwndown", now);
    const Builder::Placed p = Builder::placedAgain({length, dX, dY, 0.0, rise, dZ}, now);
    if (b.write("XAAwnup", p.a, mmToM(length), p.x, p.y, p.z, zs - 90.0))
      b.valance("XAAwndown", now.valance, p.a, p.x, p.y, p.z);
  }
  return b.commit();
}

bool italianAwning(DeviceElements& elements, const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b(elements);
  const int vertical = elements.ElementContaining("XIAwnupV");
  // The projecting part by its whole name: "XIAwnup" is also contained in
  // "XIAwnupV", which may stand first in the list.
  const int fabric = elements.ElementNamed("XIAwnup");
  if (vertical != 0 && fabric != 0 && b.referencesPresent(record)) {
    const double verticalHeight = b.mmOf(vertical, DimB);
    References old;
    b.oldReferences(record, old);
    const double dX = rnd(b.mmOf(fabric, CornerX) - old.niche);
    const double dY = rnd(old.leftEdge - b.mmOf(fabric, CornerY));
    const double zs = rnd(b.degrees(fabric, ZenithAngle)) + 90.0;
    const double g = radians(180.0 - zs);
    const double length = dX / std::sin(g);
    const double rise = std::cos(g) * length;
    const double dZ = rnd(b.mmOf(fabric, CornerZ) - old.topEdge + rise + verticalHeight);

    References now;
    b.newReferences("XIAwndown", now);
    const double a = mmToM(2.0 * dY) + mmToM(now.width);
    const double x = mmToM(now.facade + dX);
    const double y = mmToM(now.leftEdge - dY);
    const double z = mmToM(now.topEdge - rise + dZ - verticalHeight);
    const std::optional<std::string> zText = b.write("XIAwnup", a, mmToM(length), x, y, z, zs - 90.0, true);
    if (zText) {
      const double zWritten = mToMm(ParseDecimal(*zText));
      b.valance("XIAwndown", now.valance, a, x, y, z);
      b.write("XIAwnupV", a, mmToM(verticalHeight), mmToM(now.facade), y, mmToM(rise + zWritten), 90.0,
              true);
    }
  }
  return b.commit();
}

bool facadeBlind(DeviceElements& elements, const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b(elements);
  const int blind = elements.ElementContaining("XFacve");
  if (blind != 0 && b.present({"OWleft", "Revleft", "Revdown", "Window"})) {
    References old;
    b.oldReferences(record, old);
    const double dY = rnd(old.leftEdge - b.mmOf(blind, CornerY));
    // Height of the upper edge above the old top of the opening, not rounded.
    const double dZ = b.mmOf(blind, DimB) + b.mmOf(blind, CornerZ) - old.topEdge;

    References now;
    b.newReferences(nullptr, now);
    const double glazingBottom = b.mm("Window", CornerZ);
    b.write("XFacve", mmToM(2.0 * dY) + mmToM(now.width), mmToM(dZ + now.topEdge - glazingBottom),
            mmToM(now.facade), mmToM(now.leftEdge - dY), mmToM(glazingBottom), 90.0);
  }
  return b.commit();
}

bool fixedScreen(DeviceElements& elements, const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b(elements);
  const int screen = elements.ElementContaining("XFixve");
  if (screen != 0 && b.referencesPresent(record)) {
    References old;
    b.oldReferences(record, old);
    const double dY = rnd(old.leftEdge - b.mmOf(screen, CornerY));
    // The corner's height above the old top of the opening and its distance
    // out from the old facade plane, not rounded.
    const double dZ = b.mmOf(screen, CornerZ) - old.topEdge;
    const double dX = b.mmOf(screen, CornerX) - old.niche;
    const std::string zenith = elements.Attribute(screen, ZenithAngle);

    References now;
    b.newReferences(nullptr, now);
    // Dimension B and the slope are the fixed-screen form's; the zenith is
    // stored again as it stands.
    if (b.write("XFixve", mmToM(2.0 * dY) + mmToM(now.width), std::nullopt, mmToM(dX + now.facade),
                mmToM(now.leftEdge - dY), mmToM(dZ + now.topEdge), std::nullopt)) {
      b.storeText(ZenithAngle, zenith);
    }
  }
  return b.commit();
}

bool exteriorScreen(DeviceElements& elements, const DeviceGeometryRecord&) {
  using namespace TORVE1::SurfaceAttr;
  Builder b(elements);
  if (b.has("XScree") && b.present({"Revdown", "Revleft"})) {
    // Laid over the opening: the lower reveal's corner and width, the left
    // reveal's height, whatever the screen had before.
    b.write("XScree", mmToM(b.mm("Revdown", DimA)), mmToM(b.mm("Revleft", DimB)), mmToM(b.mm("Revdown", CornerX)),
            mmToM(b.mm("Revdown", CornerY)), mmToM(b.mm("Revdown", CornerZ)), 90.0);
  }
  return b.commit();
}

bool pvAwning(DeviceElements& elements, const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b(elements);
  const int plate = elements.ElementContaining("XPVup");
  if (plate != 0 && b.referencesPresent(record)) {
    References old;
    b.oldReferences(record, old);
    // The plate is re-placed as the window-awning fabric is.
    const Builder::Sloped o = b.slopedOffsets(plate, old);
    References now;
    b.newReferences("XPVdown", now);
    const double panel = now.valance;
    const double revealX = b.mm("Revdown", CornerX);
    const double revealY = b.mm("Revdown", CornerY);
    const double panelTop = b.mm("Revdown", CornerZ) - panel;
    const Builder::Placed p = Builder::placedAgain(o, now);
    if (b.write("XPVup", p.a, mmToM(o.length), p.x, p.y, p.z, o.z2 / 2.0)) {
      // The extra panel hangs from the lower reveal, as wide as the plate;
      // exactly 1 mm is neither removed nor moved.
      if (panel < 1.0) {
        if (b.has("XPVdown")) elements.RemoveNamed("XPVdown");
      } else if (panel > 1.0) {
        b.write("XPVdown", p.a, mmToM(panel), mmToM(revealX), mmToM(revealY - o.dY), mmToM(panelTop), 90.0);
      }
    }
  }
  return b.commit();
}

}  // namespace

}  // namespace Shade
