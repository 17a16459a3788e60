// The delivered base case after the whole engine chain and Comfort, made
// once for a suite of tests, and fresh copies of it for the tests that run
// the programs on it. Both are scratch trees that go with the tests: they
// are made where such trees cost least (testenv::scratchFolder), and what is
// written into them is not synced.
#pragma once

#include "comfort/comfort.h"
#include "engine_chain.h"
#include "platform/textfile.h"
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
    const platform::UnsyncedFolders scratch({testenv::scratchFolder()});
    chain_ = new enginecase::PreparedChain(
        "chain", {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez}, {"Vito", vito::run_vito},
                  {"Vorn", vorn::vorn_body}, {"Vuna", vuna::run_vuna}, {"Vak", vak::vak_body}},
        testenv::scratchFolder());
    chainOk_ = chain_->ok && enginecase::RunEngineIn("Comfort", chain_->folder, comfort::comfort_body) == 0;
  }
  static void TearDownTestSuite() {
    delete chain_;
    chain_ = nullptr;
  }

  // A fresh copy of the chain's case for one run.
  struct Copy {
    explicit Copy(const std::filesystem::path& under) : root(under) {}
    testenv::TempDir root;
    std::filesystem::path project, folder;
  };
  // `under`: where the copy is made; a test that races a program's writes
  // makes it in the ordinary temporary folder, where they take as long as
  // on a user's disk.
  static std::unique_ptr<Copy> copyCase(const std::filesystem::path& under = testenv::scratchFolder()) {
    namespace fs = std::filesystem;
    auto c = std::make_unique<Copy>(under);
    fs::copy(chain_->root, c->root.path(), fs::copy_options::recursive);
    c->project = c->root / fs::relative(chain_->project, chain_->root);
    c->folder = c->root / fs::relative(chain_->folder, chain_->root);
    return c;
  }

  inline static enginecase::PreparedChain* chain_ = nullptr;
  inline static bool chainOk_ = false;
};

}  // namespace chaintest
