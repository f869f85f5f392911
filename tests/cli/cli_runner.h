#pragma once
// Running the built tessaline-cli from a test: a temporary folder that removes itself, and one run
// of the executable with its standard output and error captured.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

inline const std::string kCli = TESSALINE_CLI;
inline const std::string kCatalogue = TESSALINE_CATALOGUE_FILE;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessaline-cli-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CliRun {
    int status = -1;  // the exit status; -1 killed by a signal, -2 stopped after the time limit
    std::string out, err;
};

// How a run differs from a plain one.
struct CliRunOptions {
    std::vector<std::string> environment;  // "NAME=value" entries added to the test's own
    std::string standardOutput;            // a file to write stdout to instead of capturing it
    std::string standardInput;             // a file to read stdin from instead of the test's
    int timeLimitSeconds = 60;             // a command that hangs is killed after this
};
inline CliRunOptions WithTimeLimit(int seconds) {
    CliRunOptions o;
    o.timeLimitSeconds = seconds;
    return o;
}
inline CliRunOptions WithEnvironment(std::vector<std::string> environment) {
    CliRunOptions o;
    o.environment = std::move(environment);
    return o;
}
inline CliRunOptions WithStandardOutput(std::string path) {
    CliRunOptions o;
    o.standardOutput = std::move(path);
    return o;
}
inline CliRunOptions WithStandardInput(std::string path) {
    CliRunOptions o;
    o.standardInput = std::move(path);
    return o;
}

// Runs the executable with `args`, its stdout and stderr captured in files.
inline CliRun RunCli(const std::vector<std::string>& args, const CliRunOptions& options = {}) {
    TempFolder folder;
    const std::string outPath =
                          options.standardOutput.empty() ? folder / "out" : options.standardOutput,
                      errPath = folder / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!options.standardInput.empty())
        posix_spawn_file_actions_addopen(&actions, 0, options.standardInput.c_str(), O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The added entries first: the environment's first entry of a name is the one that counts.
    std::vector<char*> envp;
    for (const std::string& e : options.environment) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    CliRun run;
    if (posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(options.timeLimitSeconds);
        pid_t done = 0;
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.status = -2;
        } else {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (options.standardOutput.empty()) run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    if (run.status == -2)
        run.err += "[stopped after " + std::to_string(options.timeLimitSeconds) + " s]";
    return run;
}

// A command that fails: its exit status, nothing on stdout, and `message` on stderr.
inline void ExpectFailure(const std::vector<std::string>& args, const CliRun& run, int status,
                          const std::string& message) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
}
