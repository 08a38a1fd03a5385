#include "toolkit/PageFiles.h"

#include <QFileDialog>

#ifdef __EMSCRIPTEN__
#include <emscripten/val.h>
#endif

namespace
{

// Qt's web platform saves through the browser's File System Access picker
// and opens through its open picker where the browser has them (Chromium),
// else it offers a download and a file input. The page takes the second way
// in every browser: a save is a download, as on any other page, the same in
// each browser, and both ways can be driven by the browser's test protocol,
// which reaches no File System Access picker.
// Once, before the first save or open.
void UseTheDownloadAndTheFileInput()
{
#ifdef __EMSCRIPTEN__
    static const bool pickersHidden = [] {
        emscripten::val window = emscripten::val::global("window");
        for (const char *picker : {"showSaveFilePicker", "showOpenFilePicker"}) {
            window.delete_(picker);
            window["Window"]["prototype"].delete_(picker);
        }
        return true;
    }();
    (void)pickersHidden;
#endif
}

} // namespace

void OfferAsDownload(const QByteArray &contents, const QString &fileName)
{
    UseTheDownloadAndTheFileInput();
    QFileDialog::saveFileContent(contents, fileName);
}

void PickFileToOpen(const QString &nameFilters, const ChosenFile &chosen)
{
    UseTheDownloadAndTheFileInput();
    QFileDialog::getOpenFileContent(nameFilters, chosen);
}
