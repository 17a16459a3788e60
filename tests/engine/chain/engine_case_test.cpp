/*
 * Prepares the delivered case in a temporary folder and checks that the engine input files resolve
 * and that the climate file path written in DAT4.DAT exists on disk.
 */
#include "engine_case.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/textfile.h"
#include "test_env.h"

namespace {

TEST(EngineCase, DeliveredBaseCaseGetsItsWholeEngineInput) {
  testenv::TempDir root;
  auto prepared = enginecase::PrepareDeliveredCase(root.path());
  for (const auto& p : prepared.problems) ADD_FAILURE() << p;
  for (const char* name : {"ECM.Dat", "DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"})
    EXPECT_TRUE(platform::resolve(prepared.folder / name)) << name;
  EXPECT_TRUE(platform::resolve(prepared.project / "Wndw.Lib"));
  // DAT4 names the generated climate file, which exists.
  auto dat4 = platform::readFile(*platform::resolve(prepared.folder / "DAT4.DAT"));
  ASSERT_TRUE(dat4);
  auto at = dat4->find("Stockholm.cli");
  ASSERT_NE(at, std::string::npos);
  // The path runs from its line's start through the 13 characters of "Stockholm.cli"; on the first
  // line rfind gives npos, and adding 1 wraps to 0.
  auto start = dat4->rfind('\n', at) + 1;
  EXPECT_TRUE(std::filesystem::exists(dat4->substr(start, at + 13 - start)));
}

}  // namespace
