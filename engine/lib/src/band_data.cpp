// Spectral glass files, the solar spectrum and solar weighting.
#include "enginelib/band_data.h"

#include "fortio_numbers.h"
#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

namespace enginelib {

namespace {

constexpr float kMinBandTransmittance = 0.001f;
constexpr int kSolarLine = 7;

// The listing shows a window-model stop between two empty lines.
[[noreturn]] void stopWithMessage(std::string_view text) { stop("\n " + std::string(text) + "\n"); }

int freeUnitOrStop(const EngineRun& run) {
  const auto unit = run.units.freeUnit();
  if (!unit) stopWithMessage("Error in read_surfdata:Can't find free unit");
  return *unit;
}

std::string libraryFolder(std::string_view libraryPath) {
  const auto slash = libraryPath.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(libraryPath.substr(0, slash + 1));
}

[[noreturn]] void endsEarly(const std::string& path, long line, std::string_view what) {
  throw fortio::Error(fortio::Error::Kind::EndOfFile,
                      path + ": the file ends after line " + std::to_string(line) + ", before " + std::string(what));
}

// Reads and drops one line; the end of the file is an input error.
void dropLine(fortio::Units& units, int unit, const std::string& path, std::string_view what) {
  if (!units.readRecord(unit)) endsEarly(path, units.recordNumber(unit), what);
}


bool atEnd(fortio::Units& units, int unit) {
  if (!units.readRecord(unit)) return true;
  units.backspace(unit);
  return false;
}

// The records of a file's bytes, split as Units::readRecord splits them.
class Records {
 public:
  explicit Records(std::string_view data) : data_(data) {}
  std::optional<std::string_view> next() {
    if (offset_ >= data_.size()) return std::nullopt;
    const std::size_t lf = data_.find('\n', offset_);
    const std::size_t end = lf == std::string_view::npos ? data_.size() : lf;
    std::string_view record = data_.substr(offset_, end - offset_);
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    offset_ = lf == std::string_view::npos ? data_.size() : lf + 1;
    return record;
  }
  bool atEnd() const { return offset_ >= data_.size(); }

