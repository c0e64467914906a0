#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "common/storage_problem.h"

namespace numsieve {
namespace {

FileWriteHooks g_hooks;

ssize_t do_write(int fd, const void* data, size_t size) {
  return g_hooks.write ? g_hooks.write(fd, data, size) : ::write(fd, data, size);
}
int do_fsync(int fd) { return g_hooks.fsync ? g_hooks.fsync(fd) : ::fsync(fd); }
int do_rename(const char* from, const char* to) {
  return g_hooks.rename ? g_hooks.rename(from, to) : std::rename(from, to);
}

Error io_error(StorageAction action, const std::filesystem::path& path, int err) {
  return storage_error(action, path.string(), err);
}

// Closes the descriptor on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes every byte, going on after a short write or an interruption.
int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = do_write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// The process's umask, read without changing it (umask(2) would change it for
// every thread for a moment).
mode_t current_umask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// A path that is a link is refused, whatever it points to.
bool is_link(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

Error link_refused(const std::filesystem::path& path) {
  StorageProblem p{StorageAction::write, StorageFault::symbolic_link, path.string()};
  p.os_error = ELOOP;
  return storage_error(std::move(p));
}

// A device, a pipe or a folder of that name is never renamed over: a save to
// /dev/full must not put a file in the device's place.
bool is_other_than_file(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

Error not_a_file(const std::filesystem::path& path) {
  StorageProblem p{StorageAction::write, StorageFault::not_a_regular_file, path.string()};
  p.os_error = EINVAL;
  return storage_error(std::move(p));
}

// Makes the rename itself survive a crash; a folder that cannot be synced
// (some file systems refuse) costs nothing but that guarantee.
void sync_folder(const std::filesystem::path& folder) {
  Fd dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) (void)do_fsync(dir.fd);
}

}  // namespace

namespace {

// Writes a temporary beside `path` with `fill`, flushes it, lets the caller's
// check look at it and renames it over `path`. Any failure removes the
// temporary and leaves `path` as it was.
Result<Done> replace_through_temporary(
    const std::filesystem::path& path,
    const std::function<Result<Done>(int fd, const std::filesystem::path& temp)>& fill,
    const AtomicWriteOptions& options) {
  if (is_link(path)) return link_refused(path);
  if (is_other_than_file(path)) return not_a_file(path);
  const std::filesystem::path folder = path.parent_path();
  const std::string name = path.filename().string();
  if (name.empty())
    return storage_error({StorageAction::write, StorageFault::not_a_file_name, path.string()});

  // A hidden, unique name beside the file: the rename stays on one file
  // system, and two writers never share a temporary.
  std::string temp = (folder / ("." + name + ".XXXXXX")).string();
  Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
  if (out.fd < 0) return io_error(StorageAction::write, path, errno);
  const auto remove_temp = [&] { ::unlink(temp.c_str()); };
  const auto fail = [&](int err) {
    remove_temp();
    return io_error(StorageAction::write, path, err);
  };

  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                      : (options.new_file_mode & ~current_umask());
  if (::fchmod(out.fd, mode) != 0) return fail(errno);
  if (auto filled = fill(out.fd, temp); !filled) {
    remove_temp();
    return filled.error();
  }
  // The flush is where a full disk often shows first: nothing is renamed
  // before it has succeeded.
  if (do_fsync(out.fd) != 0) return fail(errno);
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) return fail(errno);
  if (options.check) {
    if (auto checked = options.check(temp); !checked) {
      remove_temp();
      return checked.error();
    }
  }
  if (do_rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  sync_folder(folder);
  return Done{};
}

}  // namespace

Result<Done> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                   const AtomicWriteOptions& options) {
  return replace_through_temporary(
      path,
      [&](int fd, const std::filesystem::path&) -> Result<Done> {
        if (const int err = write_all(fd, bytes)) return io_error(StorageAction::write, path, err);
        return Done{};
      },
      options);
}

Result<Done> replace_file_with(
    const std::filesystem::path& path,
    const std::function<Result<Done>(const std::filesystem::path& temp)>& fill,
    const AtomicWriteOptions& options) {
  return replace_through_temporary(
      path, [&](int, const std::filesystem::path& temp) { return fill(temp); }, options);
}

int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                          : errno;
}

Result<AppendOutcome> append_to_file(const std::filesystem::path& path, std::string_view bytes,
                                     std::string_view create_only_bytes) {
  if (is_link(path)) return link_refused(path);
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)};
  if (f.fd >= 0) {
    // Created just now: on failure it goes again, so no empty or half file stays.
    const auto fail = [&](int err) {
      ::unlink(path.c_str());
      return io_error(StorageAction::write, path, err);
    };
    if (const int err = write_all(f.fd, create_only_bytes)) return fail(err);
    if (do_fsync(f.fd) != 0) return fail(errno);
    return AppendOutcome::created;
  }
  if (errno != EEXIST) return io_error(StorageAction::create, path, errno);

  f.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (f.fd < 0) return io_error(StorageAction::open, path, errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return io_error(StorageAction::open, path, errno);
  if (!S_ISREG(st.st_mode)) return not_a_file(path);
  const off_t old_length = st.st_size;
  const auto fail = [&](int err) {
    // Back to the old length: what was there before stays exactly as it was.
    // Should that fail too, the write's error is still the one to report.
    [[maybe_unused]] const int truncated = ::ftruncate(f.fd, old_length);
    (void)::fsync(f.fd);
    return io_error(StorageAction::write, path, err);
  };
  if (const int err = write_all(f.fd, bytes)) return fail(err);
  if (do_fsync(f.fd) != 0) return fail(errno);
  return AppendOutcome::appended;
}

ScopedFileWriteHooks::ScopedFileWriteHooks(const FileWriteHooks& hooks) : previous_(g_hooks) {
  g_hooks = hooks;
}
ScopedFileWriteHooks::~ScopedFileWriteHooks() { g_hooks = previous_; }

}  // namespace numsieve
