#include "toolkit/WholeFile.h"

#include <QSaveFile>

std::optional<QString> WriteWholeFile(const QString &fileName, const FileContents &write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (const std::optional<QString> reason = write(file)) {
        file.cancelWriting();
        // The system's reason, when the device failed, says more than the
        // writer's.
        return file.error() != QFileDevice::NoError ? file.errorString() : *reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
