// fuzz_prepare <folder>: the case tree the engine fuzz targets run on and the
// seed corpus of every target, made from the delivered files.
//
//   <folder>/case/     the delivered project with its base case Base1, its
//                      engine input written by the front end's writers,
//                      the whole chain and Comfort run on it. The period is
//                      cut to 1 January, the shortest the engines take, with
//                      its day run once, and the climate file is a copy of
//                      the first two days of the generated one, so that each
//                      engine target's input (and its reading) is as short
//                      as the case allows.
//   <folder>/corpus/<target>/   seeds: the files of that case and of the same
//                      case with an exterior awning (a device line, a product
//                      in Corvane.LIB, the awning's surfaces), the delivered libraries and
//                      the test fixtures, as each target reads them (targets
//                      that take a parameter byte get it in front).
//
// Seeds are added (existing ones of the same name replaced), so what the
// fuzzers found in earlier runs stays in the corpus folders.
#include "comfort/comfort.h"
#include "comfort/comfort_file.h"
#include "enginelib/comfort_base.h"
#include "luxmap/state.h"
#include "pmvmap/settings.h"
#include "engine_case.h"
#include "engine_chain.h"
#include "foundation/dllinput.h"
#include "foundation/tarlo.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/dat4.h"
#include "run/hvaccal.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kClimateDays = 2;
constexpr const char* kSite = "Stockholm";
constexpr const char* kCase = "Base1";

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

class Corpus {
 public:
  explicit Corpus(fs::path root) : root_(std::move(root)) {}
  void add(const std::string& target, const std::string& name, const std::string& content) {
    spill(root_ / target / name, content);
    ++count_[target];
  }
  // The file, when it exists (any letter case).
  void addFile(const std::string& target, const std::string& name, const fs::path& file,
               const std::string& prefix = {}) {
    if (auto found = platform::resolve(file)) add(target, name, prefix + slurp(*found));
  }
  const std::map<std::string, int>& counts() const { return count_; }

 private:
  fs::path root_;
  std::map<std::string, int> count_;
};

std::string crlf(const std::vector<std::string>& lines) { return platform::joinLinesCrlf(lines); }

// The comment lines and the first days of the generated climate file.
std::string climateCut(int days) {
  const auto lines = platform::readTextLines(enginecase::ClimateFolder() / (std::string(kSite) + ".cli")).lines;
  std::vector<std::string> kept;
  int records = 0;
  for (const auto& line : lines) {
    const bool comment = !line.empty() && (line[0] == 'C' || line[0] == 'c');
    if (!comment && ++records > days * 24) break;
    kept.push_back(line);
  }
  return crlf(kept);
}

void setLines(const fs::path& file, const std::map<int, std::string>& values) {
  auto found = platform::resolve(file);
  if (!found) throw std::runtime_error("no " + file.string());
  auto lines = platform::readTextLines(*found).lines;
  for (const auto& [n, v] : values) {
    if (n < 1 || n > static_cast<int>(lines.size())) throw std::runtime_error("short " + file.string());
    lines[static_cast<std::size_t>(n - 1)] = v;
  }
  platform::writeFileAtomic(*found, crlf(lines));
}

// A one-day period, its day run once and the cut climate file; then the
// engine input again.
void shorten(const enginecase::PreparedCase& prepared, const fs::path& root) {
  const fs::path climate = root / "Climate" / (std::string(kSite) + ".cli");
  spill(climate, climateCut(kClimateDays));
  const auto site = platform::readTextLines(*platform::resolve(prepared.folder / "SITE.INP")).lines;
  const std::string year = site.at(5);
  setLines(prepared.folder / "SITE.INP",
           {{5, climate.string()}, {6, year}, {7, "1"}, {8, "1"}, {9, year}, {10, "1"}, {11, "1"}});
  setLines(prepared.folder / "GENPARS.INP", {{6, "1"}});
}

void checkProblems(const std::vector<std::string>& problems, const std::string& what) {
  if (problems.empty()) return;
  std::string text = what + " refused:";
  for (const auto& p : problems) text += "\n  " + p;
  throw std::runtime_error(text);
}

