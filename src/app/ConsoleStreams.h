#pragma once
// Where the program's text goes: the answers to --help, --version and
// --render, and the error box's texts, which it also writes to standard
// error. On Windows the program is a windowed (GUI-subsystem) one, so that
// starting it from the Start menu or Explorer opens no console window; such
// a program starts with no standard streams unless whoever started it handed
// it some (a pipe, a file). Started from a console without them, it writes to
// that console, the one of the process that started it. Its lines end as on
// every other system, in a line feed alone, which Windows' consoles show
// alike: a script reads the same text everywhere. Elsewhere this does
// nothing. Called first thing.
void OpenConsoleStreams();
