#include "app/RenderCommand.h"

#include "toolkit/PictureFile.h"
#include "view/Rendering.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// Standard error carries the redraw's error and nothing else: Qt's notes on
// the session it finds (no runtime directory, say) concern no window here.
void KeepOnlyQtsFailures(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int RunRenderCommand(const RenderRequest &request)
{
    // The picture needs no application object, no platform and no display.
    qInstallMessageHandler(KeepOnlyQtsFailures);
    return RenderToFile(request);
}

int RenderToFile(const RenderRequest &request)
{
    const Rendering rendering = Render(request.entries);
    if (!rendering.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(rendering.error));
        if (!request.partial)
            return EXIT_FAILURE;
    }
    const QString fileName = QString::fromStdString(request.fileName);
    if (const std::optional<QString> reason = WritePicture(rendering.picture, fileName)) {
        std::fprintf(stderr, "quillmere: cannot write '%s': %s\n", request.fileName.c_str(),
                     qPrintable(*reason));
        return EXIT_FAILURE;
    }
    return rendering.error.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