// The delivered case below `root`, shortened, optionally with the awning, the
// window-properties library's files and the chain run.
enginecase::PreparedCase prepareTree(const fs::path& root, bool awning) {
  fs::remove_all(root);
  auto prepared = enginecase::PrepareDeliveredCase(root, kCase, kSite);
  checkProblems(prepared.problems, "the delivered case");
  shorten(prepared, root);
  checkProblems(enginecase::WriteEngineInput(prepared.project, prepared.folder), "the shortened case");
  if (awning) checkProblems(enginecase::AddExteriorAwning(prepared), "the awning");
  fs::create_directories(root / "ZIZOZAR");
  // What the window-properties library reads beside the project's Wndw.Lib.
  spill(prepared.project / "DLLInput.dat", DllInput::DefaultFileText());
  fs::create_directories(prepared.project / "Temporar");
  fs::copy_file(*platform::resolve(prepared.folder / "WSState.dat"), prepared.project / "Temporar" / "WSState.dat",
                fs::copy_options::overwrite_existing);

  const std::vector<enginecase::ChainEngine> chain = {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez},
                                                      {"Vito", vito::run_vito}, {"Vorn", vorn::vorn_body},
                                                      {"Vuna", vuna::run_vuna}, {"Vak", vak::vak_body}};
  if (!enginecase::RunEngines(prepared.folder, chain))
    throw std::runtime_error("the engine chain did not end normally on " + prepared.folder.string());
  if (enginecase::RunEngineIn("Comfort", prepared.folder, comfort::comfort_body) != 0)
    throw std::runtime_error("comfort did not end normally on " + prepared.folder.string());
  return prepared;
}

std::string byte(int value) { return std::string(1, static_cast<char>(value)); }

// The HVAC section of DAT4.DAT from the calendar name on, as the engine's
// calendar reader is handed it.
std::string hvacSection(const fs::path& caseFolder, int volumes) {
  auto lines = EngineInput::HvacSectionLines(EngineInput::ReadHvacCalendar(volumes, caseFolder), volumes);
  if (lines.size() > 2) lines.erase(lines.begin(), lines.begin() + 2);
  return crlf(lines);
}

int wallCountOf(const fs::path& caseFolder) {
  // 1.DAT line 2 starts with the surface count NS (16I5); VITO reads NS / 2 walls.
  const auto lines = platform::readTextLines(caseFolder / "1.DAT").lines;
  return lines.size() > 1 ? std::stoi(lines[1].substr(0, 5)) / 2 : 0;
}

