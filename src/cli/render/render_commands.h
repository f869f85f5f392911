#pragma once
// tessaline-render: the commands of tessaline-cli that draw (report, plot), in a program of their
// own that links Qt. tessaline-cli hands these commands over to it with the arguments unchanged,
// so what it prints and its exit status are the command's.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <string>

// Each takes its arguments with the program name first and its own name removed.
int RunReport(const QStringList& arguments);
int RunPlot(const QStringList& arguments);

// Parses a command's arguments (`arguments` starts with the program, the command name removed).
// Prints the help on stdout for --help and returns kExitSuccess; raises CliError(kExitFailure)
// for unknown options or a wrong number of positional arguments; returns -1 to go on.
int ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, const char* command,
                     int positionalCount);

// A path from the command line as the file system spells it (see LocalFileName).
std::string LocalPath(const QString& path);
