// Loaded into tessaline-cli with LD_PRELOAD by the tests: makes one system call fail for files
// in one folder, as a full disk or a failing drive does, while everything else works.
//
//   TESSALINE_FAIL_DIR=/tmp/x   the folder whose files fail
//   TESSALINE_FAIL_CALL=write   write fails with ENOSPC once a file holds 100 bytes
//   TESSALINE_FAIL_CALL=fsync   fsync and fdatasync fail with EIO
//
// and, as a machine too busy to give the program its time does, makes the monotonic clock race:
//
//   TESSALINE_CLOCK_STEP=S      every reading of the monotonic clock is S seconds later than
//                               the one before, besides the time that really passed

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

bool InFailingFolder(int fd, const char* call) {
    const char* wanted = std::getenv("TESSALINE_FAIL_CALL");
    const char* dir = std::getenv("TESSALINE_FAIL_DIR");
    if (!wanted || !dir || std::strcmp(wanted, call) != 0) return false;
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    const std::size_t length = std::strlen(dir);
    return std::strncmp(path, dir, length) == 0 && path[length] == '/';
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (InFailingFolder(fd, "write")) {
        constexpr off_t kRoom = 100;
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= kRoom) {
            errno = ENOSPC;
            return -1;
        }
        if (at >= 0 && static_cast<off_t>(size) > kRoom - at) size = kRoom - at;
    }
    return next(fd, data, size);
}

extern "C" int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    if (InFailingFolder(fd, "fsync")) {
        errno = EIO;
        return -1;
    }
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    if (InFailingFolder(fd, "fsync")) {
        errno = EIO;
        return -1;
    }
    return next(fd);
}

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
    static const auto next = Next<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    static const char* step = std::getenv("TESSALINE_CLOCK_STEP");
    static std::atomic<long> readings{0};
    const int r = next(clock, time);
    const bool monotonic = clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW ||
                           clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_BOOTTIME;
    if (r == 0 && step && monotonic) time->tv_sec += ++readings * std::atol(step);
    return r;
}
