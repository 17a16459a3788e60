// The result files Vol_load.txt, Surf_tmp.TXT and OuterSurf_tmp.TXT and the
// result writer's listing output (hourly table, month and run summaries).
#include "vak/vak.h"

#include "enginelib/checked_int.h"
#include "enginelib/runservices.h"
#include "platform/trim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vak {

using enginelib::EngineRun;
using fortio::formatA;
using fortio::formatE;
using fortio::formatF;
using fortio::formatI;

namespace {

// Indexed by the output digit 1 to 6, with slot 0 as filler; the order has to agree with the cases
// of columnValue.
constexpr std::array<const char*, 7> kQuantity = {"", "Temperature", "Heating", "Cooling", "Sol(out)", "Sol(in)", "Sol(abs)"};

// Fills up with blanks only; a longer text keeps its full length.
std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Right-aligned in `width` columns, cut to its first `width` characters
// when longer (the A edit descriptor on output).
std::string rightA(std::string_view s, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

int selectedCount(const Model& m) {
  int n = 0;
  for (int v = 1; v <= std::min(m.nv, kMaxVolumes); ++v)
    if (m.settings.surfaceSelect[static_cast<std::size_t>(v)] == 1) ++n;
  return n;
}

// Calls f(volume, digit) for the Vol_load.txt columns after the two fixed
// ones, in order (the digits of each volume's output code).
template <class F>
void forEachOutputColumn(const Model& m, F&& f) {
  // Counts the columns handed out so far; the test below adds the two fixed ones to hold the row
  // within kMaxOutputColumns. Head and rows both come through this function, which keeps names and
  // values in the same columns.
  int count = 0;
  // Runs over the whole code table, not just up to nv. A code given for a volume the model lacks
  // still gets its column, and columnValue fills it with 0.
  for (int v = 1; v <= kMaxVolumes; ++v) {
    const bool room = for_each_output_digit(m.settings.outputCode[static_cast<std::size_t>(v)], [&](int d) {
      // A digit without a quantity is passed over and uses up no column.
      if (d < 1 || d > 6) return true;
      if (count + 2 >= kMaxOutputColumns) return false;
      ++count;
      f(v, d);
      return true;
    });
    // A false result means the row is full, so later volumes are left out too, not only the
    // remaining digits of this one.
    if (!room) return;
  }
}

// The (volume, digit) pairs of the Vol_load.txt columns after the two fixed ones.
std::vector<std::pair<int, int>> outputColumns(const Model& m) {
  std::vector<std::pair<int, int>> cols;
  forEachOutputColumn(m, [&](int v, int d) { cols.emplace_back(v, d); });
  return cols;
}

// Appends v as at least `digits` digits, zeros in front.
void putZeroPadded(fortio::RowBuffer& row, int v, int digits) {
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const int n = static_cast<int>(end - buf);
  // The value 7 with 3 digits becomes 007. The literal supplies at most 16 zeros, so digits must
  // not exceed the length of the number by more than that.
  if (n < digits) row.text(std::string_view("0000000000000000", static_cast<std::size_t>(digits - n)));
  row.text(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

std::string zeroPadded(int v, int digits) {
  fortio::RowBuffer row;
  putZeroPadded(row, v, digits);
  return row.str();
}

float columnValue(const Model& m, int v, int digit) {
  // The guard comes before the lookup, because volume() has no entry to give for a number above
  // nv.
  if (v > m.nv) return 0.0f;
  const Volume& vol = volume(m, v);
  switch (digit) {
    case 1: return to_celsius(m.T[static_cast<std::size_t>(v)]);
    case 2: return vol.heating * kBtuhToW;
    case 3: return vol.cooling * kBtuhToW;
    case 4: return vol.solarOuter;
    case 5: return vol.solarTransmitted;
    case 6: return vol.solarAbsorbed;
    default: return 0.0f;
  }
}

void writeTo(EngineRun& run, int unit, const std::vector<std::string>& lines) {
  for (const auto& l : lines) run.units.writeRecord(unit, l);
}

}  // namespace

void reset_stats(VolumeStats& s) { s = VolumeStats{}; }

// With the sun above the horizon the sum of direct and kept diffuse radiation is scaled by the
// sine of its altitude: 200 and 50 at a sine of 0.5 give 125 before the change to W/m2. Otherwise
// the plain sum is used.
float global_irradiance(const Model& m) {
  const float dn = m.directNormal, dk = m.diffuseKept;
  const float g = m.sinAltitude > 0.0f ? (dn + dk) * m.sinAltitude : dn + dk;
  return g * kWm2PerBtu;
}

// Averages the air temperature with the area-weighted mean of the surfaces, working in Fahrenheit
// and converting at the end. Areas of 10 at 68 and 30 at 72 give a mean of 71; with air at 73 the
// result is 72 F, or 22.2 C.
float operative_temperature(const Model& m, int v) {
  const Volume& vol = volume(m, v);
  float ta = 0.0f, a = 0.0f;
  for (int s : vol.sides) {
    const float area = wall(m, wall_of(s)).area;
    ta += m.T[static_cast<std::size_t>(side(m, s).node)] * area;
    a += area;
  }
  const float air = m.T[static_cast<std::size_t>(v)];
  // A volume whose sides add up to no area falls back on its air temperature instead of dividing
  // by zero.
  const float mean = a > 0.0f ? ta / a : air;
  return to_celsius((mean + air) / 2.0f);
}

// ------------------------------------------------------------ Vol_load.txt

std::vector<std::string> vol_load_head(const Model& m) {
  const auto& s = m.settings;
  const auto& p = m.period;
  std::string first = formatI(p.startMonth, 3) + formatI(enginelib::to_int(p.startDay, "9.DAT period: start day"), 3) +
                      formatI(p.endMonth, 3) + formatI(enginelib::to_int(p.endDay, "9.DAT period: end day"), 3);
  // Without an output volume the head is the period alone, and result_writer then adds no rows.
  if (s.firstOutputVolume < 1) return {first};
  first += "  ";
  // The last volume may be given as a negative number; only its size counts here. A number beyond
  // the code table is listed with code 0.
  for (int k = s.firstOutputVolume; k <= std::abs(s.lastOutputVolume); ++k) {
    const int code = k <= kMaxVolumes ? s.outputCode[static_cast<std::size_t>(k)] : 0;
    first += " " + formatI(k, 2) + ":" + formatI(code, 6);
  }
  std::vector<std::string> head = {first,
                                    "",
                                    " Code  Variabel",
                                    " 1     Indoor temperature",
                                    " 2     Heating load",
                                    " 3     Cooling load",
                                    " 4     Insolation on outer-transparent surfaces",
                                    " 5     Insolation transmitted into the volume",
                                    " 6     Insolation absorbed in the volume"};
  std::string names = "Hour";
  names += kTab;
  names += padded("O_Temperature", 20) + kTab + padded("Igl", 20) + kTab;
  // The names follow the same column walk as the rows, after the hour, the outdoor temperature and
  // the irradiance.
  for (const auto& [v, d] : outputColumns(m))
    names += padded("Vol" + std::to_string(v) + "_" + kQuantity[static_cast<std::size_t>(d)], 20) + kTab;
  head.push_back(names);
  return head;
}

namespace {

// hourNumber runs on through the whole simulation, unlike m.hour, which is the hour of the day.
// The order of the first three fields has to match the names line of vol_load_head.
void layVolLoadRow(fortio::RowBuffer& row, const Model& m, int hourNumber) {
  row.clear().i(hourNumber, 5).put(kTab);
  auto value = [&](float v) { row.f(v, 10, 1).put(kTab); };
  value(to_celsius(m.T[static_cast<std::size_t>(m.nodeCount + 1)]));
  value(global_irradiance(m));
  forEachOutputColumn(m, [&](int v, int d) { value(columnValue(m, v, d)); });
}

}  // namespace

std::string vol_load_row(const Model& m, int hourNumber) {
  fortio::RowBuffer row;
  layVolLoadRow(row, m, hourNumber);
  return row.str();
}

void write_vol_load_head(EngineRun& run, Model& m) { writeTo(run, kVolLoadUnit, vol_load_head(m)); }

// ------------------------------------------------------------ surface files

std::vector<std::string> surf_tmp_head(const Model& m) {
  std::vector<std::string> head = {
      "C This file contains hourly temperatures for the  ",
      "C inner surfaces, indoor temperature,operative temperature",
      "C outdoor temperature .",
      "C The file is written with the following format :",
      "C Recordtype 1 :",
      "C  Number of selected volumes",
      "C Recordtype 2 :",
      "C  One record for each selected volume",
      "C Column         Value ",
      "C    1           Volume",
      "C    2           Number of surfaces (NSF)",
      "C Recordtype 3 :",
      "C  One record for each hour of (NSF+2) temperatures",
      "C   The first NSF temperatures are for the surfaces",
      "C   1-NSF. Temperature NSF+1 is for the volume node",
      "C   and NSF+2 is the operative temperature.",
      "C Column         Value ",
      "C    1           Hour",
      "C    2           Volume",
      "C    3           Internal line number per volume",
      "C 4-14           Temperatures ",
  };
  // The names line is written only for a single selected volume, because the rows of several
  // volumes have different surfaces and could not share one set of column names.
  const int selected = selectedCount(m);
  if (selected == 1 && m.planesRead) {
    int v = 0;
    for (int k = 1; k <= kMaxVolumes; ++k)
      if (m.settings.surfaceSelect[static_cast<std::size_t>(k)] == 1) v = k;
    // Blank names for the three leading columns of each row: hour, volume and line number.
    std::vector<std::string> fields = {rightA(" ", 12), rightA(" ", 12), rightA(" ", 12)};
    for (const auto& p : m.planes) {
      // A plane belongs to the volume if either of its sides faces it.
      if (p.oddVolume != v && p.evenVolume != v) continue;
      fields.push_back(rightA(p.name, 12));
      // A plane of shape 3 takes two columns, one for itself and one named as its hole.
      if (p.shape == 3) fields.push_back(rightA(platform::trimRight(p.name, platform::kBlanksTabs) + "-hole", 12));
    }
    // These names must keep the order in which laySurfTmpRows appends its values after the
    // surfaces.
    for (const char* n : {"Temp", "Op_Temp", "Outd_Temp", "Velocity", "PVout", "PVin", "Cavity_Temp"})
      fields.push_back(rightA(n, 12));
    // One line, however many names: the readers of the file count its head
    // in lines (22 before the record of type 1), so the names never wrap.
    std::string lineText;
    for (const auto& f : fields) {
      lineText += f;
      lineText += kTab;
    }
    // The 21 fixed lines and this one make up the 22 that stand before the record of type 1.
    head.push_back(lineText);
  }
  fortio::ListWriter count;
  count << selected;
  head.push_back(count.record());
  // One record per selected volume: volume 1 with 8 surfaces gives 001, a tab and 008.
  for (int v = 1; v <= std::min(m.nv, kMaxVolumes); ++v)
    if (m.settings.surfaceSelect[static_cast<std::size_t>(v)] == 1)
      head.push_back(zeroPadded(v, 3) + kTab + zeroPadded(static_cast<int>(volume(m, v).sides.size()), 3));
  return head;
}

std::vector<std::string> outer_surf_head(const Model& m) {
  std::vector<std::string> head = {"C This file contains hourly temperatures for the  ", "C Outdoor surfaces "};
  std::string names = "Hour ";
  names += kTab;
  int inLine = 0;
  auto add = [&](const std::string& n) {
    // The break comes before the 101st name is added, not after the 100th, so exactly 100 names
    // leave no empty line behind. 250 names fill lines of 100, 100 and 50.
    if (inLine == 100) {
      head.push_back(names);
      names.clear();
      inLine = 0;
    }
    names += n;
    names += kTab;
    ++inLine;
  };
  for (const auto& p : m.planes) {
    // Keeps planes of type 1 or 6 with volume 0, the outdoors, on at least one side.
    if (!(p.typeCode == 1 || p.typeCode == 6) || (p.oddVolume != 0 && p.evenVolume != 0)) continue;
    add(platform::trimRight(p.name, platform::kBlanksTabs));
    if (p.shape == 3) add(platform::trimRight(p.name, platform::kBlanksTabs) + "-hole");
  }
  head.push_back(names);
  return head;
}

// The air temperature of the window's ventilated gap or cavity in the
// hour, none while the window has none.
std::optional<float> cavity_temperature(const Model& m) {
  // Gap position 0 is a valid one; only a negative position means that there is none.
  if (m.registry.window_count < 1 || m.registry.vent_gap_position < 0) return std::nullopt;
  return to_celsius(m.registry.window(1).vent_air_temperature);
}

namespace {

// Calls put(row) for each Surf_tmp.TXT row of the hour, laid out in `row`;
// `values` is room for one volume's values.
template <class Put>
void laySurfTmpRows(const Model& m, fortio::RowBuffer& row, std::vector<std::optional<float>>& values, Put&& put) {
  for (int v = 1; v <= std::min(m.nv, kMaxVolumes); ++v) {
    if (m.settings.surfaceSelect[static_cast<std::size_t>(v)] != 1) continue;
    const Volume& vol = volume(m, v);
    // One list serves volume after volume, so it is emptied first. The surfaces come in list
    // order, followed by the seven values named in surf_tmp_head.
    values.clear();
    for (int s : vol.sides) values.push_back(to_celsius(m.T[static_cast<std::size_t>(side(m, s).node)]));
    values.push_back(to_celsius(m.T[static_cast<std::size_t>(v)]));
    values.push_back(operative_temperature(m, v));
    values.push_back(to_celsius(m.T[static_cast<std::size_t>(m.nodeCount + 1)]));
    values.push_back(m.velocity);
    values.push_back(m.pvOut);
    values.push_back(m.pvIn);
    // Without a ventilated cavity the field stays blank: no temperature
    // stands where none exists, and the columns keep their places.
    values.push_back(cavity_temperature(m));
    for (std::size_t start = 0, lineNo = 1; start < values.size(); start += 30, ++lineNo) {
      row.clear();
      putZeroPadded(row, m.hour, 2);
      row.put(kTab);
      putZeroPadded(row, v, 2);
      row.put(kTab).i(static_cast<long long>(lineNo), 0).put(kTab);
      for (std::size_t k = start; k < std::min(values.size(), start + 30); ++k) {
        if (values[k]) row.f(*values[k], 7, 1);
        else row.blanks(7);
        row.put(kTab);
      }
      // Short rows are filled up with blanks to 264 characters; a full one with 30 values takes
      // about 248.
      if (row.size() < 264) row.blanks(264 - row.size());
      // The view points into the shared row buffer and holds only until the next row is laid, so a
      // receiver that keeps the text has to copy it.
      put(row.view());
    }
  }
}

void layOuterSurfRow(fortio::RowBuffer& row, const Model& m) {
  row.clear().i(m.hour, 3).put(kTab);
  // Every wall whose odd side faces outdoors. A shading screen has no surface
  // node in the network and takes no part in the balance, so it stands at
  // the outdoor air temperature.
  const float outdoor = m.T[static_cast<std::size_t>(m.nodeCount + 1)];
  for (int w = 1; w <= m.nw; ++w) {
    // Side 2w - 1 is the odd side of wall w; volume 0 stands for the outdoors.
    const Side& s = side(m, 2 * w - 1);
    if (s.volume != 0) continue;
    const float t = wall(m, w).kind == kKindScreen ? outdoor : m.T[static_cast<std::size_t>(s.node)];
    row.f(to_celsius(t), 5, 1).put(kTab);
  }
}

}  // namespace

std::vector<std::string> surf_tmp_rows(const Model& m) {
  std::vector<std::string> rows;
  fortio::RowBuffer row;
  std::vector<std::optional<float>> values;
  // emplace_back builds a string of its own from each view, so the rows survive the reuse of the
  // buffer.
  laySurfTmpRows(m, row, values, [&](std::string_view r) { rows.emplace_back(r); });
  return rows;
}

std::string outer_surf_row(const Model& m) {
  fortio::RowBuffer row;
  layOuterSurfRow(row, m);
  return row.str();
}

void open_surface_files(EngineRun& run, Model& m) {
  // With no volume selected neither file is opened and both flags stay unset, which makes
  // result_writer skip the surface rows.
  if (selectedCount(m) == 0) return;
  // The plane names must be in the model before the heads are made, since both head functions take
  // their column names from m.planes.
  m.planes = read_plane_names(run);
  m.planesRead = !m.planes.empty();
  run.units.open(kSurfTmpUnit, enginelib::work_file_path(run, "Surf_tmp.TXT"), fortio::Status::Replace);
  writeTo(run, kSurfTmpUnit, surf_tmp_head(m));
  // The flag rises once the head is written. Hour rows are written, and the unit is closed at the
  // end of the run, only where it is set.
  m.surfFilesOpen = true;
  // In product mode the outdoor surface file is left out, and outerSurfOpen stays as it was.
  if (run.product_mode) return;
  run.units.open(kOuterSurfUnit, enginelib::work_file_path(run, "OuterSurf_tmp.TXT"), fortio::Status::Replace);
  writeTo(run, kOuterSurfUnit, outer_surf_head(m));
  m.outerSurfOpen = true;
}

// ------------------------------------------------------------ the writer

namespace {

void dayHeading(EngineRun& run, const Model& m) {
  run.listing(" ");
  run.listing("");
  run.listing("");
  run.listing("   Month" + formatI(m.month, 3) + "    Day" + formatI(m.dayOfMonth, 4));
  run.listing("   Hour Ambient   Solar" + std::string("   Temp   Heating   Cooling") + "   Temp   Heating   Cooling");
  run.listing(std::string(18, ' ') + "(Igl)" + std::string(13, ' ') + "(Wh)" + std::string(6, ' ') + "(Wh)" +
              std::string(13, ' ') + "(Wh)" + std::string(6, ' ') + "(Wh)");
}

void hourLine(EngineRun& run, fortio::RowBuffer& l, const Model& m) {
  l.clear().blanks(3).i(m.hour, 2).blanks(4);
  l.f(to_celsius(m.T[static_cast<std::size_t>(m.nodeCount + 1)]), 5, 1).blanks(3);
  l.f(global_irradiance(m), 6, 1);
  for (int v = 1; v <= m.nv; ++v) {
    // Two volumes fit on a line, so volumes 3, 5 and so on start a new one. The 23 blanks equal
    // the width of the hour, ambient and solar part (3 + 2 + 4 + 5 + 3 + 6), which keeps the
    // columns aligned.
    if (v > 2 && v % 2 == 1) {
      run.listing(l.view());
      l.clear().blanks(23);
    }
    const Volume& vol = volume(m, v);
    l.blanks(2);
    l.f(to_celsius(m.T[static_cast<std::size_t>(v)]), 5, 1);
    l.f(vol.heating * kBtuhToW, 10, 0);
    l.f(vol.cooling * kBtuhToW, 10, 0);
  }
  run.listing(l.view());
}

// The caller chooses the statistics; whole only changes the wording of two headings. Heating and
// cooling are converted from Btu here, while temperatures are printed as they were collected.
void summaryTables(EngineRun& run, const Model& m, const std::array<VolumeStats, kMaxVolumes + 1>& stats, bool whole) {
  run.listing("");
  run.listing("");
  run.listing("    SUM OF HEATING AND COOLING (kWh)");
  for (int v = 1; v <= m.nv; ++v) {
    const auto& s = stats[static_cast<std::size_t>(v)];
    run.listing("   VOLUME" + formatI(v, 3) + " HEATING=" + formatF(s.heatingSum * kBtuhToW / 1000.0, 10, 3) +
                "  COOLING=" + formatF(s.coolingSum * kBtuhToW / 1000.0, 10, 3));
  }
  run.listing("");
  run.listing("    MIN AND MAX VALUES FOR HEATING AND COOLING (Wh/h)");
  run.listing("   VOLUME   HEATING                " + std::string(7, ' ') + "COOLING");
  run.listing(std::string(12, ' ') + "MIN          MAX              MIN          MAX");
  for (int v = 1; v <= m.nv; ++v) {
    const auto& s = stats[static_cast<std::size_t>(v)];
    run.listing("   " + formatI(v, 6) + "   " + formatE(s.heatingMin * kBtuhToW, 10, 5) + "   " +
                formatE(s.heatingMax * kBtuhToW, 10, 5) + std::string(7, ' ') + formatE(s.coolingMin * kBtuhToW, 10, 5) +
                "   " + formatE(s.coolingMax * kBtuhToW, 10, 5));
  }
  run.listing("");
  run.listing("");
  run.listing(whole ? "    Average spacetemperature (whole period of simulation)" : "    Average spacetemperature ");
  for (int v = 1; v <= m.nv; ++v) {
    const auto& s = stats[static_cast<std::size_t>(v)];
    // A volume with no hours collected shows a mean of 0 instead of a division by zero.
    const double mean = s.hours > 0 ? s.temperatureSum / s.hours : 0.0;
    run.listing("   Volume" + formatI(v, 3) + " Temperature= " + formatF(mean, 5, 1));
  }
  run.listing("");
  run.listing("");
  run.listing(whole ? "    Min and max temperature (whole period of simulation)" : "    Min and max temperature ");
  for (int v = 1; v <= m.nv; ++v) {
    const auto& s = stats[static_cast<std::size_t>(v)];
    run.listing("   Volume" + formatI(v, 3) + " Min = " + formatF(s.temperatureMin, 5, 1) + " Max = " +
                formatF(s.temperatureMax, 5, 1));
  }
}

}  // namespace

// Writes the part of the results that code asks for; an unknown code does nothing. The hour row
// goes to the listing and to whichever result files are in use, all for the state currently in the
// model.
void result_writer(EngineRun& run, Model& m, int code) {
  switch (code) {
    case kDayHeading:
      dayHeading(run, m);
      break;
    case kHourRow:
      // m.row is shared by all the outputs of the hour. Each layout clears it first, so a row must
      // be written out before the next one is laid.
      hourLine(run, m.row, m);
      if (m.outerSurfOpen) {
        layOuterSurfRow(m.row, m);
        run.units.writeRecord(kOuterSurfUnit, m.row.view());
      }
      if (m.settings.firstOutputVolume >= 1) {
        // Raised before the row is laid, so the first row carries number 1.
        ++m.writtenHours;
        layVolLoadRow(m.row, m, m.writtenHours);
        run.units.writeRecord(kVolLoadUnit, m.row.view());
      }
      // Passes each row straight to the file, and reuses the buffers of the model so that no new
      // ones are needed every hour.
      if (m.surfFilesOpen)
        laySurfTmpRows(m, m.row, m.rowValues, [&](std::string_view r) { run.units.writeRecord(kSurfTmpUnit, r); });
      break;
    case kMonthSummary: {
      run.listing("");
      run.listing("    SUMMARY MONTH " + formatI(m.month, 2) + " :");
      summaryTables(run, m, m.monthStats, false);
      // The month's figures are cleared only after they have been printed, ready for the next
      // month. The run statistics are kept apart and are not touched.
      for (int v = 1; v <= m.nv; ++v) {
        auto& s = m.monthStats[static_cast<std::size_t>(v)];
        s.hours = 0;
        s.heatingSum = s.coolingSum = s.temperatureSum = 0.0;
        // Start values far outside real temperatures, so that the first hour of the next month
        // replaces both.
        s.temperatureMin = 1000.0f;
        s.temperatureMax = -1000.0f;
      }
      break;
    }
    case kRunSummary:
      run.listing("");
      run.listing("    YEARLY SUMMARY :");
      summaryTables(run, m, m.runStats, true);
      break;
    default:
      break;
  }
}

}  // namespace vak
