// Writing a file whole or not at all: the new content goes into a new file
// beside the old one, made exclusively under a name nobody can guess, and
// is renamed over the old one only once all of it is on disk. A failure at
// any point leaves the old file as it was, and nothing beside it.
//
// One set of rules for every file the program writes (the profile, print
// files, chart images): a symbolic link is followed to the file it names,
// or refused; a device or a pipe is written directly (never created,
// emptied or removed), or refused; a directory or a socket is refused.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct ReplaceRules {
  // Follow a symbolic link at the name and replace the file it leads to
  // (the link stays); false: a link is refused. A link to nothing is
  // always refused, so no link ever makes the program create a file
  // somewhere else.
  bool follow_links = true;
  // Write a device or a pipe directly; false: refused as not a regular
  // file. A pipe is then opened for writing as any program would, waiting
  // for its reader.
  bool write_special = false;
  // The mode of a new file, less the umask. A replaced file keeps its own
  // permission bits, but never set-user-id, set-group-id or sticky.
  mode_t new_mode = 0666;
};

// What a failed replacement left at the name.
enum class OldFile {
  Kept,     // the old file as it was (or, where there was none, what another put there)
  Absent,   // there was no file at the name, and there is none
  Missing,  // the file that was there is gone (say its directory was removed meanwhile)
  Damaged,  // written in place, and its old content could not be put back
};

struct FileReplacement {
  int fd = -1;
  std::string target;  // the file that gets the content, its links followed
  std::string temp;    // the new file beside it; empty when written directly
  bool in_place = false;
  // Written in place: what the file held, put back when the new content
  // cannot be written whole (unless the file could not be read).
  std::string old_content;
  bool old_copied = false;
  bool existed = false;  // a file was at the name when the replacement began
  OldFile left = OldFile::Kept;  // after a failure
};

// What is at path, for the rules: true when it may be written, with the
// file that would get the content in target (empty error); false with the
// reason, a sentence about path ("is a named pipe, not a regular file").
bool replace_check(const std::string& path, const ReplaceRules& rules, std::string& target,
                   std::string& error);

// Opens path for a new content. False with the reason in error (see
// replace_check, or what the system said). When the directory allows no
// new file but the file itself may be written, the file is written in
// place: that is all that can still be done there. Its old content is kept
// in memory and put back when the new one cannot be written whole.
bool replace_begin(const std::string& path, const ReplaceRules& rules, FileReplacement& out,
                   std::string& error);
// Writes all of data; false when the file takes fewer bytes (errno tells).
// Data that would take a regular file past the file size limit (ulimit -f)
// is refused whole with EFBIG, as a full disk's ENOSPC, before anything is
// written: the system would raise SIGXFSZ there, which ends the program.
bool write_fully(int fd, const void* data, std::size_t size);
// Puts the new content in place: flushed to disk, then renamed over the
// old file. False with the reason when that fails; the new one is then
// gone, and r.left tells what is at the name.
bool replace_finish(FileReplacement& r, std::string& error);
// Gives up: the new file is removed, the old one stays (written in place:
// its old content is put back; r.left tells whether that worked).
void replace_abandon(FileReplacement& r);

// What puts a file's content on disk before it is renamed in: fsync, or
// what a test puts in its place to watch that step or make it fail.
extern int (*file_sync)(int fd);

// All of it for a content in memory. After a failure left (when given)
// tells what is at the name.
bool replace_file(const std::string& path, std::string_view content, const ReplaceRules& rules,
                  std::string& error, OldFile* left = nullptr);

}  // namespace platform
