/*
 * Settles from the arguments whether the program starts normally or answers on the command line
 * and ends with an exit status. AnswerCommandLine hands the arguments to ParseCommandLine and acts
 * on the request in the CommandLine it gets back, which also carries the error message or the
 * values to render. Parsing takes two passes: a tolerant one looks for help, version and render
 * options while skipping the values of others, and ParseRenderOptions runs only when a render
 * option was found and refuses whatever it does not know. Scene files are read during that second
 * pass, so a bad one ends the parsing at its place in the line.
 */
#include "app/CommandLine.h"

#include "app/SceneFile.h"
#include "core/DecimalText.h"
#include "toolkit/PictureFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace
{

// As GNU programs end on a wrong command line, and as they end on an input
// file they cannot read (grep, diff, cmp): a scene file that is none.
constexpr int kUsageStatus = 2;

// The options of Qt 6.4 whose value is the next argument. Qt reads each with
// one dash or two.
constexpr std::string_view kQtOptionsWithValue[] = {
    // QGuiApplication
    "platform", "platformpluginpath", "platformtheme", "plugin", "session", "qwindowgeometry",
    "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "style",
    // QApplication
    "stylesheet",
    // the X11 platform
    "display", "name", "visual"};

// Tells whether the argument after this one is a value and must not be read as an option. A value
// attached with "=" finds no match here, as "platform=xcb" is not in the list, so the next
// argument is then looked at on its own.
bool TakesQtValue(std::string_view argument)
{
    // The two-dash test comes first: with the other order "--platform" would lose one dash only
    // and match nothing.
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with('-'))
        argument.remove_prefix(1);
    else
        return false;
    return std::ranges::find(kQtOptionsWithValue, argument) != std::end(kQtOptionsWithValue);
}

// One of the render options as written: its name, and its value when it was
// written after "=".
struct RenderOption {
    // A view into the argument it was cut from, so that string must outlive the option.
    std::string_view name;
    bool takesValue;
    // Empty optional for "--x1", an empty string for "--x1=": the second has a value and does not
    // consume the next argument.
    std::optional<std::string> value;
};

// A new option with a value needs its name here and a branch in Apply; without the branch its
// value would be accepted and dropped.
constexpr std::string_view kRenderOptionsWithValue[] = {
    "--render", "--scene", "--x1", "--x2", "--y1", "--alpha", "--beta", "--weight"};

// Splits at the first "=" only, so "--weight=12=50" gives the name "--weight" and the value
// "12=50". Names must match in full, with both dashes; abbreviations yield nothing.
std::optional<RenderOption> RenderOptionOf(std::string_view argument)
{
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string_view::npos)
        value = std::string(argument.substr(equals + 1));
    // A value is kept even here, so that ParseRenderOptions can refuse "--partial=yes" with a
    // message of its own.
    if (name == "--partial")
        return RenderOption{name, false, value};
    if (std::ranges::find(kRenderOptionsWithValue, name) != std::end(kRenderOptionsWithValue))
        return RenderOption{name, true, value};
    return std::nullopt;
}

CommandLine Requesting(CommandLineRequest request)
{
    CommandLine command;
    command.request = request;
    return command;
}

CommandLine UsageError(std::string problem)
{
    CommandLine command = Requesting(CommandLineRequest::UsageError);
    command.problem = std::move(problem);
    return command;
}

CommandLine BadSceneFile(std::string message)
{
    CommandLine command = Requesting(CommandLineRequest::BadSceneFile);
    command.problem = std::move(message);
    return command;
}

// An angle or a weight: a 32-bit integer, with an optional sign.
std::optional<int32_t> IntegerOf(const std::string &text)
{
    // ParseSpinInteger skips leading spaces, as a spin edit does; on the command line they are
    // refused. The test for empty text must stay first, since front() needs a character.
    if (text.empty() || text.front() == ' ')
        return std::nullopt;
    return ParseSpinInteger(text);
}

// "IJ=N": the weight of row I, column J.
bool SetWeight(ParameterEntries &entries, const std::string &text)
{
    // The shortest valid text has four characters, as "00=5"; testing the size first keeps the
    // three indexed reads inside the text.
    if (text.size() < 4 || text[0] < '0' || text[0] > '3' || text[1] < '0' || text[1] > '3' ||
        text[2] != '=')
        return false;
    const std::optional<int32_t> value = IntegerOf(text.substr(3));
    if (!value)
        return false;
    // "12=50" puts 50 into Weights[1][2]. The number is stored as given, and a refused text leaves
    // the entries untouched.
    entries.Weights[text[0] - '0'][text[1] - '0'] = *value;
    return true;
}

