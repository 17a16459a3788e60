/*
 * Saves a FactorFile as a sequence of unformatted records and loads it back. The writer checks the
 * whole struct before it touches the unit, then puts out surface headers, origins, axes, volumes
 * with their factor matrices, and last the grid and corner points. The reader takes the records in
 * the same order and uses counts from earlier records to size what follows, so a change to one
 * side needs the same change on the other. Both sides hold the counts to the limits in
 * factor_file. The overload that takes a path opens a unit and hands over to the one that reads
 * from it.
 */
#include "enginelib/factor_file.h"

#include "enginelib/binrec.h"

#include <string>

namespace enginelib {

namespace {

using fortio::Error;
namespace ff = factor_file;

std::string fileName(const fortio::Units& units, int unit) {
  auto path = units.fileOf(unit);
  // A unit without a file name still gets a usable label, such as "unit 11".
  return path.empty() ? "unit " + std::to_string(unit) : path.string();
}

[[noreturn]] void badWrite(const fortio::Units& units, int unit, const std::string& what) {
  throw Error(Error::Kind::Write, "writing " + fileName(units, unit) + ": " + what);
}

// Everything the writer checks before the first record, so a bad struct
// never leaves half a file behind.
void checkForWrite(const fortio::Units& units, int unit, const FactorFile& file) {
  // badWrite throws, so the first violation found ends the check and later tests may rely on the
  // earlier ones.
  auto bad = [&](const std::string& what) { badWrite(units, unit, what); };
  const auto ns = file.surfaces.size();
  if (ns > static_cast<std::size_t>(ff::kMaxSurfaces))
    bad(std::to_string(ns) + " surfaces, at most " + std::to_string(ff::kMaxSurfaces));
  for (std::size_t i = 0; i < ns; ++i) {
    const auto& s = file.surfaces[i];
    const std::string name = "surface " + std::to_string(i + 1);
    if (s.corners.size() > static_cast<std::size_t>(ff::kMaxCorners))
      bad(name + ": " + std::to_string(s.corners.size()) + " corners, at most " + std::to_string(ff::kMaxCorners));
    if (s.grid.size() > static_cast<std::size_t>(ff::kMaxGridPoints))
      bad(name + ": " + std::to_string(s.grid.size()) + " grid points, at most " +
          std::to_string(ff::kMaxGridPoints));
  }
  if (file.volumes.size() > static_cast<std::size_t>(ff::kMaxVolumes))
    bad(std::to_string(file.volumes.size()) + " volumes, at most " + std::to_string(ff::kMaxVolumes));
  std::size_t packed = 0;
  for (std::size_t v = 0; v < file.volumes.size(); ++v) {
    const auto& vol = file.volumes[v];
    const std::string name = "volume " + std::to_string(v + 1);
    const auto n = vol.surfaces.size();
    if (n > static_cast<std::size_t>(ff::kMaxVolumeSurfaces))
      bad(name + ": " + std::to_string(n) + " surfaces, at most " + std::to_string(ff::kMaxVolumeSurfaces));
    // The factors form a full square matrix: a volume with 3 surfaces must bring 9 of them, and
    // one without surfaces none.
    if (vol.factors.size() != n * n)
      bad(name + ": " + std::to_string(vol.factors.size()) + " factors for " + std::to_string(n) + " surfaces");
    // Offsets count matrix elements from 0, without gaps and in volume order. Volumes with 3, 4
    // and 2 surfaces must carry offsets 0, 9 and 25, and packed ends at 29.
    if (vol.offset != static_cast<std::int32_t>(packed))
      bad(name + ": matrix offset " + std::to_string(vol.offset) + ", the packed offset is " + std::to_string(packed));
    for (auto s : vol.surfaces)
      if (s < 1 || static_cast<std::size_t>(s) > ns)
        bad(name + ": surface number " + std::to_string(s) + " outside 1.." + std::to_string(ns));
    packed += n * n;
  }
  if (packed > static_cast<std::size_t>(ff::kMaxFactors))
    bad(std::to_string(packed) + " factor elements, at most " + std::to_string(ff::kMaxFactors));
}

// A count read from the file, checked against its range.
std::int32_t checkedCount(const fortio::RecordParser& rec, std::int32_t value, const char* what, std::int32_t low,
                          std::int32_t high) {
  // Both bounds are allowed values. The check comes before the number is used as a size or stored
  // as a reference, so a damaged count is reported with its record and does not lead to a huge
  // allocation.
  if (value < low || value > high)
    throw Error(Error::Kind::BadValue, std::string(what) + " " + std::to_string(value) + " outside " +
                                           std::to_string(low) + ".." + std::to_string(high) + " in " + rec.where());
  return value;
}

// A record must hold exactly the items its counts call for.
void expectEnd(const fortio::RecordParser& rec) {
  // Leftover bytes mean that the record does not have the expected layout; stopping here keeps the
  // error at the record where it shows first.
  if (rec.remaining() != 0)
    throw Error(Error::Kind::BadValue,
                std::to_string(rec.remaining()) + " bytes more than expected in " + rec.where());
}

}  // namespace

void writ5(fortio::Units& units, int unit, const FactorFile& file) {
  // Must stay ahead of the rewind and the first write, otherwise a refused struct could already
  // have cost the old content of the file.
  checkForWrite(units, unit, file);
  units.rewind(unit);
  const auto ns = static_cast<std::int32_t>(file.surfaces.size());

  units.writeBinary(unit, fortio::RecordBuilder().i4(ns).i4(file.gridCells).bytes());
  for (const auto& s : file.surfaces) {
    fortio::RecordBuilder r;
    r.r4(s.normalRaw[0]).r4(s.normalRaw[1]).r4(s.normalRaw[2]);
    // The corner count comes before the grid count here, while the point record at the end holds
    // grid points before corners. The reader depends on both orders.
    r.i4(static_cast<std::int32_t>(s.corners.size()));
    r.r4(s.gridPointArea);
    r.i4(static_cast<std::int32_t>(s.grid.size()));
    r.r4(s.skyFactor).r4(s.area).i4(s.volume).i4(s.volumePosition);
    units.writeBinary(unit, r.bytes());
  }
  // Origins and axes follow in loops of their own: all headers come first, then all origins, then
  // all axes. Merging the loops would change the file layout.
  for (const auto& s : file.surfaces) units.writeBinary(unit, fortio::RecordBuilder().r4s(s.origin).bytes());
  for (const auto& s : file.surfaces) {
    fortio::RecordBuilder r;
    for (const auto& axis : s.axes) r.r4s(axis);
    units.writeBinary(unit, r.bytes());
  }
  units.writeBinary(unit, fortio::RecordBuilder().i4(static_cast<std::int32_t>(file.volumes.size())).bytes());
  for (const auto& v : file.volumes) {
    units.writeBinary(unit, fortio::RecordBuilder().r4s(v.centre).r4(v.volume).bytes());
    units.writeBinary(unit,
                      fortio::RecordBuilder().i4(v.offset).i4(static_cast<std::int32_t>(v.surfaces.size())).bytes());
    // Written for a volume without surfaces too, as an empty record, because the reader expects
    // one here whatever the count.
    units.writeBinary(unit, fortio::RecordBuilder().i4s(v.surfaces).bytes());
    // Each factor is a record of its own, so a volume with 3 surfaces takes 9 records here.
    for (float f : v.factors) units.writeBinary(unit, fortio::RecordBuilder().r4(f).bytes());
  }
  for (const auto& s : file.surfaces) {
    fortio::RecordBuilder r;
    for (const auto& g : s.grid) r.r4s(g);
    for (const auto& c : s.corners) r.r4s(c);
    units.writeBinary(unit, r.bytes());
  }
  units.endfile(unit);
}

// Reads from where the unit stands and does not rewind, so the caller must have it at the first
// record. The result is built in a local object; an error part way through hands nothing back.
FactorFile read_factor_file(fortio::Units& units, int unit) {
  FactorFile file;
  // The points themselves come in the last records of the file, so both counts are kept per
  // surface until then.
  std::vector<std::int32_t> cornerCounts;
  std::vector<std::int32_t> gridCounts;
  {
    auto rec = fortio::readRecordItems(units, unit);
    const auto ns = checkedCount(rec, rec.i4(), "surface count", 0, ff::kMaxSurfaces);
    file.gridCells = rec.i4();
    expectEnd(rec);
    file.surfaces.resize(static_cast<std::size_t>(ns));
  }
  for (auto& s : file.surfaces) {
    auto rec = fortio::readRecordItems(units, unit);
    for (auto& x : s.normalRaw) x = rec.r4();
    cornerCounts.push_back(checkedCount(rec, rec.i4(), "corner count", 0, ff::kMaxCorners));
    s.gridPointArea = rec.r4();
    gridCounts.push_back(checkedCount(rec, rec.i4(), "grid point count", 0, ff::kMaxGridPoints));
    s.skyFactor = rec.r4();
    s.area = rec.r4();
    s.volume = rec.i4();
    s.volumePosition = rec.i4();
    expectEnd(rec);
  }
  for (auto& s : file.surfaces) {
    auto rec = fortio::readRecordItems(units, unit);
    rec.r4s(s.origin);
    expectEnd(rec);
  }
  for (auto& s : file.surfaces) {
    auto rec = fortio::readRecordItems(units, unit);
    for (auto& axis : s.axes) rec.r4s(axis);
    expectEnd(rec);
  }
  {
    auto rec = fortio::readRecordItems(units, unit);
    const auto nv = checkedCount(rec, rec.i4(), "volume count", 0, ff::kMaxVolumes);
    expectEnd(rec);
    file.volumes.resize(static_cast<std::size_t>(nv));
  }
  // Upper bound for the surface numbers in the volume records; they count from 1, so 0 is refused.
  const auto ns = static_cast<std::int32_t>(file.surfaces.size());
  std::int32_t packed = 0;
  for (auto& v : file.volumes) {
    {
      auto rec = fortio::readRecordItems(units, unit);
      rec.r4s(v.centre);
      v.volume = rec.r4();
      expectEnd(rec);
    }
    std::int32_t n = 0;
    {
      auto rec = fortio::readRecordItems(units, unit);
      v.offset = checkedCount(rec, rec.i4(), "matrix offset", 0, ff::kMaxFactors);
      n = checkedCount(rec, rec.i4(), "volume surface count", 0, ff::kMaxVolumeSurfaces);
      // The total is tested before the matrix is sized and its records are read, so a file with
      // too many factors is refused at the volume that passes the limit. n has already been
      // bounded, which keeps the square small.
      if (packed + n * n > ff::kMaxFactors)
        throw Error(Error::Kind::BadValue, "more than " + std::to_string(ff::kMaxFactors) +
                                               " factor elements in all at " + rec.where());
      packed += n * n;
      expectEnd(rec);
    }
    {
      auto rec = fortio::readRecordItems(units, unit);
      // With n = 0 the record is still consumed but must be empty, and no factor records follow.
      v.surfaces.resize(static_cast<std::size_t>(n));
      for (auto& s : v.surfaces) s = checkedCount(rec, rec.i4(), "surface number", 1, ns);
      expectEnd(rec);
    }
    v.factors.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (auto& f : v.factors) {
      auto rec = fortio::readRecordItems(units, unit);
      f = rec.r4();
      expectEnd(rec);
    }
  }
  for (std::size_t i = 0; i < file.surfaces.size(); ++i) {
    auto& s = file.surfaces[i];
    auto rec = fortio::readRecordItems(units, unit);
    // Sized from the counts of the header loop; index i ties the point record to the surface whose
    // header came at the same place.
    s.grid.resize(static_cast<std::size_t>(gridCounts[i]));
    for (auto& g : s.grid) rec.r4s(g);
    s.corners.resize(static_cast<std::size_t>(cornerCounts[i]));
    for (auto& c : s.corners) rec.r4s(c);
    expectEnd(rec);
  }
  return file;
}

FactorFile read_factor_file(const std::filesystem::path& path) {
  // A table of units local to this call, so its numbers cannot clash with units the caller has
  // open.
  fortio::Units units;
  const int unit = units.freeUnit().value_or(11);
  units.open(unit, path, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  // Set up after the open, so it acts only on a unit that was really opened, and it also closes
  // the unit when reading throws.
  fortio::ScopedClose closer(units, unit);
  return read_factor_file(units, unit);
}

}  // namespace enginelib
