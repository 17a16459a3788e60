// Knowing, without reading a file again, that it has not changed since a
// call read it.
//
// A file's size and times do not tell: a file rewritten within the same
// clock tick with the same size (by a rename that reuses the inode number,
// or in place) keeps them. The kernel's notifications do: every write,
// truncation, attribute change, creation, rename or removal of an entry of
// a watched folder is queued before the system call that made it returns,
// so a change made before a call starts is in the queue when the call
// looks. A FolderWatch holds one notification queue (inotify) and the
// folders it watches. An item read from files is kept with the folders and
// entry names it depends on (names compared under the case folding of
// platform::resolve, since any entry that folds to the same name can change
// what a name resolves to), and poll() drops every item a queued change may
// concern.
//
// Where notifications cannot be trusted the item is not kept, and its files
// are read at every call: no queue (the system's limit reached), a folder on
// a file system not known to be local (another machine's writes to a
// network file system raise no notification here), an entry that is a
// symbolic link or a file with a second name (a write through the other
// name is not seen in the watched folder), a queue that overflowed
// (everything kept is dropped). A folder whose path could come to lead
// elsewhere when a folder above it is renamed (an anchor: the data folder,
// the settings file's folder) is checked by its device and inode at every
// call.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace glazeprops {

class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Something kept while nothing it depends on changed. Started with
  // begin() before its files are read, so that a change during the reading
  // is seen at the next poll; kept() is true from keep() until a change may
  // concern it.
  class Item {
   public:
    bool kept() const { return kept_; }
    void drop();

   private:
    friend class FolderWatch;
    struct Entry {
      int folder = -1;   // watch descriptor
      std::string name;  // folded; empty: any entry of the folder
    };
    struct Anchor {
      std::string path;
      dev_t device = 0;
      ino_t inode = 0;
    };
    bool kept_ = false;
    bool sound_ = false;  // every dependency could be watched
    std::vector<Entry> entries_;
    std::vector<Anchor> anchors_;
  };

  // Whether notifications are available at all.
  bool available() const { return fd_ >= 0; }

  // Starts `item` afresh: not kept, no dependencies.
  void begin(Item& item) const;
  // The entry `name` (any case; empty: every entry) of `folder` (an existing
  // folder, as resolved) must not change; the folder is watched from now
  // on. The item cannot be kept when the folder cannot be watched or lies
  // on a file system not known to be local, or when an entry of that name
  // is a symbolic link or a file with a second name.
  void depend_on(Item& item, const std::filesystem::path& folder, std::string_view name);
  // `folder` must still be the same folder at the next call.
  void anchor(Item& item, const std::filesystem::path& folder) const;
  // Marks the item kept when all its dependencies could be watched.
  void keep(Item& item) const;

  // Reads the queued changes and drops every item that a change may
  // concern, then every item whose anchors no longer lead to the folder
  // they led to (one stat per anchor). `items` are the items of the caller.
  void poll(const std::vector<Item*>& items);

 private:
  struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
  };
  int watch(const std::filesystem::path& folder);

  int fd_ = -1;
  std::map<int, Folder> folders_;  // by watch descriptor
};

}  // namespace glazeprops
