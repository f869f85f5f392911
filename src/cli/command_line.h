#pragma once
// The command line of one subcommand of tessaline-cli: its options and positional arguments in
// one table, parsed with CLI11, with the help layout and the messages the tool has always shown
// (the usage line, "Options:" and "Arguments:" in aligned, wrapped columns; "Unknown option 'x'.",
// "Missing value after '--x'.", "missing argument", "too many arguments: ...").

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct OptionDefinition {
    const char* name;         // the long name without "--"
    const char* valueName;    // shown as <valueName>; nullptr for a flag
    const char* description;  // wrapped in the help
    const char* defaultValue = nullptr;
};

struct CommandDefinition {
    const char* command;      // the subcommand's name, for the usage line and the messages
    const char* description;  // lines of its own, printed under the usage line
    std::vector<OptionDefinition> options;
    const char* positionalName = nullptr;  // nullptr: the command takes no positional argument
    const char* positionalDescription = nullptr;
    int minPositionals = 0;
    int maxPositionals = 0;
};

class CommandLine {
  public:
    // The value of an option with a value: the last one given, else its default ("" if none).
    std::string Value(const std::string& name) const;
    bool IsSet(const std::string& name) const { return given_.count(name) != 0; }
    const std::vector<std::string>& Positionals() const { return positionals_; }

  private:
    friend std::optional<CommandLine> ParseCommandLine(const CommandDefinition&, int,
                                                       const char* const*);
    std::map<std::string, std::string> values_;
    std::set<std::string> given_;
    std::vector<std::string> positionals_;
};

// Parses the arguments after the command's name (argv[0] is the command's name). Prints the help
// on stdout and returns nothing for -h, --help or --help-all; raises CliError(kExitFailure) with
// the message and a pointer to --help for an unknown option, a missing value or a wrong number of
// positional arguments.
std::optional<CommandLine> ParseCommandLine(const CommandDefinition& definition, int argc,
                                            const char* const* argv);

// A usage problem the table cannot express (a value out of range, options that do not go
// together): CliError(kExitFailure) with `message` and the pointer to --help the parser adds.
[[noreturn]] void UsageError(const CommandDefinition& definition, const std::string& message);

// The help text of a command, as --help prints it.
std::string HelpText(const CommandDefinition& definition);
