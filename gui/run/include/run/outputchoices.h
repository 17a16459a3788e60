// What the output-choice form Out_put does with a case's OUTPUT.INP, as
// plain procedures: the volumes and choices its Load shows, the check and
// write of its OK with VAK's mark, and the choices a calculation's run cases
// need. The form and the calculations share them.
#pragma once

#include "foundation/casefiles.h"
#include "run/formmessage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace OutputChoices {

// Title of the message refusing a second comfort volume.
inline constexpr const char* kComfortTitle = "Message";

// The volumes ("1", ...) of the case's elements and the choices OUTPUT.INP
// holds for them (the form's defaults without the file: the monthly
// summary, nothing ticked); `messages` what the form's Load shows while
// reading them.
struct Loaded {
  std::vector<std::string> volumes;
  TORVE1::OutputChoice choice;
  bool noVolumes = false;  // "There are no volumes": nothing to choose
  std::vector<Shade::FormMessage> messages;
};
Loaded Read(const std::filesystem::path& caseFolder);

struct Outcome {
  bool written = false;
  std::vector<Shade::FormMessage> messages;  // in the form's order
};
// The OK: more than one comfort volume is refused, otherwise OUTPUT.INP is
// written and VAK of the case marked to run again.
Outcome Write(const TORVE1::OutputChoice& choice, const std::filesystem::path& caseFolder);

// The choices the result readers need, set in OUTPUT.INP of `caseFolder` as
// the form's Load, the ticks and its OK do: hourly values each day, volume
// results written to Vol_load, the comfort of volume 1, all six quantities
// of volume 1 and, when the case has a second volume, its temperature,
// heating and cooling; every other choice as the file holds it.
Outcome SetRunOptions(const std::filesystem::path& caseFolder);

}  // namespace OutputChoices
