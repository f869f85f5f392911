#pragma once
// The subcommands of tessaline-cli. Each takes its arguments with the program name first and
// its own name removed, and returns the exit status. A new subcommand adds its function here
// and a row to the command table in main.cpp.

#include <QStringList>

int RunCalc(const QStringList& arguments);
int RunNew(const QStringList& arguments);
int RunShapes(const QStringList& arguments);
int RunReport(const QStringList& arguments);
int RunPlot(const QStringList& arguments);
