#include "cli_session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "wall_analysis.h"
#include "input_rules.h"
#include "install_location.h"
#include "qt_file_io.h"

namespace {

// Whether everything printed on stdout got there. A full disk or a closed pipe behind stdout
// shows only when the buffer is flushed, so the answer comes after a last flush.
bool StandardOutputWritten(int& error) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    error = errno;
    return flushed && std::cout.good() && !std::ferror(stdout);
}

}  // namespace

int RunCommand(const char* command, const std::function<int()>& body) {
    const std::string prefix = std::string(kProgramName) + " " + command + ": ";
    try {
        const int status = body();
        if (int error = 0; !StandardOutputWritten(error)) {
            std::cerr << prefix << "the standard output could not be written"
                      << (error != 0 ? std::string(": ") + std::strerror(error) : std::string())
                      << '\n';
            return kExitFailure;
        }
        return status;
    } catch (const CliError& e) {
        std::cerr << prefix << e.what() << '\n';
        return e.Status();
    } catch (const TessalineError& e) {
        // A file, catalogue or project that cannot be read; a design that cannot be calculated
        // reaches here through GuardEngine with its own status.
        std::cerr << prefix << e.what() << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {  // out of memory, and nothing else the program raises
        std::cerr << prefix << e.what() << '\n';
        return kExitFailure;
    }
}

int ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, const char* command,
                     int positionalCount) {
    const QCommandLineOption help = parser.addHelpOption();
    const QString tryHelp =
        QStringLiteral("\nTry '%1 %2 --help'.").arg(QLatin1String(kProgramName), command);
    if (!parser.parse(arguments))
        throw CliError(kExitFailure, (parser.errorText() + tryHelp).toStdString());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The usage line names the program and the command, however the program was started.
        QString text = parser.helpText();
        const qsizetype from = text.indexOf(QLatin1String("Usage: "));
        const qsizetype to = text.indexOf(QLatin1String("[options]"));
        if (from >= 0 && to > from)
            text.replace(from + 7, to - from - 7,
                         QStringLiteral("%1 %2 ").arg(QLatin1String(kProgramName), command));
        std::cout << text.toStdString();
        return kExitSuccess;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given != positionalCount)
        throw CliError(kExitFailure,
                       (given < positionalCount ? QStringLiteral("missing argument")
                                                : QStringLiteral("too many arguments: ") +
                                                      parser.positionalArguments().join(' '))
                               .toStdString() +
                           tryHelp.toStdString());
    return -1;
}

std::string LocalPath(const QString& path) {
    return LocalFileName(path);
}

Catalogue LoadCliCatalogue(const QString& path) {
    const std::string file =
        path.isEmpty()
            ? FindCatalogue(LocalPath(QCoreApplication::applicationDirPath()),
                            InstalledDataDirFor(LocalPath(QCoreApplication::applicationDirPath())))
            : LocalPath(path);
    // Numbers are read and written with "." whatever the user's locale.
    return LoadCatalogue(file, '.');
}

LoadedProject OpenProject(const QString& projectPath, const QString& cataloguePath) {
    LoadedProject project;
    project.catalogue = std::make_unique<Catalogue>(LoadCliCatalogue(cataloguePath));
    project.models =
        NewProjectModels(project.catalogue->ShapesUS.get(), project.catalogue->ShapesSI.get());
    // The whole file is parsed before anything is applied.
    project.record = ReadProjectFile(LocalPath(projectPath));
    project.current = &ApplyProject(project.record, project.models);
    return project;
}

char UserDecimalSeparator() {
    static const char separator = [] {
        const std::string current = std::setlocale(LC_NUMERIC, nullptr);
        const char sep = std::setlocale(LC_NUMERIC, "") ? LocaleDecimalSeparator() : '.';
        std::setlocale(LC_NUMERIC, current.c_str());
        return sep;
    }();
    return separator;
}

void GuardEngine(const std::function<void()>& read) {
    try {
        read();
    } catch (const TessalineError& e) {
        // Refused by the input rules, failed in a step, or a catalogue cell the design reads.
        using Kind = TessalineError::Kind;
        if (e.kind() == Kind::Input || e.kind() == Kind::Arithmetic || e.kind() == Kind::Catalogue)
            throw CliError(kExitCalculation, e.what());
        throw;
    }
}

void CalculateProject(LoadedProject& project) {
    GuardEngine([&] { project.current->Calculate(); });
}
