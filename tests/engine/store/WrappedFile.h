#pragma once
// What the test file systems for SQLite share: a file that wraps the real one, and methods that
// pass every call through to it, of which each file system replaces the few it changes.
#include <sqlite3.h>

namespace eng::test {

struct WrappedFile {
  sqlite3_file base;   // our methods
  const char* path;    // SQLite keeps the name alive while the file is open
  sqlite3_file* real;  // the wrapped file, right after this struct
};

inline sqlite3_file* realFile(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f)->real; }

// Makes vfs the default file system: the current default's, with files wrapped and opened by
// open. Returns the one it replaces, for restoreDefault.
inline sqlite3_vfs* installWrapping(sqlite3_vfs& vfs, const char* name,
                                    int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*)) {
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  vfs = *base;
  vfs.zName = name;
  vfs.szOsFile = static_cast<int>(sizeof(WrappedFile)) + base->szOsFile;
  vfs.pAppData = base;
  vfs.xOpen = open;
  sqlite3_vfs_register(&vfs, 1);
  return base;
}

inline void restoreDefault(sqlite3_vfs& vfs, sqlite3_vfs* base) {
  sqlite3_vfs_unregister(&vfs);
  sqlite3_vfs_register(base, 1);
}

inline sqlite3_io_methods passThroughMethods() {
  sqlite3_io_methods io{};
  io.iVersion = 3;
  io.xClose = [](sqlite3_file* f) { return realFile(f)->pMethods->xClose(realFile(f)); };
  io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return realFile(f)->pMethods->xRead(realFile(f), p, n, off);
  };
  io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    return realFile(f)->pMethods->xWrite(realFile(f), p, n, off);
  };
  io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return realFile(f)->pMethods->xTruncate(realFile(f), n); };
  io.xSync = [](sqlite3_file* f, int fl) { return realFile(f)->pMethods->xSync(realFile(f), fl); };
  io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return realFile(f)->pMethods->xFileSize(realFile(f), n); };
  io.xLock = [](sqlite3_file* f, int l) { return realFile(f)->pMethods->xLock(realFile(f), l); };
  io.xUnlock = [](sqlite3_file* f, int l) { return realFile(f)->pMethods->xUnlock(realFile(f), l); };
  io.xCheckReservedLock = [](sqlite3_file* f, int* r) {
    return realFile(f)->pMethods->xCheckReservedLock(realFile(f), r);
  };
  io.xFileControl = [](sqlite3_file* f, int op, void* a) {
    return realFile(f)->pMethods->xFileControl(realFile(f), op, a);
  };
  io.xSectorSize = [](sqlite3_file* f) { return realFile(f)->pMethods->xSectorSize(realFile(f)); };
  io.xDeviceCharacteristics = [](sqlite3_file* f) {
    return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f));
  };
  io.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
    return realFile(f)->pMethods->xShmMap(realFile(f), pg, sz, ext, p);
  };
  io.xShmLock = [](sqlite3_file* f, int off, int n, int fl) {
    return realFile(f)->pMethods->xShmLock(realFile(f), off, n, fl);
  };
  io.xShmBarrier = [](sqlite3_file* f) { realFile(f)->pMethods->xShmBarrier(realFile(f)); };
  io.xShmUnmap = [](sqlite3_file* f, int del) { return realFile(f)->pMethods->xShmUnmap(realFile(f), del); };
  io.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
    return realFile(f)->pMethods->xFetch(realFile(f), off, n, p);
  };
  io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
    return realFile(f)->pMethods->xUnfetch(realFile(f), off, p);
  };
  return io;
}

}  // namespace eng::test