// The seeds of one prepared case; `tag` names the variant.
void caseSeeds(Corpus& c, const enginecase::PreparedCase& p, const fs::path& root, const std::string& tag) {
  const fs::path f = p.folder;
  const fs::path project = p.project;
  const int walls = wallCountOf(f);
  const std::map<std::string, std::vector<std::string>> byFile = {
      {"DAT1.DAT", {"vasp_dat1", "lib_run_headers", "fortio_list"}},
      {"1.DAT", {"vez_1dat", "lib_geometry_1dat"}},
      {"2.DAT", {"vito_2dat"}},
      {"5.DAT", {"vito_5dat", "lib_factor_5dat", "fortio_records"}},
      {"DAT2.DAT", {"vorn_dat2", "fortio_list"}},
      {"3.DAT", {"vorn_3dat", "lib_wall_thermal_3dat"}},
      {"4.DAT", {"lib_plane_echo_4dat"}},
      {"DAT3.DAT", {"vuna_dat3", "lib_run_headers", "fortio_list"}},
      {"7.dat", {"vuna_7dat", "lib_side_geometry_7dat"}},
      {"DAT4.DAT", {"vak_dat4", "lib_run_headers"}},
      {"6.DAT", {"vak_6dat", "lib_exchange_6dat"}},
      {"8.DAT", {"vak_8dat", "lib_wall_network_8dat"}},
      {"9.DAT", {"vak_9dat", "fortio_records"}},
      {"WSState.dat", {"vak_wsstate", "fe_wsstate"}},
      {"ECM.Dat", {"lib_run_headers"}},
      {"Kmfrtbas.DAT", {"comfort_kmfrtbas"}},
      {"Surf_Tmp.TXT", {"comfort_surftmp"}},
      {"Comfort.GGG", {"comfort_ggg", "maps_room_ggg"}},
      {"SURFACE.INP", {"fe_surface_inp"}},
      {"Vol_load.txt", {"fe_vol_load"}},
  };
  for (const auto& [file, targets] : byFile)
    for (const auto& target : targets) c.addFile(target, tag + "-" + file, f / file);

  c.addFile("lib_wall_optics_2dat", tag + "-2.DAT", f / "2.DAT", byte(walls));
  // 9.DAT with the number of sides VAK keeps (those of 6.DAT).
  for (int kept : {walls * 2, walls * 2 - 1, walls}) c.addFile("lib_insolation_9dat", tag + "-9.DAT-" + std::to_string(kept), f / "9.DAT", byte(kept));

  const fs::path wndw = project / "Wndw.Lib";
  for (const char* target : {"vuna_wndwlib", "lib_window_library", "gp_wndwlib", "gp_wndwlib_read"}) c.addFile(target, tag + "-Wndw.Lib", wndw);

  const std::string state = slurp(*platform::resolve(f / "WSState.dat"));
  const auto library = platform::resolve(project / "Corvane.LIB");
  const std::string products = library ? slurp(*library) : std::string();
  c.add("lib_wsstate", tag + "-state+library", state + "#--\n" + products);
  c.add("gp_case", tag + "-state+library", state + "#--\n" + products);
  c.add("gp_case_records", tag + "-state+library", state + "#--\n" + products);
  if (!products.empty()) c.add("fe_shade_library", tag + "-Corvane.LIB", products);

  const std::string site = slurp(*platform::resolve(f / "SITE.INP"));
  const std::string surface = slurp(*platform::resolve(f / "SURFACE.INP"));
  c.add("fe_case_tables_surface", tag + "-SURFACE.INP", surface);
  c.add("fe_case_tables_site", tag + "-SITE.INP", site);
  c.add("fe_case_tables_wsstate", tag + "-WSState.dat", state);

  // The map programs' files as they write them with their defaults.
  {
    pmv::ComfortSettings settings;
    pmv::set_default_settings(settings, 1280, 1024);
    c.add("pmvmap_comfort_ini", tag + "-Comfort.ini", pmv::settings_text(settings));
    c.add("luxmap_daylight_inp", tag + "-daylight.inp", lux::parameter_file_bytes(lux::DaylightParameters{}));
  }
  c.addFile("gp_dllinput", tag + "-DLLInput.dat", project / "DLLInput.dat");
  c.addFile("gp_dllinput_read", tag + "-DLLInput.dat", project / "DLLInput.dat");
  c.addFile("fe_dllinput", tag + "-DLLInput.dat", project / "DLLInput.dat");
  const std::string climate = slurp(root / "Climate" / (std::string(kSite) + ".cli"));
  c.add("vak_climate", tag + "-climate", climate);
  c.add("lib_climate", tag + "-climate", climate);
  c.add("fe_climate_stats", tag + "-climate", byte(0) + climate);
  c.add("lib_hvac", tag + "-hvac", byte(2) + hvacSection(f, 2));

  // Both comfort files as the map programs read them at start-up:
  // Comfort.GGG up to its day count (they read no hour line of it), "#--",
  // Comfort.DDD; pmvmap's with the byte of the diagram kind and its choices
  // in front (global operative temperature; PMV with contours and grids;
  // facing +x with contours).
  {
    const auto ggg = platform::resolve(f / "Comfort.GGG");
    const auto ddd = platform::resolve(f / "Comfort.DDD");
    if (ggg && ddd) {
      auto lines = platform::readTextLines(*ggg).lines;
      std::istringstream header(lines.size() > 1 ? lines[1] : std::string());
      int volume = 0, surfaces = 0;
      double rotation = 0;
      header >> volume >> rotation >> surfaces;
      const std::string records = slurp(*ddd);
      const auto hourLines = records.size() / static_cast<std::size_t>(comfort::comfort_record_length(surfaces));
      lines.resize(lines.size() - std::min(hourLines, lines.size()));
      const std::string both = crlf(lines) + "#--\n" + records;
      c.add("luxmap_daylight_case", tag + "-comfort", both);
      for (const int choice : {6, 7 | 0x30, 0 | 0x10})
        c.add("pmvmap_comfort_case", tag + "-comfort-" + std::to_string(choice), byte(choice) + both);
    }
  }

  // Comfort.DDD: the record length from the surface count in front, then the
  // first day's records.
  if (auto ddd = platform::resolve(f / "Comfort.DDD")) {
    const std::string records = slurp(*ddd);
    for (int surfaces = 1; surfaces <= 36; ++surfaces) {
      const std::size_t length = comfort::comfort_record_length(surfaces);
      if (records.size() % length == 0 && records.size() >= 24 * length) {
        c.add("comfort_ddd", tag + "-DDD-" + std::to_string(surfaces),
              byte(surfaces) + records.substr(0, 24 * length));
        break;
      }
    }
  }
}

