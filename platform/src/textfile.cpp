#include "platform/textfile.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

void setError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

std::string reason(int err) { return std::generic_category().message(err); }

// The process umask, read without changing it (a umask(2) round trip would
// race with other threads creating files).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      try {
        return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
      } catch (...) {
        break;
      }
    }
  }
  return 022;
}

bool writeAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename has happened already
  ::close(fd);
}

}  // namespace

bool writeFileAtomic(const fs::path& target, std::string_view bytes, std::string* error) {
  fs::path file = resolveForWrite(target);
  const std::string shown = file.string();
  if (file.empty() || file.filename().empty() || file.filename() == "." ||
      file.filename() == "..") {
    setError(error, "cannot write '" + target.string() + "': not a file name");
    return false;
  }

  // Keep a symbolic link: replace what it points to.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(file, ec))) {
    const fs::path real = fs::weakly_canonical(file, ec);
    if (!ec) file = real;
  }

  struct stat old {};
  bool replacing = false;
  if (::stat(file.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      setError(error, "cannot write '" + shown + "': it is a folder");
      return false;
    }
    replacing = true;
  }

  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::string tmpl = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    setError(error, "cannot write '" + shown + "': cannot create a temporary file in '" +
                        folder.string() + "': " + reason(errno));
    return false;
  }

  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmpl.c_str());
    setError(error, "cannot write '" + shown + "': " + what + ": " + reason(err));
    return false;
  };

  int err = 0;
  if (!writeAll(fd, bytes, err)) return fail("write failed", err);
  const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~currentUmask());
  if (replacing && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only possible as root or for one's own group; keeping the owner is best effort.
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set permissions", errno);
  if (::fsync(fd) != 0) return fail("flush to disk failed", errno);
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(tmpl.c_str());
    setError(error, "cannot write '" + shown + "': close failed: " + reason(e));
    return false;
  }
  if (::rename(tmpl.c_str(), file.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmpl.c_str());
    setError(error, "cannot write '" + shown + "': rename failed: " + reason(e));
    return false;
  }
  syncFolder(folder);
  return true;
}

std::optional<std::string> readFile(const fs::path& p, std::string* error) {
  const auto found = resolve(p);
  if (!found) {
    setError(error, "cannot read '" + p.string() + "': no such file");
    return std::nullopt;
  }
  const std::string shown = found->string();
  const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, "cannot read '" + shown + "': " + reason(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    setError(error, "cannot read '" + shown + "': it is a folder");
    return std::nullopt;
  }
  std::string content;
  if (st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      setError(error, "cannot read '" + shown + "': " + reason(e));
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.emplace_back(text.substr(start, i - start));
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

std::string joinLinesCrlf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

AtomicTextWriter& AtomicTextWriter::line(std::string_view text) {
  content_ += text;
  content_ += "\r\n";
  return *this;
}

AtomicTextWriter& AtomicTextWriter::write(std::string_view bytes) {
  content_ += bytes;
  return *this;
}

bool AtomicTextWriter::commit(std::string* error) const {
  return writeFileAtomic(target_, content_, error);
}

TextLines readTextLines(const std::filesystem::path& file) {
  TextLines out;
  out.path = file;
  const auto found = resolve(file);
  if (!found) return out;
  out.path = *found;
  const auto content = readFile(*found, &out.error);
  if (!content) return out;
  out.present = true;
  out.lines = splitLines(*content);
  return out;
}

}  // namespace platform
