#pragma once
// The options the program answers itself, before Qt starts and so without a
// display: --help and --version, as GNU programs answer them, and --render,
// which draws the picture of one press of Start into a file. Every other
// argument of the windowed program is left to Qt unchanged; none of them
// reaches the drawing.

#include "app/RenderCommand.h"

#include <optional>
#include <string>
#include <vector>

enum class CommandLineRequest { StartProgram, Help, Version, Render, UsageError, BadSceneFile };

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::StartProgram;
    RenderRequest render; // for Render
    std::string problem;  // for UsageError: what is wrong, in a few words; for
                          // BadSceneFile: the file and what is wrong with it
};

// What the arguments after the program name ask for: the first --help or
// --version, unless it is the value of an option ("-qwindowtitle --help",
// "--x1 --help") or follows "--", which ends the options. Any of the render
// options makes every argument one of them:
//   --render FILE   .png or .bmp
//   --scene FILE    a scene file (SceneFile.h), read as it is parsed
//   --x1 TEXT, --x2 TEXT, --y1 TEXT   read as the panel reads its edits
//   --alpha N, --beta N   32-bit integers
//   --weight IJ=N   I and J from 0 to 3, N a 32-bit integer; repeatable
//   --partial
// A value may also follow its option after "=" ("--alpha=45"). The options
// set the entries in their order: --scene replaces every entry set before it,
// and the options after it change what it read.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

std::string HelpText();
std::string VersionText();
// The short usage message for a command line that is wrong.
std::string UsageText(const std::string &problem);

// Answers what the command line asks for other than the windowed program: it
// prints help, version or a usage message, or renders, and returns the exit
// status; nothing when the program is to start.
std::optional<int> AnswerCommandLine(int argc, char **argv);
