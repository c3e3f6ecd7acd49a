#pragma once
// A file system for SQLite that keeps, for every file, what it held at its last sync: what a
// power cut would leave of it, unsynced writes lost. A file first opened here counts as synced as
// it was. While `holdOthers` is set, a sync from any thread but the one that installed this waits
// (the store's background thread does none of its work). Installed as the default for the
// lifetime of the object.
#include <sqlite3.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "WrappedFile.h"

namespace eng::test {

class SyncedVfs {
 public:
  SyncedVfs() : owner_(std::this_thread::get_id()) {
    self() = this;
    base_ = installWrapping(vfs_, "dockhop-synced", &open);
  }
  ~SyncedVfs() {
    release();
    restoreDefault(vfs_, base_);
    self() = nullptr;
  }
  SyncedVfs(const SyncedVfs&) = delete;
  SyncedVfs& operator=(const SyncedVfs&) = delete;

  void holdOthers() {
    std::lock_guard<std::mutex> lock(m_);
    hold_ = true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(m_);
      hold_ = false;
    }
    cv_.notify_all();
  }
  // What the file at path would hold after a power cut now; false if it was never seen.
  bool synced(const std::string& path, std::string& bytes) {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = synced_.find(path);
    if (it == synced_.end()) return false;
    bytes = it->second;
    return true;
  }
  int syncsOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = syncs_.find(path);
    return it == syncs_.end() ? 0 : it->second;
  }

 private:
  using File = WrappedFile;

  static SyncedVfs*& self() {
    static SyncedVfs* s = nullptr;
    return s;
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->path = name;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (name) {
      SyncedVfs* me = self();
      std::lock_guard<std::mutex> lock(me->m_);
      me->synced_.emplace(name, contents(name));
    }
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? methods() : nullptr;
    return rc;
  }

  static int sync(sqlite3_file* f, int flags) {
    SyncedVfs* me = self();
    {
      std::unique_lock<std::mutex> lock(me->m_);
      if (std::this_thread::get_id() != me->owner_) me->cv_.wait(lock, [me] { return !me->hold_; });
    }
    const int rc = realFile(f)->pMethods->xSync(realFile(f), flags);
    const char* path = reinterpret_cast<File*>(f)->path;
    if (rc == SQLITE_OK && path) {
      std::lock_guard<std::mutex> lock(me->m_);
      me->synced_[path] = contents(path);
      ++me->syncs_[path];
    }
    return rc;
  }

  static const sqlite3_io_methods* methods() {
    static const sqlite3_io_methods m = [] {
      sqlite3_io_methods io = passThroughMethods();
      io.xSync = &sync;
      return io;
    }();
    return &m;
  }

  const std::thread::id owner_;
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  std::mutex m_;
  std::condition_variable cv_;
  bool hold_ = false;
  std::map<std::string, std::string> synced_;
  std::map<std::string, int> syncs_;
};

}  // namespace eng::test
