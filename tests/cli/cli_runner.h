#pragma once
// Running the built tessaline-cli from a test (see process_runner.h): a temporary folder that
// removes itself, and runs of the executable with its standard output and error captured.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../process_runner.h"

inline const std::string kCli = TESSALINE_CLI;
inline const std::string kCatalogue = TESSALINE_CATALOGUE_FILE;

using CliRun = ProcessRun;
using CliRunOptions = ProcessOptions;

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
inline CliRunOptions InFolder(std::string folder) {
    CliRunOptions o;
    o.workingFolder = std::move(folder);
    return o;
}

// Runs the executable with `args`, its stdout and stderr captured in files.
inline CliRun RunCli(const std::vector<std::string>& args, const CliRunOptions& options = {}) {
    return RunProcess(kCli, args, options);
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
