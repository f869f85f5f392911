#pragma once
// The one family of errors of the program. Every failure the core, the window or the command-line
// tool reports is a TessalineError whose message a user can read; its kind tells what failed,
// so that the window and the tool catch the base and still answer each kind as it needs (the
// tool's exit status, for one).

#include <stdexcept>
#include <string>

class TessalineError : public std::runtime_error {
  public:
    enum class Kind {
        Input,        // a design the method cannot compute, refused before it runs
        Arithmetic,   // a division by zero or a number out of range inside a calculation
        Catalogue,    // the shape catalogue, or one of its cells, cannot be read
        ProjectFile,  // a project file that cannot be read or written
        File,         // any other file that cannot be read or written
        CommandLine,  // a command line that cannot be understood
    };

    TessalineError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};
