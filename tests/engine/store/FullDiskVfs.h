#pragma once
// A file system for SQLite that runs out of space on demand: while `full` is set, every write that
// would grow a file fails with SQLITE_FULL (rewrites inside a file's current size still work, as
// on a real full disk). Installed as the default for the lifetime of the object.
#include <sqlite3.h>

#include <cstring>

#include "WrappedFile.h"

namespace eng::test {

class FullDiskVfs {
 public:
  static inline bool full = false;

  FullDiskVfs() {
    base_ = installWrapping(vfs_, "dockhop-full-disk", &open);
  }
  ~FullDiskVfs() {
    full = false;
    restoreDefault(vfs_, base_);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

 private:
  using File = WrappedFile;

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->path = name;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? methods() : nullptr;
    return rc;
  }

  static const sqlite3_io_methods* methods() {
    static const sqlite3_io_methods m = [] {
      sqlite3_io_methods io = passThroughMethods();
      io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
        sqlite3_int64 size = 0;
        realFile(f)->pMethods->xFileSize(realFile(f), &size);
        if (full && off + n > size) return SQLITE_FULL;
        return realFile(f)->pMethods->xWrite(realFile(f), p, n, off);
      };
      return io;
    }();
    return &m;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace eng::test
