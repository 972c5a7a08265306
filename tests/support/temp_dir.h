#pragma once

#include <string>

// A new, empty folder in the system's temporary folder, named stem and a
// random tail, made by this call alone; empty on failure. mkdtemp's work in
// portable C++, for the suites that run on Windows too.
std::string makeTempDir(const std::string& stem);
