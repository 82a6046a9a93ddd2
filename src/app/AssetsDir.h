#pragma once
// Where the assets folder is.
#include <string>

// The folder given on the command line; else the first `assets` folder holding Images/ found
// walking up from the program's own location; else the folder compiled in.
std::string ResolveAssetsDir(const std::string& given);