// Files of the delivered tree and the test fixtures, by name.
void deliveredSeeds(Corpus& c, const fs::path& source, const fs::path& binary) {
  const std::map<std::string, std::vector<std::string>> byName = {
      {"surface.inp", {"fe_surface_inp", "fe_case_tables_surface"}},
      {"site.inp", {"fe_site_inp", "fe_case_tables_site"}},
      {"genpars.inp", {"fe_genpars_inp"}},
      {"forceven.inp", {"fe_forceven_inp"}},
      {"advconn.inp", {"fe_advconn_inp"}},
      {"fluids.inp", {"fe_fluids_inp"}},
      {"output.inp", {"fe_output_inp"}},
      {"misched.inp", {"fe_misched_inp"}},
      {"thermal.inp", {"fe_thermal_inp"}},
      {"projects.lib", {"fe_projects_lib"}},
      {"cases.lib", {"fe_cases_lib"}},
      {"glasstp.inp", {"fe_glasstp_inp"}},
      {"gastp.inp", {"fe_gastp_inp"}},
      {"wndtp.lib", {"fe_wndtp_lib"}},
      {"walls.lib", {"fe_walls_lib"}},
      {"basewalls.lib", {"fe_walls_lib"}},
      {"opaque.lib", {"fe_opaque_lib"}},
      {"moveins.lib", {"fe_moveins_lib"}},
      {"programtext.dat", {"fe_program_text"}},
      {"wsstate.dat", {"fe_wsstate", "lib_wsstate", "gp_case", "gp_case_records", "fe_case_tables_wsstate"}},
      {"hvac_cal.inp", {"fe_hvac_cal", "fe_hvac_form"}},
      {"smartwstate.dat", {"fe_smart_wstate"}},
      {"totcontrol.dat", {"fe_totcontrol", "fe_totcontrol_roundtrip"}},
      {"dtotcontrol.dat", {"fe_totcontrol", "fe_totcontrol_roundtrip"}},
  };
  const std::pair<fs::path, std::string> tops[] = {{fs::path(CORVANE_DELIVERED_DIR), "data"},
                                                   {source / "tests" / "fixtures", "tests"}};
  for (const auto& [top, prefix] : tops) {
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      if (!e.is_regular_file()) continue;
      const std::string name = platform::foldCase(e.path().filename().string());
      const std::string seedName = fs::relative(e.path(), top).string();
      std::string flat = prefix + "-" + seedName;
      for (auto& ch : flat)
        if (ch == '/') ch = '_';
      if (auto it = byName.find(name); it != byName.end())
        for (const auto& target : it->second) c.addFile(target, flat, e.path());
      if (name.starts_with("shades_") || name.ends_with("corvane.lib") || name == "corvanegrp.lib")
        c.addFile("fe_shade_library", flat, e.path());
      if (name.ends_with("_4.dat"))
        for (int solarOnly : {0, 1}) c.addFile("lib_glass_bands", flat + "-" + std::to_string(solarOnly), e.path(), byte(solarOnly));
      if (name == "sunspectra.dat")
        for (int n : {2, 40, 130}) c.addFile("lib_solar_bands", flat + "-" + std::to_string(n), e.path(), byte(n));
    }
  }
  // The company exports of the fixtures, the four files in one input.
  {
    const fs::path exports = source / "tests" / "fixtures" / "company";
    std::string joined;
    for (const char* name : {"Rubrik.txt", "Yttre.txt", "Mellanliggande.txt", "Invändiga.txt"})
      joined += (joined.empty() ? "" : "#--\n") + slurp(exports / name);
    c.add("fe_company_exports", "tests-company", joined);
  }
  // The first records of the language table (the whole table is about 1 MB).
  const std::string language = slurp(binary / "Language.dat");
  c.add("fe_language", "Language.dat-24", language.substr(0, 24 * 2809));
}

