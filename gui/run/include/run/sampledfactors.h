// VAK keeps the view factors it sampled for the shading screens in the case
// folder (ViewFactors.smp), under the key of the geometry they belong to,
// and takes them in a later run only when that key equals its own geometry's
// bit for bit. The cases of one run that share their plates (the run cases of
// the g-value and detailed calculations are copies of one case) need not
// sample each: the store a case's VAK made or confirmed is copied into a
// later case of the same run whose surface input (DAT1.DAT) is the same byte
// for byte. VAK's key still decides whether the copy is used, so a case whose
// geometry differs in anything the key holds samples afresh all the same.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace EngineInput {

class SampledFactorShare {
 public:
  // The file VAK keeps the sampled factors in.
  static constexpr const char* kStoreFile = "ViewFactors.smp";
  // Off, every case samples for itself (a run to compare with).
  static inline bool enabled = true;

  // Before VAK runs in `folder`: the store of the latest earlier case of
  // this run with the same DAT1.DAT goes in (written whole and synced),
  // unless the folder already holds the same bytes. True when it was copied;
  // a copy that fails leaves the case to sample and is not an error.
  bool BeforeVak(const std::filesystem::path& folder);
  // After VAK ended properly in `folder`: its store (if any) may serve the
  // later cases.
  void AfterVak(const std::filesystem::path& folder);

 private:
  struct Kept {
    std::string surfaces;  // DAT1.DAT
    std::string store;     // ViewFactors.smp
  };
  std::vector<Kept> kept_;
};

}  // namespace EngineInput