// Gives an option its value; a problem when the value is not one it takes.
std::optional<std::string> Apply(RenderRequest &request, std::string_view name,
                                 const std::string &value)
{
    ParameterEntries &entries = request.entries;
    if (name == "--render") {
        // Checked while parsing, so a wrong extension ends as a usage error before anything is
        // drawn.
        if (!FormatOfFileName(QString::fromStdString(value)))
            return "the file name '" + value + "' ends neither in .png nor in .bmp";
        request.fileName = value;
    } else if (name == "--x1") {
        // The edges stay text and are not checked here, unlike the angles and weights, which are
        // stored as integers.
        entries.X1 = value;
    } else if (name == "--x2") {
        entries.X2 = value;
    } else if (name == "--y1") {
        entries.Y1 = value;
    } else if (name == "--alpha" || name == "--beta") {
        const std::optional<int32_t> angle = IntegerOf(value);
        if (!angle)
            return "invalid angle '" + value + "' for " + std::string(name) +
                   ": a 32-bit integer is needed";
        (name == "--alpha" ? entries.Alpha : entries.Beta) = *angle;
    } else if (name == "--weight" && !SetWeight(entries, value)) {
        // Reached only for a refused weight: the condition above has already stored a good one.
        return "invalid weight '" + value +
               "': IJ=N is needed, I and J from 0 to 3, N a 32-bit integer";
    }
    return std::nullopt;
}

// Works from left to right and stops at the first problem. A repeated option overrides its earlier
// value, while weights add up as long as they name different cells.
CommandLine ParseRenderOptions(const std::vector<std::string> &arguments)
{
    CommandLine command = Requesting(CommandLineRequest::Render);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::optional<RenderOption> option = RenderOptionOf(arguments[i]);
        if (!option)
            return UsageError("unrecognized argument '" + arguments[i] + "'");
        if (!option->takesValue) {
            if (option->value)
                return UsageError("option '--partial' takes no value");
            command.render.partial = true;
            continue;
        }
        // Keeps the ++i below from running past the last argument.
        if (!option->value && i + 1 == arguments.size())
            return UsageError("option '" + std::string(option->name) + "' needs a value");
        // The next argument is taken whatever it looks like, which lets "--x1 -300" work without
        // "=". ParseCommandLine skips values by the same rule; the two must agree on what is a
        // value.
        const std::string value = option->value ? *option->value : arguments[++i];
        // Handled here rather than in Apply because its failure is a different request, reported
        // without the usage lines.
        if (option->name == "--scene") {
            const SceneReading scene = ReadSceneFile(QString::fromStdString(value));
            if (!scene.entries)
                return BadSceneFile(scene.error.toStdString());
            // Replaces all entries at once: "--x1 5 --scene S" loses the 5, "--scene S --x1 5"
            // keeps it.
            command.render.entries = *scene.entries;
            continue;
        }
        if (std::optional<std::string> problem = Apply(command.render, option->name, value))
            return UsageError(std::move(*problem));
    }
    // Only known after the last argument, as --render may stand anywhere.
    if (command.render.fileName.empty())
        return UsageError("--render FILE is missing");
    return command;
}

} // namespace

// Help and version win over errors elsewhere in the line, since unknown arguments are refused only
// in the second pass; of the two, the first one written counts.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments)
{
    bool render = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Nothing after "--" is searched, so "-- --help" does not ask for help.
        if (argument == "--")
            break;
        if (argument == "--help")
            return Requesting(CommandLineRequest::Help);
        if (argument == "--version")
            return Requesting(CommandLineRequest::Version);
        // In "-title --help" the second argument is the title, not a request for help.
        if (TakesQtValue(argument))
            ++i;
        else if (const std::optional<RenderOption> option = RenderOptionOf(argument)) {
            render = true;
            if (option->takesValue && !option->value)
                ++i;
        }
    }
    // Without a render option unknown arguments pass unrefused, as they may be Qt's. With one,
    // Qt's options are refused too: "-platform offscreen --render a.png" is a usage error.
    if (!render)
        return {};
    return ParseRenderOptions(arguments);
}

