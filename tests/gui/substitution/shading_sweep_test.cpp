// The supplier libraries, the project's shading library Corvane.LIB, the
// slat-angle control of the case and the control-schedule library, as their
// readers and the forms that open on them read them. A device form's
// opening here also shows every product of every supplier it offers, as a
// person choosing through its lists would.
#include "sweep_fixture.h"

#include "climate/controls.h"
#include "climate/schedulelib.h"
#include "climate/schedulescontrol.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "foundation/controlfiles.h"
#include "foundation/shadelibrary.h"
#include "foundation/shadetypes.h"
#include "shading/deviceform.h"

#include <QComboBox>

#include <map>
#include <utility>

namespace {

using sweep::Field;
using sweep::Step;

// The device form of each kind and position.
const std::map<std::pair<int, int>, const char*> kDeviceForms = {
    {{1, 1}, "Awning"},   {{2, 1}, "Iawning"},     {{3, 1}, "Facadeblind"}, {{4, 1}, "Fixblind"},
    {{5, 1}, "Screen"},   {{6, 1}, "Awning_PV"},   {{7, 1}, "Shutter"},     {{3, 2}, "IVblind"},
    {{5, 2}, "IScreen"},  {{6, 2}, "IBlind"},      {{7, 2}, "IFilmUnatt"},  {{8, 2}, "IPLISSE"},
    {{3, 3}, "INVBLIND"}, {{5, 3}, "INScreen"},    {{6, 3}, "INBlind"},     {{7, 3}, "INFilmUnatt"},
    {{8, 3}, "INPlisse"}};

Step ShowingEveryProduct(const char* form) {
  return {std::string("opening the form ") + form + " and choosing each supplier", [form] {
            const auto* entry = StartForm::FindForm(form);
            if (!entry) return sweep::NoProblems();
            auto* device = dynamic_cast<ShadingDeviceForm*>(&entry->load());
            if (!device) return sweep::NoProblems();
            // Each supplier's first product is shown as the supplier is
            // chosen; every product of the kind is read then.
            for (int s = 0; s < device->Companies->count() && entry->isLoaded(); ++s) {
              device->Companies->setCurrentIndex(s);
              device->Companies_Click();
            }
            return sweep::NoProblems();
          }};
}

// The product lines' kind and position, as a line holds them.
std::optional<std::pair<int, int>> KindAndPosition(const std::vector<Field>& fields, int line) {
  int kind = 0, position = 0;
  for (const Field& f : fields) {
    if (f.line != line) continue;
    if (f.index == 0) kind = std::atoi(f.text.c_str());
    if (f.index == 1) position = std::atoi(f.text.c_str());
  }
  if (!kDeviceForms.count({kind, position})) return std::nullopt;
  return std::make_pair(kind, position);
}

// What the device forms and the fetch read of one supplier library: every
// product (ReadShadeTypes with a negative kind takes every line), the kinds
// it holds, the ids and type numbers of its lines.
Step ReadingProducts(const std::string& library) {
  return {"reading the products of " + library, [library] {
            std::vector<std::string> problems;
            Shade::CurrentLibrary = library;
            Shade::CurrentProductCount = 10;
            int all = -1;
            Shade::ShadeTypeList list;
            Shade::ReadShadeTypes(all, 1, list, &problems);
            for (const auto& type : list) Shade::FindShadeType(type.Id, list);
            Shade::LibraryHoldsKind(library, 1, 1);
            for (const auto& line : platform::splitLines(testenv::readRaw(Shade::ProjectFilePath(library)))) {
              Shade::ProductIdOf(line);
              Shade::TypeNumber(line);
            }
            return problems;
          }};
}

class ShadingSweep : public SweepTest {};

TEST_F(ShadingSweep, SupplierLibraries) {
  std::map<std::pair<int, int>, bool> formSwept;
  for (const char* name : {"Shades_Varnolt_Solskydd.Lib", "Shades_Brisvik_Persienner.Lib", "Shades_Kelmora_Textil.Lib",
                           "Shades_Tundral_Film.Lib", "Shades_Ostmark_Luckor.Lib", "Shades_!My_sunshades.Lib"}) {
    SCOPED_TRACE(name);
    const auto file = project() / name;
    auto fields = sweeper(file, {ReadingProducts(name)});
    fields.readersOnly = true;
    fields.FieldByField();
    // Each form shows the lines of its kind and position, the first library
    // that holds them for it: field by field for the id, model, aux, name
    // and count (a kind or position that is no longer the form's only takes
    // the line out of its list, which the readers above meet), and the
    // values after the count together, as one loop reads them.
    const auto all = sweep::Fields(testenv::readRaw(file));
    std::map<std::pair<int, int>, bool> present;
    for (const Field& f : all)
      if (const auto kp = KindAndPosition(all, f.line)) present[*kp] = true;
    for (const auto& [kp, yes] : present) {
      if (formSwept[kp]) continue;
      formSwept[kp] = true;
      SCOPED_TRACE(kDeviceForms.at(kp));
      auto forms = sweeper(file, {ShowingEveryProduct(kDeviceForms.at(kp))});
      const auto wanted = kp;
      forms.ByKind([&all, wanted](const Field& f) -> std::optional<std::string> {
        if (f.index < 2 || KindAndPosition(all, f.line) != wanted) return std::nullopt;
        return f.index < 7 ? "field " + std::to_string(f.index + 1) : std::string("values");
      });
    }
  }
  EXPECT_EQ(formSwept.size(), kDeviceForms.size()) << "a device form whose products no library holds";
}

TEST_F(ShadingSweep, ProjectShadingLibrary) {
  // The library a case with three devices has: their product lines.
  const auto file = project() / "Corvane.LIB";
  std::vector<std::string> products;
  for (const auto& [library, id] : {std::pair<const char*, const char*>{"Shades_Varnolt_Solskydd.Lib", "2001"},
                                    {"Shades_Kelmora_Textil.Lib", "4001"},
                                    {"Shades_Tundral_Film.Lib", "5002"}})
    for (const auto& line : lines(project() / library))
      if (line.find(id) != std::string::npos) products.push_back(line);
  ASSERT_EQ(products.size(), 3u);
  ASSERT_TRUE(platform::writeFileAtomic(file, platform::joinLinesCrlf(products)));
  tree_->keep();
  auto fields = sweeper(file, {{"reading the project's shading library", [] {
                                  Shade::ShadeTypeList list;
                                  for (const auto& [kp, form] : kDeviceForms)
                                    Shade::NextFreeTypeNumber(kp.first, kp.second, list);
                                  std::vector<std::string> problems;
                                  Shade::RebuildCorvaneLib(&problems);
                                  return problems;
                                }}});
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("IBlind"), Opening("INFilmUnatt"), Opening("Awning")});
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    return f.index < 7 ? "field " + std::to_string(f.index + 1) : std::string("values");
  });
}

