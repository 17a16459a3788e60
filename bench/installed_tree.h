// The build installed into a temporary home for a benchmark (`cmake
// --install` into <home>/Corvane), made once and removed at the end. The
// environment variable CORVANE_BENCH_BUILD names another build folder to
// install instead (an earlier build, to compare with in the same minutes).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct InstalledTree {
  std::filesystem::path root, home, system;
  bool ok = false;
  // `name` starts the temporary folder's name.
  explicit InstalledTree(const char* name) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(folder.data())) return;
    root = folder;
    home = root / "home";
    system = home / "Corvane";
    fs::create_directories(home);
    const char* other = std::getenv("CORVANE_BENCH_BUILD");
    const std::string build = other && *other ? other : CORVANE_BINARY_DIR;
    const std::string command = std::string("\"") + CORVANE_CMAKE_COMMAND + "\" --install \"" + build +
                                "\" --prefix \"" + system.string() + "\" > \"" + (root / "install.log").string() +
                                "\" 2>&1";
    ok = std::system(command.c_str()) == 0 && fs::exists(system / "corvane");
  }
  ~InstalledTree() {
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;
  // The settings file of the tree's user.
  std::filesystem::path registry() const { return root / "registry.ini"; }
  // The installed program in the edition batch mode without a display, with
  // `more` after its first argument (" 2": the detailed calculation); its
  // exit status, -1 when it did not exit.
  int runBatch(const char* more = "") const {
    const std::string command = "cd \"" + root.string() + "\" && HOME=\"" + home.string() + "\" CORVANE_REGISTRY=\"" +
                                registry().string() + "\" QT_QPA_PLATFORM=offscreen \"" +
                                (system / "corvane").string() + "\" TARLO-CORVANE" + more + " > /dev/null 2> \"" +
                                (root / "stderr.txt").string() + "\"";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // A file of the library folder, CR LF lines.
  void write(const char* name, const std::vector<std::string>& lines) const {
    std::ofstream out(system / "ZIZOZAR" / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
};
