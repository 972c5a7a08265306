#pragma once

#include <string>
#include <vector>

// The settings panel's description (install/tamberlo.xml), read with xmllint.

// What an XPath expression gives for the file, trailing blanks cut.
std::string configXPath(const std::string& expression);

// Every argument list a control can put on the command line: a number's at
// its low, high and default values, a boolean's when set and when unset,
// each choice's.
std::vector<std::string> controlArguments();

std::vector<std::string> words(const std::string& text);
