// tessaline-cli shapes: lists the shape catalogue of one unit system.

#include <QCommandLineParser>

#include <iostream>
#include <sstream>

#include "beam_shapes.h"
#include "cli_session.h"
#include "commands.h"

int RunShapes(const QStringList& arguments) {
    return RunCommand("shapes", [&] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            "Lists the shape catalogue, one tab-separated row per shape after a heading:\n"
            "row index (the shape index of a project), designation, A, Ix, Zx, Sx, in the\n"
            "catalogue's own units (in2, in4, in3 for us; the SI table's units for si).");
        const QCommandLineOption units("units", "Unit system: us (default) or si.", "us|si", "us");
        const QCommandLineOption catalogue(
            "catalogue", "Read the shape catalogue from PATH instead of the usual data.dat.",
            "PATH");
        parser.addOptions({units, catalogue});
        if (const int status = ParseCommandLine(parser, arguments, "shapes", 0); status >= 0)
            return status;
        const QString unitText = parser.value(units);
        if (unitText != "us" && unitText != "si")
            throw CliError(kExitFailure,
                           "--units must be us or si, not \"" + unitText.toStdString() + "\"");

        const Catalogue shapes = LoadCliCatalogue(parser.value(catalogue));
        const tBeamShapes& list = unitText == "si" ? *shapes.ShapesSI : *shapes.ShapesUS;
        std::ostringstream out;
        out << "index\tdesignation\tA\tIx\tZx\tSx\n";
        for (int i = 0; i < list.Count(); ++i) {
            const tBeamShape& row = *list.Items(i);
            out << i;
            for (int column : {tBeamShape::kDesignation, tBeamShape::kArea, tBeamShape::kIx,
                               tBeamShape::kZx, tBeamShape::kSx})
                out << '\t' << VariantToText(row.GetColumn(column), '.');
            out << '\n';
        }
        std::cout << out.str() << std::flush;
        return std::cout ? int{kExitSuccess} : int{kExitFailure};
    });
}
