#pragma once
// Files where the program runs in a browser's page (the web build): there it
// reaches no file system of the user's, only the browser's downloads and its
// file picker, and it cannot wait in a nested event loop, as a dialog's exec
// does. The actions ask kOnAPage which way they go; what differs is here.

#include <QByteArray>
#include <QString>

#include <functional>

#ifdef __EMSCRIPTEN__
inline constexpr bool kOnAPage = true;
#else
inline constexpr bool kOnAPage = false;
#endif

// Hands the bytes to the browser as a download of the name.
void OfferAsDownload(const QByteArray &contents, const QString &fileName);

// What a file the user chose holds, with the file's name (without a folder).
using ChosenFile = std::function<void(const QString &fileName, const QByteArray &contents)>;

// Opens the browser's file picker for one file of the filters ("Scenes
// (*.quillmere);;All files (*)") and returns at once; chosen is called once
// the file is read, and never when the user cancels.
void PickFileToOpen(const QString &nameFilters, const ChosenFile &chosen);
