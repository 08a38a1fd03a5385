// The command line from any input: the bytes are the arguments after the
// program's name, one a line. Parsing must never fail otherwise than with a
// usage error, and a render must write the one file it names and no other:
// renders of plain file names are made into a scratch folder, which must then
// hold that file or nothing.

#include "FuzzCheck.h"
#include "app/CommandLine.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Made once; libFuzzer reads its corpus relative to the working folder.
QDir scratch;

std::vector<std::string> Arguments(std::string_view data)
{
    std::vector<std::string> arguments;
    while (!data.empty() && arguments.size() < 64) {
        const size_t end = std::min(data.find('\n'), data.size());
        arguments.emplace_back(data.substr(0, end));
        data.remove_prefix(std::min(end + 1, data.size()));
    }
    return arguments;
}

bool Among(const std::vector<std::string> &arguments, const std::string &text)
{
    for (const std::string &argument : arguments)
        if (argument == text || argument == "--render=" + text)
            return true;
    return false;
}

void CheckParse(const std::vector<std::string> &arguments, const CommandLine &command)
{
    switch (command.request) {
    case CommandLineRequest::Help:
        Require(Among(arguments, "--help"), "help without --help");
        break;
    case CommandLineRequest::Version:
        Require(Among(arguments, "--version"), "version without --version");
        break;
    case CommandLineRequest::UsageError:
        Require(!command.problem.empty(), "a usage error that says nothing");
        break;
    case CommandLineRequest::BadSceneFile:
        Require(!command.problem.empty(), "a scene file's error that says nothing");
        break;
    case CommandLineRequest::Render:
        Require(Among(arguments, command.render.fileName), "a file nobody named");
        break;
    case CommandLineRequest::StartProgram:
        break;
    }
}

// Only what stays inside the scratch folder is rendered.
bool PlainName(const std::string &fileName)
{
    return fileName.find('/') == std::string::npos && fileName.find('\0') == std::string::npos &&
           fileName != "." && fileName != ".." && fileName.size() < 200;
}

void CheckRender(RenderRequest request)
{
    const QString name = QString::fromStdString(request.fileName);
    // Joined by hand: QDir takes a name that starts with ":" for a resource.
    request.fileName = (scratch.path() + "/" + name).toStdString();
    const int status = RenderToFile(request);
    const QStringList left =
        scratch.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    Require(left.isEmpty() || left == QStringList{name}, "a file nobody asked for",
            left.join(' ').toStdString());
    Require(status != 0 || left == QStringList{name}, "success without the file", request.fileName);
    for (const QString &file : left)
        QFile::remove(scratch.path() + "/" + file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    UseOffscreenPlatform();
    static int argc = 1;
    static char name[] = "fuzz_command_line";
    static char *argv[] = {name, nullptr};
    // Kept for the whole run, as in the program; never destroyed.
    new QApplication(argc, argv);
    char folder[] = "/tmp/fuzz_command_line.XXXXXX";
    Require(mkdtemp(folder) != nullptr, "no scratch folder");
    scratch = QDir(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<std::string> arguments =
        Arguments(std::string_view(reinterpret_cast<const char *>(data), size));
    const CommandLine command = ParseCommandLine(arguments);
    CheckParse(arguments, command);
    if (command.request == CommandLineRequest::Render && PlainName(command.render.fileName))
        CheckRender(command.render);
    return 0;
}