std::string HelpText()
{
    return "Usage: quillmere [QT-OPTION]...\n"
           "  or:  quillmere --render FILE [--scene SCENE] [OPTION]...\n"
           "Show a rational bicubic Bezier surface patch in orthographic axonometry.\n"
           "\n"
           "The control panel holds the sixteen weights of the patch's control net, a\n"
           "horizontal and a vertical viewing angle and the world window; Start, and\n"
           "every change of a spin edit, redraws the picture in the view window. In the\n"
           "view window Ctrl+C copies the picture and Ctrl+S saves it.\n"
           "\n"
           "Exploring the patch in the view window, through the panel's values:\n"
           "  drag with the left button        turn it (the angles, a degree per 2 pixels)\n"
           "  drag with the middle button, or with Shift and the left button\n"
           "                                   move the world window with the mouse\n"
           "  wheel                            zoom about the point under the pointer\n"
           "  Right, Left / Up, Down           horizontal / vertical angle up, down 1 degree\n"
           "  +, -                             zoom in, out about the centre\n"
           "  Home                             angles 20 and 30, window -300, 300, -300\n"
           "\n"
           "      --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n"
           "Drawing without a screen:\n"
           "      --render FILE   draw the picture the panel would show after Start into\n"
           "                      FILE, a PNG or a 24-bit BMP by its extension\n"
           "      --scene SCENE   take every value from the scene file SCENE (a JSON\n"
           "                      text; man quillmere tells its form): it replaces the\n"
           "                      values of the options before it, and the options\n"
           "                      after it change the values it holds\n"
           "      --x1 TEXT, --x2 TEXT, --y1 TEXT\n"
           "                      the left, right and bottom edge of the world window,\n"
           "                      read as the panel reads its edits\n"
           "      --alpha N, --beta N\n"
           "                      the horizontal and the vertical angle in degrees\n"
           "      --weight IJ=N   the weight of row I, column J (0 to 3), in hundredths;\n"
           "                      may be given again for other weights\n"
           "      --partial       write the picture also when the redraw stops, as the\n"
           "                      window would show it\n"
           "Options left out keep the panel's stored values (-300, 300, -300, 20, 30\n"
           "and every weight 100). Angles and weights are 32-bit integers, used as\n"
           "given even outside the panel's ranges. Exit status: 0 when the picture is\n"
           "written, 1 when the redraw stops (its error on standard error) or FILE\n"
           "cannot be written, 2 for a wrong command line or a SCENE that cannot be\n"
           "read or is no scene file (what is wrong on standard error; nothing is\n"
           "written).\n"
           "\n"
           "Every other option is Qt's, for example:\n"
           "  -platform NAME    Qt's platform plugin: xcb (X11), wayland, offscreen\n"
           "  -display DISPLAY  the X server to show the windows on\n"
           "  -style NAME       the widget style\n"
           "\n"
           "The program reads QT_QPA_PLATFORM (the platform, as -platform),\n"
           "QT_SCALE_FACTOR and the X resource Xft.dpi (the scale of the windows).\n"
           "It reads no files but the scene files it is given, and writes none but\n"
           "the pictures it is asked to save or render.\n"
           "\n"
           "Full documentation: man quillmere\n";
}

std::string VersionText()
{
    // QUILLMERE_VERSION must be a string literal, as it is joined to its neighbours at compile
    // time.
    return "quillmere " QUILLMERE_VERSION "\n"
           "Copyright 2026 Quillmere developers\n"
           "License: MIT <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageText(const std::string &problem)
{
    return "quillmere: " + problem +
           "\n"
           "Usage: quillmere --render FILE [--scene SCENE] [--x1 TEXT] [--x2 TEXT]\n"
           "                 [--y1 TEXT] [--alpha N] [--beta N] [--weight IJ=N]...\n"
           "                 [--partial]\n"
           "Try 'quillmere --help' for more information.\n";
}

namespace
{

// As GNU programs do: a reply that could not be written is a failure.
int Print(const std::string &text)
{
    // Output to a file or pipe is buffered, so a full disk may show only at the flush; without it
    // the status would claim success.
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
        std::fprintf(stderr, "quillmere: write error: %s\n", std::strerror(errno));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

// An empty result means that the program is to start; otherwise the number is the exit status.
std::optional<int> AnswerCommandLine(int argc, char **argv)
{
    // Skips the program's name; the min keeps the range valid, and empty, when argc is 0.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLine command = ParseCommandLine(arguments);
    switch (command.request) {
    case CommandLineRequest::StartProgram:
        return std::nullopt;
    case CommandLineRequest::Help:
        return Print(HelpText());
    case CommandLineRequest::Version:
        return Print(VersionText());
    case CommandLineRequest::UsageError:
        std::fputs(UsageText(command.problem).c_str(), stderr);
        return kUsageStatus;
    case CommandLineRequest::BadSceneFile:
        std::fprintf(stderr, "quillmere: %s\n", command.problem.c_str());
        return kUsageStatus;
    case CommandLineRequest::Render:
        return RunRenderCommand(command.render);
    }
    return std::nullopt;
}
