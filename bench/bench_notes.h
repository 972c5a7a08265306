#pragma once

#include <string>
#include <vector>

// Findings a benchmark makes besides its times, printed after the summary.
void addBenchNote(const std::string& note);
const std::vector<std::string>& benchNotes();
