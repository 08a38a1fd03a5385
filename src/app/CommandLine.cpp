#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace
{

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

bool TakesQtValue(std::string_view argument)
{
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with('-'))
        argument.remove_prefix(1);
    else
        return false;
    return std::ranges::find(kQtOptionsWithValue, argument) != std::end(kQtOptionsWithValue);
}

} // namespace

CommandLineRequest RequestOf(const std::vector<std::string> &arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--")
            break;
        if (argument == "--help")
            return CommandLineRequest::Help;
        if (argument == "--version")
            return CommandLineRequest::Version;
        if (TakesQtValue(argument))
            ++i;
    }
    return CommandLineRequest::StartProgram;
}

std::string HelpText()
{
    return "Usage: quillmere [QT-OPTION]...\n"
           "Show a rational bicubic Bezier surface patch in orthographic axonometry.\n"
           "\n"
           "The control panel holds the sixteen weights of the patch's control net, a\n"
           "horizontal and a vertical viewing angle and the world window; Start, and\n"
           "every change of a spin edit, redraws the picture in the view window.\n"
           "\n"
           "      --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n"
           "Every other option is Qt's, for example:\n"
           "  -platform NAME    Qt's platform plugin: xcb (X11), wayland, offscreen\n"
           "  -display DISPLAY  the X server to show the windows on\n"
           "  -style NAME       the widget style\n"
           "\n"
           "The program reads QT_QPA_PLATFORM (the platform, as -platform),\n"
           "QT_SCALE_FACTOR and the X resource Xft.dpi (the scale of the windows).\n"
           "It reads and writes no files.\n"
           "\n"
           "Full documentation: man quillmere\n";
}

std::string VersionText()
{
    return "quillmere " QUILLMERE_VERSION "\n"
           "Copyright 2026 Quillmere developers\n"
           "License: MIT <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<int> AnswerCommandLine(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLineRequest request = RequestOf(arguments);
    if (request == CommandLineRequest::StartProgram)
        return std::nullopt;
    const std::string text = request == CommandLineRequest::Help ? HelpText() : VersionText();
    // As GNU programs do: a reply that could not be written is a failure.
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
        std::fprintf(stderr, "quillmere: write error: %s\n", std::strerror(errno));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
