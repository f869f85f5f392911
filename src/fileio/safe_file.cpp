#include "safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Writes are gathered up to this size before they go to the file.
constexpr std::size_t kBufferSize = 64 * 1024;
// Symbolic links followed before a path counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a regular file";
    if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a regular file";
    if (S_ISCHR(mode)) return "it is a character device, not a regular file";
    if (S_ISBLK(mode)) return "it is a block device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    if (S_ISLNK(mode)) return "it is a symbolic link that cannot be followed (a loop?)";
    return "it is not a regular file";
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of `size` bytes, retrying after signals. Returns 0 or the errno of the failure.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int CloseChecked(int& fd) {
    const int r = ::close(fd);
    fd = -1;
    // Linux closes the descriptor even when close reports EINTR; the data question is open then,
    // but fsync has already answered it.
    return r == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace

FileError::FileError(std::string path, std::string fault)
    : TessalineError(Kind::File, path + ": " + fault),
      path_(std::move(path)),
      fault_(std::move(fault)) {}

// --- reading -------------------------------------------------------------------------------------

InputFile::InputFile(const std::string& path, std::uint64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw FileError(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throw FileError(path, std::strerror(error));
    }
    std::string fault;
    if (!S_ISREG(st.st_mode))
        fault = KindOf(st.st_mode);
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        fault = "it is " + std::to_string(st.st_size) + " bytes long, more than the " +
                std::to_string(maxBytes) + " bytes such a file may have";
    if (!fault.empty()) {
        ::close(fd_);
        throw FileError(path, fault);
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    size_ = static_cast<std::size_t>(st.st_size);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uint64_t maxBytes) {
    InputFile file(path, maxBytes);
    std::vector<std::uint8_t> bytes(file.Size());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(path, std::string("read error: ") + std::strerror(errno));
        if (n == 0) break;  // the file shrank while being read
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void CheckReadableRegularFile(const std::string& path) {
    InputFile file(path, UINT64_MAX);
}

// --- writing -------------------------------------------------------------------------------------

std::string ResolveLinks(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0) return p;
        link.resize(static_cast<std::size_t>(n));
        p = link.front() == '/' ? link : FolderOf(p) + "/" + link;
    }
    return p;
}

SafeFileWriter::SafeFileWriter(const std::string& path) : path_(path) {
    if (path.empty()) throw FileError(path, "no file name was given");
    target_ = ResolveLinks(path);
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw FileError(path, KindOf(st.st_mode));
        // As editors do: a file without write permission is not replaced, even where the folder
        // would allow the rename, and even for root, who passes every access check.
        if (::access(target_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
            throw FileError(path, "the file is read-only; it was not replaced");
        exists_ = true;
        links_ = st.st_nlink;
    } else if (errno != ENOENT) {
        throw FileError(path, std::strerror(errno));
    }

    // Beside the target, so that the rename never crosses file systems. The name is short and
    // fixed in length, so it fits the folder's name limit whatever the target's name is.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = folder + "/.tessaline-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int error = errno;
            temp_.clear();
            throw FileError(
                path, std::string("no file can be created in its folder: ") + std::strerror(error));
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        throw FileError(path, "no temporary file could be created beside it");
    }
    // A replaced file keeps its permissions and, where allowed, its owner; a new one gets the
    // usual ones (0666 less the umask).
    if (exists_) {
        (void)::fchmod(fd_, st.st_mode & 07777);
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) (void)::fchmod(fd_, st.st_mode & 0777);
    }
    buffer_.reserve(kBufferSize);
}

SafeFileWriter::~SafeFileWriter() {
    if (!committed_) Abandon();
}

void SafeFileWriter::Fail(int error) {
    if (fault_.empty()) fault_ = std::strerror(error);
}

bool SafeFileWriter::Flush() {
    if (Failed() || fd_ < 0) return false;
    if (const int error = WriteAll(fd_, buffer_.data(), buffer_.size()); error != 0) Fail(error);
    buffer_.clear();
    return !Failed();
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    if (Failed() || fd_ < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (buffer_.size() + size > kBufferSize && !Flush()) return false;
    if (size >= kBufferSize) {
        if (const int error = WriteAll(fd_, bytes, size); error != 0) Fail(error);
        return !Failed();
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

void SafeFileWriter::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

void SafeFileWriter::Throw() {
    Abandon();
    throw FileError(path_, fault_);
}

void SafeFileWriter::Commit() {
    if (fd_ < 0 && fault_.empty()) fault_ = "the file was already closed";
    if (!Flush()) Throw();
    if (::fsync(fd_) != 0) {
        Fail(errno);
        Throw();
    }
    if (const int error = CloseChecked(fd_); error != 0) {
        Fail(error);
        Throw();
    }
    if (links_ > 1) {
        ReplaceInPlace();
    } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
        Throw();
    }
    committed_ = true;
    temp_.clear();

    // Makes the rename itself durable; a failure here no longer endangers either file.
    const int folderFd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
}

// A file with several hard links is one file under several names; a rename would give this name
// a new file and leave the others on the old one. The new contents are complete on disk beside it
// by now, so the file is overwritten in place from that copy. Should that fail half way, the copy
// is kept and the message says where.
void SafeFileWriter::ReplaceInPlace() {
    int error = 0;
    const int from = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    int to = from < 0 ? -1 : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (from < 0 || to < 0) {
        error = errno;
        if (from >= 0) ::close(from);
        fault_ = std::strerror(error);
        Throw();  // nothing of the target was touched
    }
    std::vector<std::uint8_t> chunk(kBufferSize);
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::read(from, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        if ((error = WriteAll(to, chunk.data(), static_cast<std::size_t>(n))) != 0) break;
        size += n;
    }
    if (error == 0 && ::ftruncate(to, size) != 0) error = errno;
    if (error == 0 && ::fsync(to) != 0) error = errno;
    ::close(from);
    if (const int closeError = CloseChecked(to); error == 0) error = closeError;
    if (error != 0) {
        fault_ = std::string(std::strerror(error)) +
                 "; the file may be incomplete, its new contents are kept in " + temp_;
        temp_.clear();  // kept for the user
        throw FileError(path_, fault_);
    }
    ::unlink(temp_.c_str());
}

void WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
    SafeFileWriter writer(path);
    writer.Write(bytes.data(), bytes.size());
    writer.Commit();
}
