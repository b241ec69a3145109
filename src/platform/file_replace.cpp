#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace platform {

int (*file_sync)(int fd) = ::fsync;

namespace {

constexpr int MAX_LINK_HOPS = 40;  // as many as the system itself follows
constexpr std::size_t MAX_TEMP_STEM = 200;  // keeps the temporary name within NAME_MAX
constexpr int TEMP_TRIES = 100;

std::string system_says(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Follows symbolic links at the last part of path. exists is false when
// path itself names nothing yet (a new file).
bool resolve(const std::string& path, bool follow_links, std::string& target, struct stat& st,
             bool& exists, std::string& error) {
  std::string at = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT && hops == 0) {
        exists = false;
        target = at;
        return true;
      }
      if (errno == ENOENT || errno == ENOTDIR) {
        // The links of /proc/self/fd (behind /dev/stdout and /dev/fd/N)
        // name a pipe or a socket by a text that is no path, yet lead to
        // it: the system's own look-up says what is there. Only such a
        // thing is taken; a file or a directory has a path of its own.
        struct stat kernel {};
        if (::stat(path.c_str(), &kernel) == 0 && !S_ISREG(kernel.st_mode) && !S_ISDIR(kernel.st_mode)) {
          st = kernel;
          exists = true;
          target = path;
          return true;
        }
        error = "is a symbolic link to \"" + at + "\", which does not exist";
        return false;
      }
      error = system_says("cannot be looked at");
      return false;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      target = at;
      return true;
    }
    if (!follow_links) {
      error = "is a symbolic link, not a regular file";
      return false;
    }
    if (hops == MAX_LINK_HOPS) {
      error = "is a chain of too many symbolic links";
      return false;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) {
      error = "is a symbolic link that cannot be read";
      return false;
    }
    const std::string next(link, static_cast<std::size_t>(n));
    const std::size_t slash = at.rfind('/');
    at = next[0] == '/' || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
  }
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

