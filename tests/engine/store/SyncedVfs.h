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

namespace eng::test {

class SyncedVfs {
 public:
  SyncedVfs() : owner_(std::this_thread::get_id()) {
    self() = this;
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "dockhop-synced";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = base_;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncedVfs() {
    release();
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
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
  struct File {
    sqlite3_file base;   // our methods
    const char* path;    // SQLite keeps the name alive while the file is open
    sqlite3_file* real;  // the wrapped file, right after this struct
  };

  static SyncedVfs*& self() {
    static SyncedVfs* s = nullptr;
    return s;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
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
    const int rc = real(f)->pMethods->xSync(real(f), flags);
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
      sqlite3_io_methods io{};
      io.iVersion = 3;
      io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
      io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
        return real(f)->pMethods->xRead(real(f), p, n, off);
      };
      io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
        return real(f)->pMethods->xWrite(real(f), p, n, off);
      };
      io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
      io.xSync = &sync;
      io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
      io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
      io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
      io.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return real(f)->pMethods->xCheckReservedLock(real(f), r);
      };
      io.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
      };
      io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
      io.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
      };
      io.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
      };
      io.xShmLock = [](sqlite3_file* f, int off, int n, int fl) {
        return real(f)->pMethods->xShmLock(real(f), off, n, fl);
      };
      io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
      io.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
      io.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
        return real(f)->pMethods->xFetch(real(f), off, n, p);
      };
      io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), off, p);
      };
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
