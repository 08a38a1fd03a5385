#include "toolkit/PictureFile.h"

#include "toolkit/WholeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace
{

std::optional<QString> WritePixels(const QImage &picture, PictureFormat format, QIODevice &file)
{
    // Three bytes a pixel, red, green and blue, for either format: a BMP of
    // this format is a 24-bit one.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB888);
    QImageWriter writer(&file, format == PictureFormat::Png ? "png" : "bmp");
    if (!writer.write(pixels))
        return writer.errorString();
    return std::nullopt;
}

} // namespace

std::optional<PictureFormat> FormatOfFileName(const QString &fileName)
{
    // Only what follows the last dot counts: "a.b.PNG" gives "png", and a name without a dot gives
    // an empty suffix.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == "png")
        return PictureFormat::Png;
    if (suffix == "bmp")
        return PictureFormat::Bmp;
    return std::nullopt;
}

std::optional<QString> WritePicture(const QImage &picture, const QString &fileName)
{
    const std::optional<PictureFormat> format = FormatOfFileName(fileName);
    if (!format)
        return QString("the name ends neither in .png nor in .bmp");
    return WriteWholeFile(fileName,
                          [&](QIODevice &file) { return WritePixels(picture, *format, file); });
}

QByteArray PngOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Into memory a PNG writer cannot fail.
    WritePixels(picture, PictureFormat::Png, buffer);
    return png;
}
