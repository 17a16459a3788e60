// Compiles and runs a small Fortran program with gfortran, the reference
// for the layouts the I/O kit must reproduce.
#pragma once

#include "test_env.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fortio_oracle {

inline bool haveGfortran() { return std::system("command -v gfortran > /dev/null 2>&1") == 0; }

// Writes `source` to prog.f90 in `dir`, builds and runs it there; returns
// what it wrote to standard output. Throws with the compiler's or the
// program's messages when either fails.
inline std::string runFortran(const std::filesystem::path& dir, const std::string& source) {
  testenv::writeRaw(dir / "prog.f90", source);
  const std::string d = "'" + dir.string() + "'";
  const std::string build = "cd " + d + " && gfortran -ffree-line-length-none -o prog prog.f90 > build.log 2>&1";
  if (std::system(build.c_str()) != 0)
    throw std::runtime_error("gfortran failed:\n" + testenv::readRaw(dir / "build.log"));
  const std::string run = "cd " + d + " && ./prog > out.txt 2> run.log";
  if (std::system(run.c_str()) != 0)
    throw std::runtime_error("the Fortran program failed:\n" + testenv::readRaw(dir / "run.log"));
  return testenv::readRaw(dir / "out.txt");
}

}  // namespace fortio_oracle