 private:
  std::string_view data_;
  std::size_t offset_ = 0;
};

// The first values.size() values of a plain record: values separated by
// blanks or TABs only, no comma, slash, quote or repeat count, and enough
// of them on the record. A list-directed read of that many values takes
// exactly these from such a record and passes over the rest; false for any
// other record.
bool plainValues(std::string_view record, std::span<std::string_view> values) {
  std::size_t count = 0;
  std::size_t start = 0;
  bool inValue = false;
  for (std::size_t pos = 0; pos <= record.size(); ++pos) {
    const char c = pos < record.size() ? record[pos] : ' ';
    switch (c) {
      case ',': case '/': case '\'': case '"': case '*': return false;
      case ' ': case '\t':
        if (inValue && count < values.size()) values[count++] = record.substr(start, pos - start);
        inValue = false;
        break;
      default:
        if (!inValue) start = pos;
        inValue = true;
        break;
    }
  }
  return count == values.size();
}

// A value as the list reader converts it; false where it would refuse it.
bool plainInt(std::string_view text, int& out) {
  std::int32_t value = 0;
  if (fortio::detail::parseInt(text, false, value) != fortio::detail::NumberResult::Ok) return false;
  out = value;
  return true;
}
bool plainReal(std::string_view text, float& out) {
  return fortio::detail::parseInputReal(text, 0, false, out) == fortio::detail::NumberResult::Ok;
}

// A glass file read from its bytes in one pass, when every record read is
// plain and converts, and the file reads to its end without a stop: then the
// record-by-record read below gives the same data. Nothing otherwise, and
// that read runs to give its data or its error.
std::optional<SpectralGlassData> plainGlassFile(std::string_view bytes, bool solarOnly) {
  Records records(bytes);
  for (int line = 1; line < kSolarLine; ++line)
    if (!records.next()) return std::nullopt;
  SpectralGlassData data;
  std::array<std::string_view, 4> v;
  const auto solar = records.next();
  if (!solar || !plainValues(*solar, v) || !plainInt(v[0], data.coating_class) || !plainReal(v[1], data.solar_t) ||
      !plainReal(v[2], data.solar_rf) || !plainReal(v[3], data.solar_rb))
    return std::nullopt;
  if (solarOnly) return data;
  if (!records.next() || records.atEnd()) return std::nullopt;
  while (const auto record = records.next()) {
    if (data.band_count == kMaxBands) return std::nullopt;
    const int band = ++data.band_count;
    float t = 0.0f;
    // The wavelength (v[0]) is passed over unread, as below.
    if (!plainValues(*record, v) || !plainReal(v[1], t) || !plainReal(v[2], data.rf[band]) ||
        !plainReal(v[3], data.rb[band]))
      return std::nullopt;
    data.t[band] = std::max(t, kMinBandTransmittance);
  }
  return data;
}

}  // namespace

namespace {

std::string_view withoutTrailingBlanks(std::string_view name) {
  const auto last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

}  // namespace

std::string spectral_glass_path(std::string_view libraryPath, std::string_view glassName) {
  return libraryFolder(libraryPath) + "SpectralData/" + std::string(withoutTrailingBlanks(glassName)) + "_4.dat";
}

std::string spectral_glass_name_problem(std::string_view glassName) {
  const std::string_view name = withoutTrailingBlanks(glassName);
  if (platform::isPlainFileName(name)) return {};
  return "name \"" + std::string(name) +
         "\" is not a plain file name in the folder SpectralData (a name without \"/\", \"\\\" and \"..\")";
}

std::string solar_spectrum_path(std::string_view libraryPath) {
  return libraryFolder(libraryPath) + "SpectralData/SunSpectra.dat";
}

SpectralGlassData read_spectral_glass_file(EngineRun& run, const std::string& path, bool solarOnly) {
  const int unit = freeUnitOrStop(run);
  fortio::Units& units = run.units;
  units.open(unit, path, fortio::Status::Old);
  const fortio::ScopedClose closeFile(units, unit);
  if (auto plain = plainGlassFile(units.contents(unit), solarOnly)) return *std::move(plain);

  SpectralGlassData data;
  for (int line = 1; line < kSolarLine; ++line) dropLine(units, unit, path, "line 7 (the solar values)");
  {
    auto record = units.list(unit);
    data.coating_class = record.readInt();
    data.solar_t = record.readReal();
    data.solar_rf = record.readReal();
    data.solar_rb = record.readReal();
  }
  if (solarOnly) return data;

  dropLine(units, unit, path, "the band lines");
  if (atEnd(units, unit)) endsEarly(path, units.recordNumber(unit), "the first band line");
  while (!atEnd(units, unit)) {
    if (data.band_count == kMaxBands) stopWithMessage("Number of spectras exceeded");
    const int band = ++data.band_count;
    auto record = units.list(unit);
    record.skip();  // the wavelength: bands pair with the solar spectrum's lines
    data.t[band] = std::max(record.readReal(), kMinBandTransmittance);
    data.rf[band] = record.readReal();
    data.rb[band] = record.readReal();
  }
  return data;
}

WeightedAverage solar_weighted_average(const BandValues& wavelength, const BandValues& irradiance,
                                       const BandValues& values, int n) {
  // Trapezoid rule over the wavelength grid, weighted by the irradiance.
  float s = 0.0f;
  float sumN = 0.0f;
  for (int k = 1; k < n; ++k) {
    const float half = 0.5f * (wavelength[k + 1] - wavelength[k]);
    s += half * (values[k] * irradiance[k] + values[k + 1] * irradiance[k + 1]);
    sumN += half * (irradiance[k] + irradiance[k + 1]);
  }
  if (!(sumN > 0.0f)) return {};
  return {true, s / sumN};
}

void load_solar_spectrum(EngineRun& run, GlazingTables& tables, int n) {
  const std::string path = solar_spectrum_path(tables.library_path);
  if (!platform::resolve(path)) stopWithMessage("File with solar spectras is missing");
  const int unit = freeUnitOrStop(run);
  fortio::Units& units = run.units;
  units.open(unit, path, fortio::Status::Old);
  const fortio::ScopedClose closeFile(units, unit);
  SolarSpectrum& spectrum = tables.spectrum;
  spectrum.spectrum_loaded = false;
  spectrum.line_count = 0;
  const int lines = std::clamp(n, 0, kMaxBands);
  // Plain records (see plainValues) are read from the bytes in one pass;
  // from the first other record on, record by record.
  Records records(units.contents(unit));
  int plain = 0;
  std::array<std::string_view, 2> v;
  for (int k = 1; k <= lines; ++k) {
    const auto record = records.next();
    float wavelength = 0.0f, irradiance = 0.0f;
    if (!record || !plainValues(*record, v) || !plainReal(v[0], wavelength) || !plainReal(v[1], irradiance)) break;
    spectrum.wavelength[k] = wavelength;
    spectrum.irradiance[k] = irradiance;
    spectrum.line_count = plain = k;
  }
  if (plain < lines)
    for (int k = 1; k <= plain; ++k) units.readRecord(unit);
  for (int k = plain + 1; k <= lines; ++k) {
    auto record = units.list(unit);
    spectrum.wavelength[k] = record.readReal();
    spectrum.irradiance[k] = record.readReal();
    spectrum.line_count = k;
  }
  spectrum.spectrum_loaded = true;
}

float spectral_average(EngineRun& run, GlazingTables& tables, const BandValues& values, int n) {
  const int bands = std::clamp(n, 0, kMaxBands);
  if (!tables.spectrum.spectrum_loaded || tables.spectrum.line_count < bands) load_solar_spectrum(run, tables, bands);
  const WeightedAverage average =
      solar_weighted_average(tables.spectrum.wavelength, tables.spectrum.irradiance, values, bands);
  if (!average.integrated) stopWithMessage("Could not integrate, sumn equal 0");
  return average.value;
}

}  // namespace enginelib
