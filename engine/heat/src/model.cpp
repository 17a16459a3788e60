/*
 * Helpers that turn output codes and index pairs into lists and table positions, and the
 * constructor that allocates the model's glazing, blind and shading tables.
 */
#include "vak/model.h"

#include "enginelib/illumination_files.h"

namespace vak {

std::vector<int> output_digits(int code) {
  std::vector<int> digits;
  for_each_output_digit(code, [&](int d) {
    digits.push_back(d);
    return true;
  });
  return digits;
}

// Numbers the pairs i < j of nf spaces row by row from 1: with nf = 4, (1,2) gives 1, (2,3) gives
// 4 and (3,4) gives 6.
int space_pair_index(int nf, int i, int j) { return i * nf + j - nf - i * (i + 1) / 2; }

void Volume::build_pair_lookup() {
  const int n = static_cast<int>(sides.size());
  lookup.assign(static_cast<std::size_t>(n * n), 0);
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= n; ++k)
      lookup[static_cast<std::size_t>((j - 1) * n + (k - 1))] =
          static_cast<std::uint16_t>(enginelib::exchange_pair_index(n, j, k));
  // The lane tables belong to the previous surface list and must not outlive it.
  laneReceivers.clear();
  laneVisible.clear();
  laneLongwave.clear();
}

Model::Model() : tables(enginelib::make_glazing_tables()), blinds(std::make_unique<enginelib::BlindLayerTables>()),
                 shading(std::make_unique<enginelib::ShadingGeometry>()) {}

}  // namespace vak
