/* A preload library for the power-loss soak: logs every write, truncation, sync, rename and
 * removal the game makes to files in DOCKHOP_WRITELOG_DIR, in order, to DOCKHOP_WRITELOG.
 * One line an operation: "W path offset hex", "T path size", "S path", "R from to", "U path". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define MAXFD 1024
static char* paths[MAXFD];
static int logfd = -2;
static const char* dir;

static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

static int watching(const char* path) {
  if (logfd == -2) {
    const char* file = getenv("DOCKHOP_WRITELOG");
    dir = getenv("DOCKHOP_WRITELOG_DIR");
    int (*o)(const char*, int, ...) = real("open");
    logfd = file && dir ? o(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }
  return logfd >= 0 && path && strncmp(path, dir, strlen(dir)) == 0;
}

static void emit(const char* head, const void* data, size_t n) {
  static const char hex[] = "0123456789abcdef";
  size_t hl = strlen(head);
  char* line = malloc(hl + 2 * n + 2);
  if (!line) return;
  memcpy(line, head, hl);
  const unsigned char* p = data;
  for (size_t i = 0; i < n; ++i) {
    line[hl + 2 * i] = hex[p[i] >> 4];
    line[hl + 2 * i + 1] = hex[p[i] & 15];
  }
  line[hl + 2 * n] = '\n';
  ssize_t (*w)(int, const void*, size_t) = real("write");
  w(logfd, line, hl + 2 * n + 1);
  free(line);
}

static void track(int fd, const char* path) {
  if (fd < 0 || fd >= MAXFD) return;
  free(paths[fd]);
  paths[fd] = NULL;
  if (!watching(path)) return;
  char abs[PATH_MAX];
  paths[fd] = strdup(realpath(path, abs) ? abs : path);
}

static const char* pathOf(int fd) { return fd >= 0 && fd < MAXFD ? paths[fd] : NULL; }

#define OPEN_LIKE(name, ...)                                          \
  int name(__VA_ARGS__, int flags, ...) {                             \
    mode_t mode = 0;                                                  \
    if (flags & (O_CREAT | O_TMPFILE)) {                              \
      va_list ap;                                                     \
      va_start(ap, flags);                                            \
      mode = va_arg(ap, mode_t);                                      \
      va_end(ap);                                                     \
    }

OPEN_LIKE(open, const char* path)
  int (*f)(const char*, int, ...) = real("open");
  int fd = f(path, flags, mode);
  track(fd, path);
  return fd;
}
OPEN_LIKE(open64, const char* path)
  int (*f)(const char*, int, ...) = real("open64");
  int fd = f(path, flags, mode);
  track(fd, path);
  return fd;
}
OPEN_LIKE(openat, int at, const char* path)
  int (*f)(int, const char*, int, ...) = real("openat");
  int fd = f(at, path, flags, mode);
  track(fd, path);
  return fd;
}
OPEN_LIKE(openat64, int at, const char* path)
  int (*f)(int, const char*, int, ...) = real("openat64");
  int fd = f(at, path, flags, mode);
  track(fd, path);
  return fd;
}

int close(int fd) {
  int (*f)(int) = real("close");
  if (fd >= 0 && fd < MAXFD) {
    free(paths[fd]);
    paths[fd] = NULL;
  }
  return f(fd);
}

static void logWrite(int fd, const void* buf, ssize_t n, off_t at) {
  const char* p = pathOf(fd);
  if (!p || n <= 0) return;
  char head[PATH_MAX + 64];
  snprintf(head, sizeof head, "W %s %lld ", p, (long long)at);
  emit(head, buf, (size_t)n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  ssize_t (*f)(int, const void*, size_t, off_t) = real("pwrite");
  ssize_t r = f(fd, buf, n, at);
  logWrite(fd, buf, r, at);
  return r;
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  ssize_t (*f)(int, const void*, size_t, off_t) = real("pwrite64");
  ssize_t r = f(fd, buf, n, at);
  logWrite(fd, buf, r, at);
  return r;
}
ssize_t write(int fd, const void* buf, size_t n) {
  ssize_t (*f)(int, const void*, size_t) = real("write");
  off_t at = pathOf(fd) ? lseek(fd, 0, SEEK_CUR) : 0;
  ssize_t r = f(fd, buf, n);
  if (pathOf(fd) && (fcntl(fd, F_GETFL) & O_APPEND)) at = lseek(fd, 0, SEEK_CUR) - r;
  logWrite(fd, buf, r, at);
  return r;
}

static void logPath(const char* op, const char* a, const char* b) {
  char head[2 * PATH_MAX + 16];
  snprintf(head, sizeof head, b ? "%s %s %s" : "%s %s", op, a, b);
  emit(head, "", 0);
}

int ftruncate(int fd, off_t size) {
  int (*f)(int, off_t) = real("ftruncate");
  int r = f(fd, size);
  if (r == 0 && pathOf(fd)) {
    char n[32];
    snprintf(n, sizeof n, "%lld", (long long)size);
    logPath("T", pathOf(fd), n);
  }
  return r;
}
int ftruncate64(int fd, off_t size) { return ftruncate(fd, size); }
int fsync(int fd) {
  int (*f)(int) = real("fsync");
  int r = f(fd);
  if (r == 0 && pathOf(fd)) logPath("S", pathOf(fd), NULL);
  return r;
}
int fdatasync(int fd) {
  int (*f)(int) = real("fdatasync");
  int r = f(fd);
  if (r == 0 && pathOf(fd)) logPath("S", pathOf(fd), NULL);
  return r;
}

static char* absolute(const char* p, char* buf) {
  if (p[0] == '/') return (char*)p;
  if (!getcwd(buf, PATH_MAX)) return (char*)p;
  strncat(buf, "/", PATH_MAX - strlen(buf) - 1);
  strncat(buf, p, PATH_MAX - strlen(buf) - 1);
  return buf;
}

int rename(const char* from, const char* to) {
  int (*f)(const char*, const char*) = real("rename");
  char a[PATH_MAX], b[PATH_MAX];
  int r = f(from, to);
  if (r == 0 && watching(absolute(to, b))) logPath("R", absolute(from, a), absolute(to, b));
  return r;
}
int unlink(const char* path) {
  int (*f)(const char*) = real("unlink");
  char a[PATH_MAX];
  int r = f(path);
  if (r == 0 && watching(absolute(path, a))) logPath("U", absolute(path, a), NULL);
  return r;
}
