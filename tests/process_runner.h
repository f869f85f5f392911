#pragma once
// Running a built program from a test: a temporary folder that removes itself, and runs of the
// program with its standard output and error captured, one at a time or several at once. A run
// that does not end within its time limit is killed; the wait is for the process itself (a
// pidfd), never a fixed pause.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessaline-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ProcessRun {
    int status = -1;  // the exit status; -1 killed by a signal, -2 stopped after the time limit
    std::string out, err;
};

// How a run differs from a plain one.
struct ProcessOptions {
    std::vector<std::string> environment;  // "NAME=value" entries added to the test's own
    std::string standardOutput;            // a file to write stdout to instead of capturing it
    std::string standardInput;             // a file to read stdin from instead of the test's
    std::string workingFolder;             // the folder to run in instead of the test's
    int timeLimitSeconds = 60;             // a program that hangs is killed after this
};

// A program started and not yet waited for. Wait() gives its run; a process never waited for is
// killed and reaped when this goes.
class StartedProcess {
  public:
    StartedProcess(const std::string& program, const std::vector<std::string>& args,
                   const ProcessOptions& options = {})
        : options_(options), folder_(std::make_unique<TempFolder>()) {
        outPath_ = options.standardOutput.empty() ? *folder_ / "out" : options.standardOutput;
        errPath_ = *folder_ / "err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!options.standardInput.empty())
            posix_spawn_file_actions_addopen(&actions, 0, options.standardInput.c_str(), O_RDONLY,
                                             0);
        if (!options.workingFolder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The added entries first: the environment's first entry of a name is the one that counts.
        std::vector<char*> envp;
        for (const std::string& e : options.environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        deadline_ =
            std::chrono::steady_clock::now() + std::chrono::seconds(options.timeLimitSeconds);
    }
    ~StartedProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    ProcessRun Wait() {
        ProcessRun run;
        if (pid_ > 0) {
            int status = 0;
            if (WaitUntilDeadline(status)) {
                run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                run.status = -2;
            }
            pid_ = -1;
        }
        if (options_.standardOutput.empty()) run.out = ReadText(outPath_);
        run.err = ReadText(errPath_);
        if (run.status == -2)
            run.err += "[stopped after " + std::to_string(options_.timeLimitSeconds) + " s]";
        return run;
    }

  private:
    // Waits for the process to end or the deadline to pass: true with its status once it ended.
    bool WaitUntilDeadline(int& status) {
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        if (pidfd < 0) return ::waitpid(pid_, &status, 0) == pid_;  // a kernel without pidfds
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline_ - std::chrono::steady_clock::now());
            pollfd p{pidfd, POLLIN, 0};
            const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
            if (ready < 0 && errno == EINTR) continue;
            ::close(pidfd);
            return ready > 0 && ::waitpid(pid_, &status, 0) == pid_;
        }
    }

    ProcessOptions options_;
    std::unique_ptr<TempFolder> folder_;  // where stdout and stderr are captured
    std::string outPath_, errPath_;
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point deadline_;
};

// Runs `program` with `args` and waits for it.
inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args,
                             const ProcessOptions& options = {}) {
    return StartedProcess(program, args, options).Wait();
}
