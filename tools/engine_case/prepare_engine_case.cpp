// Lays out the delivered project below a folder with the engine input of one
// of its cases written, for scripts that run the built engines on it:
//   prepare_engine_case ROOT [CASE [SITE]]
// prints the case folder (ending with '/') on standard output.
#include "engine_case.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: prepare_engine_case ROOT [CASE [SITE]]\n";
    return 2;
  }
  try {
    const auto prepared = enginecase::PrepareDeliveredCase(argv[1], argc > 2 ? argv[2] : "Base1",
                                                           argc > 3 ? argv[3] : "Stockholm");
    for (const auto& problem : prepared.problems) std::cerr << problem << '\n';
    if (!prepared.ok()) return 1;
    std::cout << prepared.folder.string() << '\n';
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
