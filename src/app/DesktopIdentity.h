#pragma once
// What the desktop knows the program by: its name, its application id (the
// name of its desktop entry, icon and metadata), its window icon and the
// window class that groups its windows with the desktop entry.

// Call once the QApplication exists and before the first window is created.
void ApplyDesktopIdentity();
