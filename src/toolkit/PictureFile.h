#pragma once
// Writing a picture to a file, as PNG or as a 24-bit BMP, whole or not at all
// (WholeFile.h).

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

enum class PictureFormat { Png, Bmp };

// The format a file name asks for by its extension, .png or .bmp in any case;
// none for any other name.
std::optional<PictureFormat> FormatOfFileName(const QString &fileName);

// Writes the picture's pixels in the format its name asks for. Returns the
// reason when it could not, in the system's words where it gave them.
std::optional<QString> WritePicture(const QImage &picture, const QString &fileName);

// The bytes of the PNG file that WritePicture writes of the picture.
QByteArray PngOf(const QImage &picture);