bool writable_special(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

// Letters and digits nobody can guess: the name is taken exclusively
// anyway, so a guessed one could only make us try another.
void random_letters(char* out, std::size_t count) {
  static const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned long long fallback = 0;
  unsigned char bytes[16] = {};
  if (count > sizeof bytes) count = sizeof bytes;
  if (::getrandom(bytes, count, GRND_NONBLOCK) != static_cast<ssize_t>(count)) {
    fallback = fallback * 6364136223846793005ull + static_cast<unsigned long long>(::getpid()) +
               static_cast<unsigned long long>(::time(nullptr));
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(fallback >> (5 * i % 56));
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = ALPHABET[bytes[i] % (sizeof ALPHABET - 1)];
}

int create_temp(const std::string& target, mode_t mode, std::string& temp) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string stem = "." + target.substr(slash + 1).substr(0, MAX_TEMP_STEM) + ".";
  for (int i = 0; i < TEMP_TRIES; ++i) {
    char letters[10];
    random_letters(letters, sizeof letters);
    temp = dir + stem + std::string(letters, sizeof letters) + ".tmp";
    // O_EXCL: made here and now by us, never an existing file or a link.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// In a directory with the sticky bit (/tmp, say) only the owner of a file
// or of the directory may rename over it: another user's file, which we
// may write, cannot be replaced there.
bool sticky_and_not_ours(const std::string& target, const struct stat& st) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  struct stat d {};
  const uid_t me = ::geteuid();
  return me != 0 && ::stat(dir.c_str(), &d) == 0 && (d.st_mode & S_ISVTX) && st.st_uid != me && d.st_uid != me;
}

// What is at path, with its status when it exists.
bool check(const std::string& path, const ReplaceRules& rules, std::string& target,
           struct stat& st, bool& exists, std::string& error) {
  error.clear();
  if (!resolve(path, rules.follow_links, target, st, exists, error)) return false;
  if (!exists || S_ISREG(st.st_mode)) return true;
  if (rules.write_special && writable_special(st.st_mode)) return true;
  error = std::string("is ") + kind_of(st.st_mode) + (S_ISDIR(st.st_mode) ? "" : ", not a regular file");
  return false;
}

// What a failure leaves at the name when the old file was not touched: a
// file is missing only where there was one.
OldFile left_at(const std::string& path, bool existed) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return OldFile::Kept;
  return existed ? OldFile::Missing : OldFile::Absent;
}

// Written in place: the file's old content, read to be put back.
void copy_old_content(FileReplacement& r) {
  r.old_content.clear();
  char piece[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(r.fd, piece, sizeof piece, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.old_content.clear();
      return;  // not readable: a failure then says the file may be damaged
    }
    if (n == 0) break;
    r.old_content.append(piece, static_cast<std::size_t>(n));
    at += n;
  }
  r.old_copied = true;
}

// A write in place went wrong: the old content back, as far as it goes.
void put_old_content_back(FileReplacement& r) {
  const off_t written = ::lseek(r.fd, 0, SEEK_CUR);
  if (written == 0) return;  // nothing of the new content reached the file
  const int why = errno;
  const bool back = r.old_copied && ::lseek(r.fd, 0, SEEK_SET) == 0 &&
                    write_fully(r.fd, r.old_content.data(), r.old_content.size()) &&
                    ::ftruncate(r.fd, static_cast<off_t>(r.old_content.size())) == 0 && file_sync(r.fd) == 0;
  if (!back) r.left = OldFile::Damaged;
  errno = why;
}

// Whether size more bytes at fd's offset would go past the file size limit
// (ulimit -f). The limit holds for regular files only; past it the system
// would raise SIGXFSZ, whose default ends the program, and cut the file.
bool past_file_size_limit(int fd, std::size_t size) {
  rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Opened to append (a shell's >>), every write goes to the end.
  const int flags = ::fcntl(fd, F_GETFL);
  const off_t at = flags >= 0 && (flags & O_APPEND) ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return false;
  return size > limit.rlim_cur || static_cast<rlim_t>(at) > limit.rlim_cur - size;
}

}  // namespace

bool replace_check(const std::string& path, const ReplaceRules& rules, std::string& target,
                   std::string& error) {
  struct stat st {};
  bool exists = false;
  return check(path, rules, target, st, exists, error);
}

bool replace_begin(const std::string& path, const ReplaceRules& rules, FileReplacement& out,
                   std::string& error) {
  out = FileReplacement{};
  struct stat st {};
  bool exists = false;
  if (!check(path, rules, out.target, st, exists, error)) {
    // Refused before anything was done: the name is as it was.
    out.left = left_at(path, false);
    return false;
  }
  out.existed = exists;

  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe: written as it is, never created or emptied.
    out.fd = ::open(out.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat now {};
    if (out.fd >= 0 && (::fstat(out.fd, &now) != 0 || !writable_special(now.st_mode))) {
      ::close(out.fd);
      out.fd = -1;
      errno = EEXIST;
    }
    if (out.fd < 0) {
      error = system_says("cannot be opened");
      out.left = left_at(out.target, exists);
    }
    return out.fd >= 0;
  }

  // A file its owner made read-only stays as it is: renaming over it would
  // pass by the permission that an open for writing is refused.
  if (exists && ::faccessat(AT_FDCWD, out.target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = system_says("cannot be written");
    out.left = left_at(out.target, exists);
    return false;
  }
  const bool rename_refused = exists && sticky_and_not_ours(out.target, st);
  out.fd = rename_refused ? -1 : create_temp(out.target, exists ? 0600 : rules.new_mode, out.temp);
  if (out.fd >= 0) {
    if (exists) {
      // The old file's owner and permissions, without the set-id bits.
      if (::fchown(out.fd, st.st_uid, st.st_gid) != 0) {
        [[maybe_unused]] int ignored = ::fchown(out.fd, static_cast<uid_t>(-1), st.st_gid);
      }
      ::fchmod(out.fd, st.st_mode & 0777);
    }
    return true;
  }
  const int why = rename_refused ? EPERM : errno;
  out.temp.clear();
  if (exists && (why == EACCES || why == EPERM)) {
    // A directory that takes no new file, or none over this one, around a
    // file that may be written: in place it is. Read too where it may be,
    // to keep its old content.
    constexpr int FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    out.fd = ::open(out.target.c_str(), O_RDWR | FLAGS);
    if (out.fd < 0 && errno == EACCES) out.fd = ::open(out.target.c_str(), O_WRONLY | FLAGS);
    struct stat now {};
    if (out.fd >= 0 && ::fstat(out.fd, &now) == 0 && S_ISREG(now.st_mode) &&
        now.st_ino == st.st_ino && now.st_dev == st.st_dev) {
      out.in_place = true;
      copy_old_content(out);
      return true;
    }
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
  }
  errno = why;
  // The file is there, but nothing new can be made beside it (/proc, a
  // file system mounted read-only, a full disk): say so, or "No such file
  // or directory" would be told of a file that is plainly there.
  error = exists ? system_says("cannot be written: no new file can be made in its directory")
                 : system_says("cannot be written");
  out.left = left_at(out.target, exists);
  return false;
}

bool write_fully(int fd, const void* data, std::size_t size) {
  // Refused whole, before a byte of it is written: the old file is kept,
  // and the program lives to say so.
  if (past_file_size_limit(fd, size)) {
    errno = EFBIG;
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool replace_finish(FileReplacement& r, std::string& error) {
  if (r.fd < 0) {
    error = "was not opened";
    return false;
  }
  bool ok = true;
  const char* step = "cannot be written";
  if (r.in_place) {
    const off_t end = ::lseek(r.fd, 0, SEEK_CUR);
    ok = end >= 0 && ::ftruncate(r.fd, end) == 0 && file_sync(r.fd) == 0;
    if (!ok) put_old_content_back(r);
  } else if (!r.temp.empty()) {
    ok = file_sync(r.fd) == 0;
  }
  int why = errno;
  if (::close(r.fd) != 0 && ok) {
    ok = false;
    why = errno;
  }
  r.fd = -1;
  if (ok && !r.temp.empty() && ::rename(r.temp.c_str(), r.target.c_str()) != 0) {
    ok = false;
    why = errno;
    step = "cannot be replaced";
  }
  if (!ok) {
    if (!r.temp.empty()) ::unlink(r.temp.c_str());
    if (!r.in_place) r.left = left_at(r.target, r.existed);
    errno = why;
    error = system_says(step);
  }
  r.temp.clear();
  r.old_content.clear();
  return ok;
}

void replace_abandon(FileReplacement& r) {
  if (r.fd >= 0) {
    if (r.in_place) put_old_content_back(r);
    ::close(r.fd);
  }
  r.fd = -1;
  if (!r.temp.empty()) ::unlink(r.temp.c_str());
  if (!r.in_place) r.left = left_at(r.target, r.existed);
  r.temp.clear();
  r.old_content.clear();
}

bool replace_file(const std::string& path, std::string_view content, const ReplaceRules& rules,
                  std::string& error, OldFile* left) {
  FileReplacement r;
  bool ok = false;
  if (replace_begin(path, rules, r, error)) {
    if (!write_fully(r.fd, content.data(), content.size())) {
      error = system_says("cannot be written");
      replace_abandon(r);
    } else {
      ok = replace_finish(r, error);
    }
  }
  if (left) *left = ok ? OldFile::Kept : r.left;
  return ok;
}

}  // namespace platform
