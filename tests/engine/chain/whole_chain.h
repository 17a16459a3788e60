// The delivered base case after the whole engine chain and Comfort, made
// once for a suite of tests, and fresh copies of it for the tests that run
// the built programs on it.
#pragma once

#include "comfort/comfort.h"
#include "engine_chain.h"
#include "test_env.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace chaintest {

class WholeChain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new enginecase::PreparedChain(
        "chain", {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez}, {"Vito", vito::run_vito},
                  {"Vorn", vorn::vorn_body}, {"Vuna", vuna::run_vuna}, {"Vak", vak::vak_body}});
    chainOk_ = chain_->ok && enginecase::RunEngineIn("Comfort", chain_->folder, comfort::comfort_body) == 0;
  }
  static void TearDownTestSuite() {
    delete chain_;
    chain_ = nullptr;
  }

  // A fresh copy of the chain's case for one run.
  struct Copy {
    testenv::TempDir root;
    std::filesystem::path project, folder;
  };
  static std::unique_ptr<Copy> copyCase() {
    namespace fs = std::filesystem;
    auto c = std::make_unique<Copy>();
    fs::copy(chain_->root, c->root.path(), fs::copy_options::recursive);
    c->project = c->root / fs::relative(chain_->project, chain_->root);
    c->folder = c->root / fs::relative(chain_->folder, chain_->root);
    return c;
  }

  inline static enginecase::PreparedChain* chain_ = nullptr;
  inline static bool chainOk_ = false;
};

}  // namespace chaintest