// The group library of the slatted exterior products, which the slat forms
// copy aside when they open and rewrite when a product goes.
TEST_F(ShadingSweep, GroupLibrary) {
  auto forms = sweeper(project() / "CorvaneGrp.Lib", {ShowingEveryProduct("Facadeblind"), ShowingEveryProduct("Fixblind")});
  forms.Whole();
}

TEST_F(ShadingSweep, SlatAngleControl) {
  const auto file = work() / "Blind_Control.dat";
  testenv::writeRaw(file, "2,3,5,80,-80\r\n3,3,5,80,-80\r\n3,6,1,2,3\r\n");
  tree_->keep();
  auto fields = sweeper(file, {{"reading the slat-angle control", [] {
                                  std::vector<std::string> problems;
                                  for (int mode : {1, 2, 3}) {
                                    Shade::BlindControl record;
                                    bool found = false;
                                    std::string error;
                                    if (!Shade::BlindControlRecord(mode, record, found, &error) && !error.empty())
                                      problems.push_back(error);
                                  }
                                  return problems;
                                }}});
  fields.readersOnly = true;
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("IVblind"), Opening("INVBLIND"), Opening("Facadeblind")});
  forms.ByKind([](const Field& f) -> std::optional<std::string> { return std::to_string(f.index); });
}

TEST_F(ShadingSweep, ControlScheduleLibrary) {
  // The schedule folders of a first start: the library copied in from the
  // default one.
  bool ok = false;
  Controls::ReadLibrary(ok);
  closeForms();
  const auto file = Controls::LibraryFile();
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  sweep::Tree tree({file.parent_path() / "TotControl.dat", std::filesystem::path(TORVE1::SchedulesSelected),
                    system_ / "PROJECT"});
  auto fields = sweep::Sweeper(file,
                               {{"reading the schedule library", [] {
                                   bool read = false;
                                   Controls::ReadLibrary(read);
                                   return sweep::NoProblems();
                                 }},
                               },
                               tree, *seam_, [] {});
  fields.readersOnly = true;
  fields.FieldByField();
  // The forms: the fields of one column of the schedule lines together.
  auto forms = sweep::Sweeper(file,
                               {{"opening the schedule forms", [] {
                                   Schedules_Control::Load();
                                   ScheduleLib::Load();
                                   SolarControl::Load();
                                   SmartControl::Load();
                                   return sweep::NoProblems();
                                 }}},
                               tree, *seam_, [] {
                                 Schedules_Control::Unload();
                                 ScheduleLib::Unload();
                                 SolarControl::Unload();
                                 SmartControl::Unload();
                                 closeForms();
                               });
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    return (f.text.rfind("START", 0) == 0 ? "head " : "column ") + std::to_string(f.index);
  });
}

}  // namespace
