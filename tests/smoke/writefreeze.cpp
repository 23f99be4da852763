// Preloaded into the real program by a test (LD_PRELOAD), never part of it: holds the thread that
// saves a chosen file at a chosen step of the program's atomic write, so that the test can kill
// the program exactly there. One save is held: the first whose temporary file is made in the
// folder while the arming file exists.
//
//   MARVELO_FREEZE_DIR   the folder of the file
//   MARVELO_FREEZE_FILE  the file's name ("game.txt")
//   MARVELO_FREEZE_STEP  create       before the temporary file is made
//                        write        before its first byte is written
//                        half         after half of its first write
//                        sync         before it is synced to the disk
//                        permissions  before its permissions are given
//                        link         before the unnamed temporary file gets its name
//                        rename       before it takes the file's place
//                        renamed      right after it took the file's place
//   MARVELO_FREEZE_ARM   a path: only a save begun while it exists is held
//   MARVELO_FREEZE_MARK  a path made when the save is held
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
struct Config
{
    std::string dir;
    std::string file;
    std::string step;
    std::string arm;
    std::string mark;
    bool on = false;
};

const Config &config()
{
    static const Config c = [] {
        Config read;
        const auto get = [](const char *name) {
            const char *value = std::getenv(name);
            return std::string(value ? value : "");
        };
        read.dir = get("MARVELO_FREEZE_DIR");
        read.file = get("MARVELO_FREEZE_FILE");
        read.step = get("MARVELO_FREEZE_STEP");
        read.arm = get("MARVELO_FREEZE_ARM");
        read.mark = get("MARVELO_FREEZE_MARK");
        read.on = !read.dir.empty() && !read.file.empty() && !read.step.empty() && !read.arm.empty();
        return read;
    }();
    return c;
}

template<typename F> F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::atomic<int> g_fd{-1};
std::atomic<bool> g_held{false};

bool isStep(const char *step)
{
    return g_fd.load() >= 0 && config().step == step;
}

[[noreturn]] void hold()
{
    if (!config().mark.empty()) {
        const int fd = static_cast<int>(
            syscall(SYS_openat, AT_FDCWD, config().mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd >= 0)
            syscall(SYS_close, fd);
    }
    for (;;)
        pause();
}

std::string baseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool isTemporaryName(const char *path)
{
    return baseName(path).rfind("." + config().file + ".marvelo-", 0) == 0;
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Whether this open makes the temporary file of an armed save: unnamed in the folder, or named.
bool startsTheSave(const char *path, int flags)
{
    if (!config().on || g_held.load() || g_fd.load() >= 0 || !path)
        return false;
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE && withoutTrailingSlash(path) == config().dir;
    if (!unnamed && !((flags & O_CREAT) && isTemporaryName(path)))
        return false;
    return access(config().arm.c_str(), F_OK) == 0;
}

template<typename Real> int opened(const char *name, Real call, const char *path, int flags)
{
    const bool save = startsTheSave(path, flags);
    if (save && config().step == "create") {
        g_held = true;
        hold();
    }
    const int fd = call();
    if (save && fd >= 0)
        g_fd = fd;
    (void)name;
    return fd;
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}
}

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return opened(
        "open", [&] { return real(path, flags, mode); }, path, flags);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return opened(
        "open64", [&] { return real(path, flags, mode); }, path, flags);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return opened(
        "openat", [&] { return real(dirfd, path, flags, mode); }, path, flags);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return opened(
        "openat64", [&] { return real(dirfd, path, flags, mode); }, path, flags);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (fd >= 0 && fd == g_fd.load()) {
        if (isStep("write"))
            hold();
        if (isStep("half")) {
            real(fd, buffer, count / 2);
            hold();
        }
    }
    return real(fd, buffer, count);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (fd >= 0 && fd == g_fd.load() && isStep("sync"))
        hold();
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (fd >= 0 && fd == g_fd.load() && isStep("sync"))
        hold();
    return real(fd);
}

int fchmod(int fd, mode_t mode)
{
    static const auto real = next<int (*)(int, mode_t)>("fchmod");
    if (fd >= 0 && fd == g_fd.load() && isStep("permissions"))
        hold();
    return real(fd, mode);
}

int chmod(const char *path, mode_t mode)
{
    static const auto real = next<int (*)(const char *, mode_t)>("chmod");
    if (isTemporaryName(path) && isStep("permissions"))
        hold();
    return real(path, mode);
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (isTemporaryName(newpath) && isStep("link"))
        hold();
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int rename(const char *oldpath, const char *newpath)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    const bool ours = oldpath && newpath && isTemporaryName(oldpath) && baseName(newpath) == config().file;
    if (ours && isStep("rename"))
        hold();
    const int result = real(oldpath, newpath);
    if (ours && isStep("renamed"))
        hold();
    return result;
}
}
