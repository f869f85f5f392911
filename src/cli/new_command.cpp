// tessaline-cli new: writes a project with the default inputs of a tieback count.

#include <QCommandLineParser>

#include "wall_analysis.h"
#include "cli_session.h"
#include "commands.h"
#include "si_defaults.h"

int RunNew(const QStringList& arguments) {
    return RunCommand("new", [&] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            "Writes a new project file with the default inputs of the chosen tieback count and\n"
            "empty project information dated 4 May 2010.");
        parser.addPositionalArgument("FILE.vlr",
                                     "The project file to write (replaced if it exists).");
        const QCommandLineOption levels("levels", "Number of tieback levels, 1 to 4 (default 1).",
                                        "1|2|3|4", "1");
        const QCommandLineOption units(
            "units",
            "Unit system: us (ft, kip, ksi, in; default) or si (m, kN, MPa, mm). In SI the "
            "defaults are the US ones converted and rounded: lengths to 0.1 m, line loads in "
            "kN/m, P in kN and the deflection in mm to two figures, Lb to 0.01 m, with "
            "E = 200000 MPa and fy = 340 MPa.",
            "us|si", "us");
        parser.addOptions({levels, units});
        if (const int status = ParseCommandLine(parser, arguments, "new", 1); status >= 0)
            return status;

        const QString levelText = parser.value(levels);
        bool ok = false;
        const int count = levelText.toInt(&ok);
        if (!ok || count < 1 || count > 4)
            throw CliError(kExitFailure, "--levels must be 1, 2, 3 or 4, not \"" +
                                             levelText.toStdString() + "\"");
        const QString unitText = parser.value(units);
        if (unitText != "us" && unitText != "si")
            throw CliError(kExitFailure,
                           "--units must be us or si, not \"" + unitText.toStdString() + "\"");

        ProjectModels models = NewProjectModels(nullptr, nullptr);
        tTieback_Level1& model = *models[static_cast<std::size_t>(count - 1)];
        ProjectRecord record = RecordFromModel(model);
        if (unitText == "si") record = SiDefaultsFrom(record);
        record.Info = ProjectInfo{};
        WriteProjectFile(LocalPath(parser.positionalArguments().front()), record);
        return int{kExitSuccess};
    });
}
