#pragma once
// Where an installed program finds its data: beside the executable's folder, as the install
// lays it out (bin/ and share/tessaline/ under one prefix), wherever that prefix was put.

#include <string>

// The data folder of an installation whose programs are in `executableDir`: the folder relative
// to the executable when it holds the catalogue (a package, or an install moved or made with
// another prefix), otherwise the folder compiled in (InstalledDataDir()).
std::string InstalledDataDirFor(const std::string& executableDir);
