// A console program that starts another program as a console user's shell
// starts a windowed one on Windows: with no standard streams handed over
// (Wine would otherwise give it the console's). It waits for it and ends with
// its exit status.
// Usage: ConsoleParent <program.exe> [arguments...]

#include <windows.h>

#include <string>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    std::string command;
    for (int i = 1; i < argc; ++i)
        command += std::string(i > 1 ? " " : "") + '"' + argv[i] + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; // all three null
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 3;
    GetExitCodeProcess(process.hProcess, &status);
    return int(status);
}
