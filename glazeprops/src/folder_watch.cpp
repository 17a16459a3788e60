// Notifications of changed files for the window-properties library's reuse
// of what a call read.
#include "glazeprops/folder_watch.h"

#include "platform/paths.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace glazeprops {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kEntryChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CREATE | IN_DELETE;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

// File systems on which every change of a file is made through this
// machine's kernel, so that it raises a notification here.
bool local_file_system(const fs::path& folder) {
  struct statfs info {};
  if (::statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0xF2F52010UL:  // f2fs
    case 0x794C7630UL:  // overlay
    case 0x2FC12FC1UL:  // zfs
    case 0x52654973UL:  // reiserfs
    case 0x3153464AUL:  // jfs
    case 0x4D44UL:      // vfat
    case 0x2011BAB0UL:  // exfat
    case 0x7366746EUL:  // ntfs3
      return true;
    default:
      return false;
  }
}

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return Identity{info.st_dev, info.st_ino};
}

// An entry whose changes all show in its folder: not a symbolic link, and a
// file with no second name.
bool plain_entry(const fs::path& entry) {
  struct stat info {};
  if (::lstat(entry.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISLNK(info.st_mode)) return false;
  return !S_ISREG(info.st_mode) || info.st_nlink == 1;
}

}  // namespace

void FolderWatch::Item::drop() {
  kept_ = false;
  sound_ = false;
  entries_.clear();
  anchors_.clear();
}

FolderWatch::FolderWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void FolderWatch::begin(Item& item) const {
  item.drop();
  item.sound_ = available();
}

int FolderWatch::watch(const fs::path& folder) {
  if (fd_ < 0) return -1;
  const auto before = identity_of(folder);
  if (!before || !local_file_system(folder)) return -1;
  const int wd = ::inotify_add_watch(fd_, folder.c_str(), kEntryChanges | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  if (wd < 0) return -1;
  // The watch must be on the folder the path led to before and after.
  if (identity_of(folder) != before) return -1;
  folders_[wd] = Folder{before->device, before->inode};
  return wd;
}

void FolderWatch::depend_on(Item& item, const fs::path& folder, std::string_view name) {
  if (!item.sound_) return;
  const int wd = watch(folder);
  if (wd < 0) {
    item.sound_ = false;
    return;
  }
  if (name.empty()) {
    for (const fs::path& entry : platform::listFolder(folder)) {
      if (!plain_entry(entry)) item.sound_ = false;
    }
  } else if (const auto found = platform::resolve(folder / std::string(name))) {
    if (!plain_entry(*found)) item.sound_ = false;
  }
  item.entries_.push_back({wd, platform::foldCase(name)});
}

void FolderWatch::anchor(Item& item, const fs::path& folder) const {
  if (!item.sound_) return;
  const auto now = identity_of(folder);
  if (!now) {
    item.sound_ = false;
    return;
  }
  item.anchors_.push_back({folder.string(), now->device, now->inode});
}

void FolderWatch::keep(Item& item) const { item.kept_ = item.sound_; }

void FolderWatch::poll(const std::vector<Item*>& items) {
  const auto dropIf = [&](auto concerns) {
    for (Item* item : items) {
      if (!item->kept_) continue;
      if (std::any_of(item->entries_.begin(), item->entries_.end(), concerns)) item->drop();
    }
  };
  if (fd_ >= 0) {
    alignas(inotify_event) std::array<char, 16384> buffer;
    while (true) {
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;  // nothing more queued (EAGAIN), or the queue cannot be read
      }
      for (ssize_t at = 0; at < n;) {
        inotify_event event{};
        std::memcpy(&event, buffer.data() + at, sizeof event);
        const std::string_view name(buffer.data() + at + sizeof event,
                                    event.len == 0 ? 0 : ::strnlen(buffer.data() + at + sizeof event, event.len));
        at += static_cast<ssize_t>(sizeof event + event.len);
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
          for (Item* item : items) item->drop();
          continue;
        }
        const int wd = event.wd;
        if ((event.mask & kFolderGone) != 0) {
          dropIf([wd](const Item::Entry& e) { return e.folder == wd; });
          if ((event.mask & IN_IGNORED) == 0) ::inotify_rm_watch(fd_, wd);
          folders_.erase(wd);
          continue;
        }
        const std::string folded = platform::foldCase(name);
        dropIf([&](const Item::Entry& e) { return e.folder == wd && (e.name.empty() || e.name == folded); });
      }
    }
  }
  // The anchors, each path looked at once.
  std::map<std::string, std::optional<Identity>> seen;
  for (Item* item : items) {
    if (!item->kept_) continue;
    for (const Item::Anchor& a : item->anchors_) {
      auto it = seen.find(a.path);
      if (it == seen.end()) it = seen.emplace(a.path, identity_of(a.path)).first;
      if (it->second != Identity{a.device, a.inode}) {
        item->drop();
        break;
      }
    }
  }
}

}  // namespace glazeprops
