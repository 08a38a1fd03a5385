#pragma once
// How a test starts a program this build made. On a cross build the program
// is of another architecture and runs under the emulator CMake runs the
// build's programs with (QUILLMERE_EMULATOR, its words separated by spaces;
// empty for a native build): the test runs under it too, and an emulated
// process cannot start a foreign program by itself unless the build machine
// hands such programs to the emulator (binfmt), which it need not do. The
// build machine's own programs (Xvfb, xdotool, openbox, the buses, dpkg-deb)
// start directly.

#include <QString>
#include <QStringList>

struct Command {
    QString program;
    QStringList arguments;
};

inline Command BuiltProgram(const QString &program, const QStringList &arguments = {})
{
    const QStringList emulator = QString(QUILLMERE_EMULATOR).split(' ', Qt::SkipEmptyParts);
    if (emulator.isEmpty())
        return {program, arguments};
    return {emulator.first(), emulator.mid(1) + QStringList(program) + arguments};
}
