#pragma once
// A file system for SQLite that runs out of space on demand: while `full` is set, every write that
// would grow a file fails with SQLITE_FULL (rewrites inside a file's current size still work, as
// on a real full disk). Installed as the default for the lifetime of the object.
#include <sqlite3.h>

#include <cstring>

namespace eng::test {

class FullDiskVfs {
 public:
  static inline bool full = false;

  FullDiskVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "dockhop-full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = base_;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    full = false;
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

 private:
  struct File {
    sqlite3_file base;  // our methods
    sqlite3_file* real;  // the wrapped file, right after this struct
  };

  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? methods() : nullptr;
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
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        if (full && off + n > size) return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), p, n, off);
      };
      io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
      io.xSync = [](sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); };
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

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace eng::test
