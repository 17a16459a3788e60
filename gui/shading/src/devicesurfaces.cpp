#include "shading/devicesurfaces.h"

#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "model/surface.h"
#include "run/calcsupport.h"

#include <QLineEdit>

#include <cmath>

namespace Shade {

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

// One builder's access to the element table through the hidden element form.
class Builder {
 public:
  Builder() : s_(Surface::Load()) {}

  bool has(const char* name) const { return s_.ElementContaining(name) != 0; }
  // Attribute of the first element containing the name, times 1000 (mm).
  double mm(const char* name, int attribute) const {
    return 1000.0 * s_.AttributeValue(s_.ElementContaining(name), attribute);
  }
  double degrees(int element, int attribute) const { return s_.AttributeValue(element, attribute); }
  double mmOf(int element, int attribute) const { return 1000.0 * s_.AttributeValue(element, attribute); }

  // The elements every builder measures against.
  bool referencesPresent(const DeviceGeometryRecord& record) const {
    if (!has("OWleft") || !has("Revleft") || !has("Revdown")) return false;
    return record.NicheDepth > 0 || has("Revup");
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

  // Common step 5: the geometry now, and the valance height.
  void newReferences(const char* valance, References& r) const {
    using namespace TORVE1::SurfaceAttr;
    const double wallX = mm("OWleft", CornerX);
    r.leftEdge = mm("OWleft", DimA);
    r.topEdge = mm("OWleft", DimB) + mm("OWleft", CornerZ);
    r.facade = wallX + mm("Revleft", DimA);
    r.valance = has(valance) ? mm(valance, DimB) : 0.0;
    r.width = mm("Revdown", DimA);
  }

  // Selects the element (first entry containing the name, or the exact name
  // when `exact`), appending it when the table lacks it.
  bool place(const char* name, bool exact = false) {
    const bool found = exact ? s_.SelectElement(QString::fromLatin1(name)) : SelectElementContaining(s_, name);
    if (found) return true;
    const bool present = exact ? s_.FindElement(QString::fromLatin1(name)) >= 0 : has(name);
    return !present && s_.AddShade(QString::fromLatin1(name));
  }

  // Writes A, B, X, Y, Z (metres) and the zenith (degrees), in this order.
  // Returns the text written for Z.
  QString write(const char* name, double a, double b, double x, double y, double z, double zenith,
                bool exact = false) {
    using namespace TORVE1::SurfaceAttr;
    if (!place(name, exact)) return {};
    store(s_.A, DimA, a);
    store(s_.B, DimB, b);
    store(s_.X, CornerX, x);
    store(s_.Y, CornerY, y);
    store(s_.Z, CornerZ, z);
    const QString zText = s_.Z->text();
    store(s_.Zenith, ZenithAngle, zenith);
    return zText;
  }

  // The valance rule: below 1 mm it goes, above 1 mm it hangs from the
  // fabric's outer edge, exactly 1 mm it stays as it is.
  void valance(const char* name, double v, double a, double x, double y, double z) {
    if (v < 1.0) {
      if (has(name)) s_.RemoveShade(QString::fromLatin1(name));
    } else if (v > 1.0) {
      write(name, a, v / 1000.0, x, y, z, -90.0);
    }
  }

  void commit() { s_.Command1_Click(); }

  Surface& surface() { return s_; }

 private:
  void store(QLineEdit* box, int attribute, double value) {
    box->setText(QString::fromStdString(FormatDecimal(value, "", ".")));
    s_.DoSurfaceInput(box, attribute);
  }

  Surface& s_;
};

}  // namespace

void BuildShadingSurfaces(const DeviceGeometryRecord& record) {
  BuildWindowAwningSurfaces(record);
  BuildArmAwningSurfaces(record);
  BuildItalianAwningSurfaces(record);
}

void BuildWindowAwningSurfaces(const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b;
  const int fabric = b.surface().ElementContaining("XAwnup");
  if (fabric != 0 && b.referencesPresent(record)) {
    References old;
    b.oldReferences(record, old);
    const double length = rnd(b.mmOf(fabric, DimB));
    const double dX = rnd(b.mmOf(fabric, CornerX) - old.niche);
    const double dY = rnd(old.leftEdge - b.mmOf(fabric, CornerY));
    const double z2 = rnd(2.0 * b.degrees(fabric, ZenithAngle));  // slope in half degrees
    const double rise = length * std::cos(radians((180.0 - z2) / 2.0));
    const double dZ = rnd(b.mmOf(fabric, CornerZ) - old.topEdge + rise);

    References now;
    b.newReferences("XAwndown", now);
    const double a = 2.0 * dY / 1000.0 + now.width / 1000.0;
    const double x = (now.facade + dX) / 1000.0;
    const double y = (now.leftEdge - dY) / 1000.0;
    const double z = (now.topEdge - rise + dZ) / 1000.0;
    b.write("XAwnup", a, length / 1000.0, x, y, z, z2 / 2.0);
    b.valance("XAwndown", now.valance, a, x, y, z);
  }
  b.commit();
}

void BuildArmAwningSurfaces(const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b;
  const int fabric = b.surface().ElementContaining("XAAwnup");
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
    const double a = 2.0 * dY / 1000.0 + now.width / 1000.0;
    const double x = (now.facade + dX) / 1000.0;
    const double y = (now.leftEdge - dY) / 1000.0;
    const double z = (now.topEdge - rise + dZ) / 1000.0;
    b.write("XAAwnup", a, length / 1000.0, x, y, z, zs - 90.0);
    b.valance("XAAwndown", now.valance, a, x, y, z);
  }
  b.commit();
}

void BuildItalianAwningSurfaces(const DeviceGeometryRecord& record) {
  using namespace TORVE1::SurfaceAttr;
  Builder b;
  Surface& s = b.surface();
  const int vertical = s.ElementContaining("XIAwnupV");
  // The projecting part by its whole name: "XIAwnup" is also contained in
  // "XIAwnupV", which may stand first in the list.
  const int row = s.FindElement(QStringLiteral("XIAwnup"));
  if (vertical != 0 && row >= 0 && b.referencesPresent(record)) {
    const int fabric = row + 1;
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
    const double a = 2.0 * dY / 1000.0 + now.width / 1000.0;
    const double x = (now.facade + dX) / 1000.0;
    const double y = (now.leftEdge - dY) / 1000.0;
    const double z = (now.topEdge - rise + dZ - verticalHeight) / 1000.0;
    const QString zText = b.write("XIAwnup", a, length / 1000.0, x, y, z, zs - 90.0, true);
    const double zWritten = 1000.0 * ParseDecimal(zText.toStdString());
    b.valance("XIAwndown", now.valance, a, x, y, z);
    b.write("XIAwnupV", a, verticalHeight / 1000.0, now.facade / 1000.0, y, (rise + zWritten) / 1000.0, 90.0,
            true);
  }
  b.commit();
}

}  // namespace Shade
