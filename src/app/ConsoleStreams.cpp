#include "app/ConsoleStreams.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace
{

bool Handed(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Points a C stream, and the standard handle beneath it, at the console. The
// run-time's streams of a windowed program have no file beneath them, which
// freopen cannot replace; as Microsoft advises for such programs, the stream
// takes over one opened on the console.
void WriteToConsole(std::FILE *stream, DWORD standardHandle)
{
    const HANDLE console =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(console), _O_BINARY);
    std::FILE *opened = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (!opened)
        return;
    SetStdHandle(standardHandle, console);
    *stream = *opened;
    std::setvbuf(stream, nullptr, _IONBF, 0);
}

} // namespace

void OpenConsoleStreams()
{
    const bool output = Handed(STD_OUTPUT_HANDLE), error = Handed(STD_ERROR_HANDLE);
    // Only the streams nobody handed over go to the console. Wine gives a
    // windowed program its parent's console already, where attaching fails.
    if ((!output || !error) &&
        (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED)) {
        if (!output)
            WriteToConsole(stdout, STD_OUTPUT_HANDLE);
        if (!error)
            WriteToConsole(stderr, STD_ERROR_HANDLE);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

void OpenConsoleStreams() {}

#endif
