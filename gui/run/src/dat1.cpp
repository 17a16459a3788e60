/*
 * Builds DAT1.DAT, the geometry and construction input, from the case tables in one forward pass:
 * headline, counts, a fluid per volume, a connection per pair of volumes, then the elements. Lines
 * grow field by field in an InputFileWriter and stay open until endLine, so a helper can continue
 * a line its caller began. Unusable input is noted on the writer as a problem or warning while the
 * pass goes on, and commit at the end gives the result.
 */
#include "run/dat1.h"

#include "inputwriter.h"

#include "foundation/helpers.h"
#include "foundation/units.h"
#include "platform/vbnum.h"

#include <cmath>

namespace EngineInput {

namespace fs = std::filesystem;
using detail::InputFileWriter;
using ShadeUnits::percentToFractionByHundredth;
namespace A = TORVE1::SurfaceAttr;

namespace {

// Used for a device id below 1, an id found in no library, and a product kind outside 1 to 6.
constexpr const char* kNoProductPart = "  19  90";

// A text on which the parse throws counts as 0, so callers need no error path of their own.
double value(std::string_view text) {
  try {
    return vb::Val(TORVE1::TrimView(text));
  } catch (const std::exception&) {
    return 0;
  }
}

// A cell holding "0" counts as given; writeGroups relies on this to tell a screen from a part
// without a wall type.
bool given(const std::string& text) { return !TORVE1::TrimView(text).empty(); }

// Five F5.2 fields of a construction group on the line being built.
void groupFields(InputFileWriter& w, const std::array<double, 5>& fields, const std::string& what) {
  for (double f : fields) w.field(f, 2, 5, what);
}

// Attribute indices of one part of an element, so that writeGroups can serve both the main part
// and the hole.
struct GroupAttrs {
  int wall, absFront, absBack, emmFront, emmBack, window, curtain;
};

constexpr GroupAttrs kMain{A::MainConstruction, A::MainAbsFront, A::MainAbsBack, A::MainEmmFront,
                           A::MainEmmBack,      A::MainWindowType, A::MainCurtainType};
constexpr GroupAttrs kHole{A::HoleConstruction, A::HoleAbsFront, A::HoleAbsBack, A::HoleEmmFront,
                           A::HoleEmmBack,      A::HoleWindowType, A::HoleCurtainType};

// The construction groups of the main part or the hole of one element. The
// first group continues the line being built (line B of the main part).
void writeGroups(InputFileWriter& w, const TORVE1::ElementAttributes& a, const GroupAttrs& g,
                 const std::string& what, bool deviceReference, int exteriorId) {
  if (given(a[g.wall])) {
    const std::string wall = TORVE1::Trim(a[g.wall]);
    // Wall text other than "0" gives an opaque group of two lines, the second holding the
    // emittances. Percentages go over as fractions, 60 as 0.6.
    if (wall != "0") {
      w.field(1.0, 2, 5, what + " type code");
      w.field(wall, 2, 5, what + " wall type");
      w.field(percentToFractionByHundredth(value(a[g.absFront])), 2, 5, what + " front absorptance");
      w.field(percentToFractionByHundredth(value(a[g.absBack])), 2, 5, what + " back absorptance");
      w.field(0.0, 2, 5, what);
      w.endLine();
      w.line(SForm(percentToFractionByHundredth(value(a[g.emmFront]))) + " " +
             SForm(percentToFractionByHundredth(value(a[g.emmBack]))));
    } else {
      w.field(0.0, 2, 5, what + " type code");
      // One decimal instead of two lets ids up to 999 fit the five characters; with two decimals
      // the limit would be 99.
      if (deviceReference) w.field(static_cast<double>(exteriorId), 1, 5, what + " exterior product id");
      else w.field(0.0, 2, 5, what + " reference");
      w.field(percentToFractionByHundredth(value(a[g.absFront])), 2, 5, what + " screen absorptance");
      w.field(percentToFractionByHundredth(value(a[g.absBack])), 2, 5, what + " screen transmittance");
      w.field(0.0, 2, 5, what);
      w.endLine();
    }
  }
  // Not an else branch: with a wall type and a window type both groups are written, and the caller
  // has already noted the clash as a problem.
  if (given(a[g.window])) {
    groupFields(w, {6, 1, 0, 0, given(a[g.curtain]) ? 1.0 : 0.0}, what + " window group");
    w.endLine();
    w.line(TORVE1::Trim(a[g.window]));
  }
}

}  // namespace

std::string ExteriorProductPart(const CaseTables& tables, std::vector<std::string>* warnings) {
  const int id = tables.deviceIds[0];
  if (id < 1) return kNoProductPart;
  // The index found counts from 1, with 0 for an unknown id, hence the subtraction below.
  const int index = FindAllShadingType(id, tables.products);
  if (index == 0) {
    if (warnings)
      warnings->push_back("exterior product " + std::to_string(id) +
                          " is in no product library; written as a case without exterior device");
    return kNoProductPart;
  }
  const Shade::ShadeType& p = tables.products[static_cast<std::size_t>(index - 1)];
  // Slot 3 of an exterior product of kinds 1 to 6 is its absorptance (the
  // fabric's, the slats', the PV plate's back side), as the shading module
  // takes it for the device's plates.
  if (p.Kind < 1 || p.Kind > 6) return kNoProductPart;
  // The array counts from 0, so the slot 3 meant above is Optics[2].
  return vb::PrintForm(p.Optics[2]) + vb::PrintForm(p.Optics[7]);
}

// Both variants have the same line structure. Engines adds the product values to the count line
// and the product id to screens of device surfaces.
WriteResult WriteDat1(const CaseTables& t, const fs::path& caseFolder, Dat1Variant variant,
                      platform::AtomicFileGroup* group) {
  const bool forEngines = variant == Dat1Variant::Engines;
  InputFileWriter w(caseFolder / "DAT1.DAT", group);
  const int volumes = t.volumeCount();
  w.line(t.headline);

  w.field(static_cast<double>(volumes), 2, 7, "volume count");
  w.field(static_cast<double>(t.elementCount), 2, 7, "element count");
  if (forEngines) {
    std::vector<std::string> warnings;
    w.text(ExteriorProductPart(t, &warnings));
    for (const std::string& warning : warnings) w.warning(warning);
  }
  w.endLine();

  for (int v = 1; v <= volumes; ++v) {
    const std::size_t i = static_cast<std::size_t>(v - 1);
    // A volume beyond the end of the fluid table gets fluid "1", so there is still one line per
    // volume.
    const std::string fluid = i < t.fluids.size() ? t.fluids[i].fluid : std::string("1");
    w.field(fluid, 2, 7, "fluid of volume " + std::to_string(v));
    w.endLine();
  }

  // One line per pair with i below j, so three volumes give 1-2, 1-3 and 2-3. The line does not
  // name its pair, so a pair without a table row must still be written, as zeros, to keep the
  // order.
  for (int i = 1; i < volumes; ++i)
    for (int j = i + 1; j <= volumes; ++j) {
      const TORVE1::AdvConnRow* row = nullptr;
      // Labels are compared as numbers and the first match wins. A row labelled "2 - 1" is not
      // found, because i is the smaller number here.
      for (const TORVE1::AdvConnRow& r : t.advection)
        if (value(TORVE1::LeftOf(r.label, " - ")) == i && value(TORVE1::RightOf(r.label, " - ")) == j) {
          row = &r;
          break;
        }
      const std::string what = "connection " + std::to_string(i) + " - " + std::to_string(j);
      w.field(row ? row->distance : std::string("0"), 2, 7, what + " distance");
      w.field(row ? row->area : std::string("0"), 2, 7, what + " area");
      w.endLine();
    }

  const int exteriorId = t.deviceIds[0];
  for (int e = 1; e <= t.elementCount && e <= TORVE1::kMaxElements; ++e) {
    const std::string& name = t.elements.names[static_cast<std::size_t>(e)];
    const TORVE1::ElementAttributes& a = t.elements.attributes[static_cast<std::size_t>(e)];
    const std::string what = "element " + std::to_string(e) + " (" + name + ")";

    // The table counts shapes from 0 and the file from 1; the tests below use the file's code, so
    // shape 3 is table index 2.
    const double shape = value(a[A::ShapeIndex]) + 1;
    w.text(TORVE1::PadField(name, 10, "V"));
    w.field(shape, 2, 10, what + " shape");
    w.field(a[A::ZenithAngle], 2, 10, what + " zenith");
    w.field(a[A::AzimuthAngle], 2, 10, what + " azimuth");
    w.field(a[A::CornerX], 2, 10, what + " x");
    w.field(a[A::CornerY], 2, 10, what + " y");
    w.field(a[A::CornerZ], 2, 10, what + " z");
    w.field(a[A::FrontVolume], 2, 5, what + " front volume");
    w.field(a[A::BackVolume], 2, 5, what + " back volume");
    w.endLine();

    // Dimensions A..F in use per shape code; the others are written as 0.
    int used = 0;
    if (shape == 1) used = 2;
    else if (shape == 2) used = 3;
    else if (shape == 3 || shape == 5) used = 6;
    else if (shape == 4) used = 5;
    // A code outside 1 to 5, or a fraction such as 1.5, leaves used at 0; the dimensions are then
    // left out.
    if (used == 0) {
      w.problem(what + ": shape code " + vb::NumberText(shape) + " is not 1 to 5");
    } else {
      static constexpr const char* kDimNames[] = {"A", "B", "C", "D", "E", "F"};
      // Six fields go out for each valid shape; shape 2 takes A to C from the table and writes D
      // to F as 0. The line stays open for the first construction group.
      for (int k = 0; k < 6; ++k) {
        const std::string dim = k < used ? a[static_cast<std::size_t>(A::DimA + k)] : std::string("0");
        w.field(dim, 2, 7, what + " dimension " + kDimNames[k]);
      }
    }

    // Each part is read back as exactly one construction group.
    const bool mainWall = given(a[A::MainConstruction]);
    const bool mainWindow = given(a[A::MainWindowType]);
    if (mainWall && mainWindow)
      w.problem(what + ": both a wall type and a window type; the engines read one construction");
    else if (!mainWall && !mainWindow)
      w.warning(what + ": neither a wall type nor a window type; the engines read it as a screen of 0 %");
    // A name that starts with a capital X marks a surface of the exterior device.
    const bool deviceSurface = forEngines && !name.empty() && name.front() == 'X';
    writeGroups(w, a, kMain, what, deviceSurface, exteriorId);
    // Without either type writeGroups writes nothing, so the dimension line must be closed here or
    // the next element would run on into it.
    if (!mainWall && !mainWindow) w.endLine();

    // Only shape 3 has a hole. Its group starts on a new line, since the main part has closed its
    // own, and a hole screen gets 0 as reference.
    if (shape == 3) {
      const bool holeWall = given(a[A::HoleConstruction]);
      const bool holeWindow = given(a[A::HoleWindowType]);
      if (holeWall == holeWindow)
        w.problem(what + ": the hole needs exactly one of a wall type and a window type");
      writeGroups(w, a, kHole, what + " hole", false, exteriorId);
    }
  }
  return w.commit();
}

}  // namespace EngineInput