// The edition batch mode's two files: the README's example, with an energy
// block in the catalogue and a change it takes. Each target reads the other
// file from the prepared tree's library folder.
void editionSeeds(Corpus& c, const fs::path& source, const fs::path& library) {
  const auto readme = platform::readTextLines(source / "README.md").lines;
  const auto heredoc = [&readme](const std::string& file) {
    std::vector<std::string> body;
    auto line = std::find(readme.begin(), readme.end(), "    cat > " + file + " <<'EOF'");
    if (line == readme.end()) throw std::runtime_error("README.md shows no " + file);
    for (++line; line != readme.end() && *line != "    EOF"; ++line) body.push_back(line->substr(std::min<std::size_t>(4, line->size())));
    return body;
  };
  std::vector<std::string> catalogue = heredoc(TARLO::kCatalogueFileName);
  std::vector<std::string> changes = heredoc(TARLO::kChangesFileName);
  c.add("fe_tarlo_catalogue", "readme", crlf(catalogue));
  c.add("fe_tarlo_changes", "readme", crlf(changes));
  for (const char* row : {"StartEnergy=1", "detailed,f_detailed,cooling,mbcooltemp,d,,bok",
                          "detailed,f_detailed,day,cmbtempday,li,,bok", "EndEnergy=1"})
    catalogue.push_back(row);
  for (const char* change : {"detailed,cooling,26", "detailed,day,1"}) changes.push_back(change);
  c.add("fe_tarlo_catalogue", "readme-energy", crlf(catalogue));
  c.add("fe_tarlo_changes", "readme-energy", crlf(changes));
  spill(library / TARLO::kCatalogueFileName, crlf(catalogue));
  spill(library / TARLO::kChangesFileName, crlf(changes));
}

// The journal of Comfort.GGG and Comfort.DDD as Comfort writes it, behind
// the byte that says what the folder holds (targets/comfort_together.cpp):
// both files staged, one renamed already, the journal spelled otherwise.
void journalSeeds(Corpus& c) {
  const std::string journal =
      crlf({std::string(enginelib::kComfortGeometryFileName), std::string(comfort::kComfortDirectFileName)});
  for (const auto& [name, flags] : {std::pair{"both-staged", 0x0f}, std::pair{"ddd-staged", 0x0e},
                                    std::pair{"first-run", 0x03}, std::pair{"lower-case", 0x1f}})
    c.add("comfort_together", name, byte(flags) + journal);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  if (argc != 2) {
    std::cerr << "usage: fuzz_prepare <folder>\n";
    return 2;
  }
  try {
    const fs::path out = fs::weakly_canonical(fs::absolute(argv[1]));
    Corpus corpus(out / "corpus");
    // The engine targets run on the base case: with the awning, VAK's
    // shading geometry takes seconds a run under the sanitizers.
    const fs::path withAwning = out / "case-awning";
    const auto awning = prepareTree(withAwning, true);
    caseSeeds(corpus, awning, withAwning, "awning");
    fs::remove_all(withAwning);
    const auto base = prepareTree(out / "case", false);
    caseSeeds(corpus, base, out / "case", "base");
    deliveredSeeds(corpus, CORVANE_SOURCE_DIR, CORVANE_BINARY_DIR);
    editionSeeds(corpus, CORVANE_SOURCE_DIR, out / "case" / "ZIZOZAR");
    journalSeeds(corpus);
    for (const auto& [target, n] : corpus.counts()) std::cout << target << ": " << n << " seeds\n";
    std::cout << "case tree: " << (out / "case").string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "fuzz_prepare: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
