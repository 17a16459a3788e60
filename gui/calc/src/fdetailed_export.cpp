// The hourly export of the detailed calculation's results.
#include "calc/fdetailed.h"
#include "fdetailed_helpers.h"

#include "calc/savedetailed.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;
using namespace DetailedForm;

// ---- Hourly export -------------------------------------------------------------------

void F_Detailed::bSave_Click() { SaveDetailed::ShowDialog(); }

// Builds the whole table as one CP1252 text. The columns are first filed under their tick, then
// picked in the order of kOrder, then written row by row. With no hours the text is the head line
// alone, and with no ticks each row holds just its hour number.
std::string F_Detailed::HourlyExportText(const std::vector<Shade::HourlyResult>& hourly, const Ticks& ticked,
                                         bool switchableGlass) {
  using H = Shade::HourlyResult;
  // Switchable glass changes the words for the two variants in the plain and sorted heads. The
  // surface, air speed and PV heads use t212 and t208 whatever the glass.
  const QString w = Shade::LookupText(switchableGlass ? 447 : 212), n = Shade::LookupText(switchableGlass ? 446 : 208);
  const QString t212 = Shade::LookupText(212), t208 = Shade::LookupText(208);
  struct Column {
    QString head;
    // Index into an HourlyResult. The head lists leave it at 0 and put() sets the real one.
    int field;
    const char* pattern;
  };
  const QString celsius = QStringLiteral(" (°C)"), watts = QStringLiteral(" (W)");
  // The five heads stand in the same order as plain and plainNo below, which are paired with them
  // by index, so they must be reordered together.
  auto heads = [&](const QString& x) {
    return std::vector<Column>{
        {Shade::LookupText(268) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {Shade::LookupText(269) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {Shade::LookupText(270) + QLatin1Char(' ') + x + celsius, 0, "0.00"},
        {Shade::LookupText(325) + QLatin1Char(' ') + (Shade::LookupText(270) + QLatin1Char(' ') + x).toLower() + celsius, 0, "0.00"},
        {Shade::LookupText(271) + QLatin1Char(' ') + Shade::LookupText(227) + QLatin1Char(' ') + x + watts, 0, "0.0"}};
  };
  // One head fewer than above, because there is no sorted solar column.
  auto sortedHeads = [&](const QString& x) {
    return std::vector<Column>{
        {Shade::LookupText(273) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {Shade::LookupText(274) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {Shade::LookupText(275) + QLatin1Char(' ') + x + celsius, 0, "0.0"},
        {Shade::LookupText(433) + QLatin1Char(' ') + (Shade::LookupText(270) + QLatin1Char(' ') + x).toLower() + celsius, 0, "0.00"}};
  };
  // By tick, in the order of the table.
  std::vector<std::vector<Column>> columns(TickCount);
  // The column is taken by value, so the shared head lists stay unchanged. A tick may collect
  // several columns: a surface tick gets ten, the air speed tick two.
  auto put = [&columns](int tick, Column c, int field) {
    c.field = field;
    columns[static_cast<std::size_t>(tick)].push_back(std::move(c));
  };
  const auto withHeads = heads(w), noHeads = heads(n), withSorted = sortedHeads(w), noSorted = sortedHeads(n);
  const int plain[5] = {H::HeatWithShade, H::CoolWithShade, H::TempWithShade, H::OpTempWithShade, H::SolarInWithShade};
  const int plainNo[5] = {H::HeatNoShade, H::CoolNoShade, H::TempNoShade, H::OpTempNoShade, H::SolarInNoShade};
  const int sorted[4] = {H::HeatWithShadeSorted, H::CoolWithShadeSorted, H::TempWithShadeSorted,
                         H::OpTempWithShadeSorted};
  const int sortedNo[4] = {H::HeatNoShadeSorted, H::CoolNoShadeSorted, H::TempNoShadeSorted, H::OpTempNoShadeSorted};
  // Ticks are reached by offset, so the five from TickHeatWith and the five from TickHeatNo must
  // be numbered consecutively, in the order heating, cooling, temperature, operative temperature,
  // solar. For example, k = 2 files TempWithShade under TickHeatWith + 2.
  for (int k = 0; k < 5; ++k) {
    put(TickHeatWith + k, withHeads[static_cast<std::size_t>(k)], plain[k]);
    put(TickHeatNo + k, noHeads[static_cast<std::size_t>(k)], plainNo[k]);
  }
  // The same rule holds for the two groups of four sorted ticks.
  for (int k = 0; k < 4; ++k) {
    put(TickHeatWithSorted + k, withSorted[static_cast<std::size_t>(k)], sorted[k]);
    put(TickHeatNoSorted + k, noSorted[static_cast<std::size_t>(k)], sortedNo[k]);
  }
  put(TickOutdoor, {Shade::LookupText(276) + celsius, 0, "0.0"}, H::OutdoorTemp);
  put(TickGlobal, {Shade::LookupText(277) + QLatin1Char(' ') + Shade::LookupText(227) + QStringLiteral(" W/m2"), 0, "0.0"}, H::GlobalSolar);
  static constexpr const char* kSurfaces[10] = {"Floor", "Ceiling", "LeftW", "RightW", "OWdown",
                                                "OWup",  "OWleft",  "OWright", "Window", "Back"};
  for (int k = 1; k <= 10; ++k) {
    const QString name = QString::fromLatin1(kSurfaces[k - 1]) + QLatin1Char(' ');
    // Surface fields alternate with and without the device: Floor (k = 1) is fields 20 and 21,
    // Back (k = 10) is 38 and 39. The order of kSurfaces must therefore follow the field numbers.
    put(TickSurfWith, {name + t212 + celsius, 0, "0.0"}, 18 + 2 * k);
    put(TickSurfNo, {name + t208 + celsius, 0, "0.0"}, 19 + 2 * k);
  }
  put(TickAirSpeed, {Shade::LookupText(461) + QLatin1Char(' ') + t212 + QStringLiteral(" (m/s)"), 0, "0.0"}, H::AirSpeedWithShade);
  put(TickAirSpeed, {Shade::LookupText(461) + QLatin1Char(' ') + t208 + QStringLiteral(" (m/s)"), 0, "0.0"}, H::AirSpeedNoShade);
  put(TickPV, {Shade::LookupText(482) + QLatin1Char(' ') + t212 + watts, 0, "0.0"}, H::PVPower);

  // The table's order of the tick boxes.
  static constexpr int kOrder[TickCount] = {
      TickHeatWith, TickCoolWith, TickTempWith, TickOpTempWith, TickSolarWith, TickHeatNo, TickCoolNo, TickTempNo,
      TickOpTempNo, TickSolarNo, TickHeatWithSorted, TickCoolWithSorted, TickTempWithSorted, TickOpTempWithSorted,
      TickHeatNoSorted, TickCoolNoSorted, TickTempNoSorted, TickOpTempNoSorted, TickOutdoor, TickGlobal,
      TickSurfWith, TickSurfNo, TickAirSpeed, TickPV};
  // Pointers into columns, which must not change from here on.
  std::vector<const Column*> chosen;
  for (int tick : kOrder)
    if (ticked[static_cast<std::size_t>(tick)])
      for (const Column& c : columns[static_cast<std::size_t>(tick)]) chosen.push_back(&c);

  const char separator = TORVE1::SystemDecimalSeparator();
  std::string out = platform::toCp1252(Shade::LookupText(272));
  for (const Column* c : chosen) out += "\t" + platform::toCp1252(c->head);
  out += "\r\n";
  // Element 0 is not an hour, so the index itself is the hour number written first on the line.
  for (std::size_t i = 1; i < hourly.size(); ++i) {
    out += vb::Format(static_cast<double>(i), "0", separator);
    // The tab goes before each value, as in the head line, so rows and heads have equally many
    // cells and no line ends with a tab.
    for (const Column* c : chosen) out += "\t" + vb::Format(hourly[i][c->field], c->pattern, separator);
    out += "\r\n";
  }
  return out;
}

// The ticks come from the save dialog if it is loaded; otherwise none is set and the rows carry
// hour numbers alone. The return value and the error text are those of the atomic write.
bool F_Detailed::WriteToFile(const QString& fileName, std::string* error) {
  Ticks ticked{};
  if (SaveDetailed* dialog = SaveDetailed::Loaded()) ticked = dialog->Ticked();
  const fs::path file = fileName.toStdString();
  return platform::writeFileAtomic(platform::resolveForWrite(file),
                                   HourlyExportText(HourlyResults, ticked, SwitchableGlass()), error);
}
