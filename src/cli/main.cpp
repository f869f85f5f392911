// tessaline-cli: checks soldier-pile wall designs from project files, for batches and scripts.
// The first argument names the subcommand; each subcommand parses the rest on its own.

#include <QCoreApplication>
#include <QGuiApplication>

#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>

#include "cli_session.h"
#include "commands.h"
#include "qt_file_io.h"

namespace {

// Qt takes the user's locale for the C library; numbers here are always written with ".".
std::unique_ptr<QCoreApplication> MakeCoreApplication(int& argc, char** argv) {
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

// Commands that draw need fonts, hence a QGuiApplication; they never show a window, so they draw
// offscreen unless the caller chose a platform.
std::unique_ptr<QCoreApplication> MakeGuiApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
    // Commands that draw create a QGuiApplication here instead.
    std::unique_ptr<QCoreApplication> (*makeApplication)(int& argc, char** argv);
};

const Command kCommands[] = {
    {"calc", "Calculate a project file and print its results", RunCalc, MakeCoreApplication},
    {"new", "Write a new project file with default inputs", RunNew, MakeCoreApplication},
    {"shapes", "List the shape catalogue", RunShapes, MakeCoreApplication},
    {"report", "Calculate a project file and write its report as a PDF", RunReport,
     MakeGuiApplication},
    {"plot", "Calculate a project file and draw one of its diagrams", RunPlot, MakeGuiApplication},
};

void PrintUsage(std::ostream& out) {
    out << "Usage: " << kProgramName << " COMMAND [options]\n"
        << "Checks soldier-pile wall designs from project files (*.vlr).\n\nCommands:\n";
    for (const Command& c : kCommands)
        out << "  " << c.name << std::string(10 - std::strlen(c.name), ' ') << c.summary << '\n';
    out << "\nRun '" << kProgramName << " COMMAND --help' for the options of a command.\n"
        << "Exit status: 0 success, 1 usage, file or catalogue problem, 2 calculation failed.\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(std::cerr);
        return kExitFailure;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return kExitSuccess;
    }
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        const auto app = command.makeApplication(argc, argv);
        // Names that are not UTF-8 keep their bytes (see LocalFileName).
        RememberCommandLineNames(argc, argv);
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeAt(1);  // the command's name; its parser sees the program and the rest
        return command.run(arguments);
    }
    std::cerr << kProgramName << ": unknown command \"" << name << "\"\n\n";
    PrintUsage(std::cerr);
    return kExitFailure;
}
