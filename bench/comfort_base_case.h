// The delivered base case run once through the engine chain and Comfort, for
// the benchmarks of the map programs (one per executable, made at first use).
#pragma once

#include "comfort/comfort.h"
#include "engine_chain.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <memory>

namespace benchcase {

struct BaseCase {
  std::unique_ptr<enginecase::PreparedChain> chain;
  bool ok = false;
};

inline BaseCase& comfortBaseCase(const char* tag) {
  static BaseCase base = [tag] {
    BaseCase b;
    b.chain = std::make_unique<enginecase::PreparedChain>(
        tag, std::vector<enginecase::ChainEngine>{{"Vasp", vasp::run_vasp},
                                                  {"Vez", vez::run_vez},
                                                  {"Vito", vito::run_vito},
                                                  {"Vorn", vorn::vorn_body},
                                                  {"Vuna", vuna::run_vuna},
                                                  {"Vak", vak::vak_body},
                                                  {"Comfort", comfort::comfort_body}});
    b.ok = b.chain->ok;
    return b;
  }();
  return base;
}

}  // namespace benchcase
