#include "app/ConsoleStreams.h"

#ifdef _WIN32
#include <windows.h>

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

} // namespace

void OpenConsoleStreams()
{
    const bool output = Handed(STD_OUTPUT_HANDLE), error = Handed(STD_ERROR_HANDLE);
    // Only the streams nobody handed over go to the console.
    if ((!output || !error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!output)
            std::freopen("CONOUT$", "w", stdout);
        if (!error)
            std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

void OpenConsoleStreams() {}

#endif
