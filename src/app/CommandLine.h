#pragma once
// The two options the program answers itself, as GNU programs do: --help and
// --version print to standard output and end the program with success,
// before Qt starts and so without a display. Every other argument is left to
// Qt unchanged; none of them reaches the drawing.

#include <optional>
#include <string>
#include <vector>

enum class CommandLineRequest { StartProgram, Help, Version };

// What the arguments after the program name ask for: the first --help or
// --version, unless it is the value of a Qt option ("-qwindowtitle --help")
// or follows "--", which ends the options.
CommandLineRequest RequestOf(const std::vector<std::string> &arguments);

std::string HelpText();
std::string VersionText();

// Prints what --help or --version asks for and returns the exit status; nothing
// when the program is to start.
std::optional<int> AnswerCommandLine(int argc, char **argv);
