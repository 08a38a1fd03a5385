// Pictures written whole or not at all, in the format the name asks for.

#include "toolkit/PictureFile.h"

#include "support/Pictures.h"
#include "support/UnwritablePlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace
{

// A picture in the image's own format with every byte different from its
// neighbours, so that a swapped channel or a shifted row shows.
QImage NoisyPicture()
{
    QImage picture(500, 505, QImage::Format_BGR888);
    // The fixed seed makes every call return the same picture, which lets tests call this again
    // instead of keeping a copy.
    std::mt19937 random(3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 3 * picture.width(); ++x)
            picture.scanLine(y)[x] = uint8_t(random());
    return picture;
}

QStringList Entries(const QTemporaryDir &folder)
{
    // Hidden entries count too, so a leftover temporary file with a dot name shows. The list comes
    // sorted by name, so p.bmp stands before p.png.
    return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

TEST(FormatOfFileNameTest, TheExtensionDecidesInAnyCase)
{
    EXPECT_EQ(FormatOfFileName("a.png"), PictureFormat::Png);
    EXPECT_EQ(FormatOfFileName("/x/A.PNG"), PictureFormat::Png);
    EXPECT_EQ(FormatOfFileName("b.Bmp"), PictureFormat::Bmp);
    // A bare "png" has no dot, only the last extension counts in "d.png.txt", and "e." has an
    // empty one.
    for (const char *other : {"c.jpg", "png", "d.png.txt", "", "e."})
        EXPECT_EQ(FormatOfFileName(other), std::nullopt) << other;
}

TEST(WritePictureTest, WritesExactlyThePixels)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage picture = NoisyPicture();
    for (const char *name : {"p.png", "p.bmp"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        // No value means success; a failure returns its reason as text.
        ASSERT_EQ(WritePicture(picture, path), std::nullopt);
        EXPECT_TRUE(SamePicture(QImage(path).convertToFormat(QImage::Format_RGB32),
                                picture.convertToFormat(QImage::Format_RGB32)));
    }
    // The exact list also proves that no working file stays behind.
    EXPECT_EQ(Entries(folder), (QStringList{"p.bmp", "p.png"}));
}

TEST(WritePictureTest, ABmpHasThreeBytesAPixel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("p.bmp");
    ASSERT_EQ(WritePicture(NoisyPicture(), path), std::nullopt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The 14 bytes of the file header and the 40 of the info header, after which the pixels start.
    const QByteArray header = file.read(54);
    ASSERT_EQ(header.size(), 54);
    EXPECT_EQ(header.left(2), "BM");
    // The field is 16 bits, low byte first; the shift binds tighter than the or.
    EXPECT_EQ(uint8_t(header[28]) | uint8_t(header[29]) << 8, 24); // bits per pixel
    EXPECT_EQ(uint8_t(header[30]), 0);                             // not compressed
    // 500 pixels of three bytes make rows of 1500 bytes, already a multiple of 4.
    EXPECT_EQ(file.size(), 54 + 1500 * 505);
}

// The page offers these bytes as the download that is its Save As.
TEST(WritePictureTest, PngOfIsTheFileThatIsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("p.png");
    ASSERT_EQ(WritePicture(NoisyPicture(), path), std::nullopt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the encoded bytes, not the pixels, so both ways must encode with the same settings.
    EXPECT_EQ(PngOf(NoisyPicture()), file.readAll());
}

TEST(WritePictureTest, AFailureLeavesNothingAndNothingReplaced)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const UnwritablePlaces places = MakeUnwritablePlaces(folder);
    // Besides the unwritable places, one path lies in a folder that does not exist and one has an
    // extension without a format, though its folder can be written.
    for (const QString &path :
         places.paths + QStringList{folder.filePath("missing/p.png"), folder.filePath("p.jpg")}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QString> reason = WritePicture(NoisyPicture(), path);
        ASSERT_TRUE(reason);
        EXPECT_FALSE(reason->isEmpty());
        // Checked after each path, so the trace names the one that left something.
        ExpectPlacesUntouched(folder, places);
    }
}

TEST(WritePictureTest, ReplacesAnExistingPictureWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("p.png");
    // Plain white has the same size as the noise but other pixels, so an old file left in place
    // fails the comparison below.
    QImage white(500, 505, QImage::Format_BGR888);
    white.fill(Qt::white);
    ASSERT_EQ(WritePicture(white, path), std::nullopt);
    ASSERT_EQ(WritePicture(NoisyPicture(), path), std::nullopt);
    EXPECT_TRUE(SamePicture(QImage(path).convertToFormat(QImage::Format_RGB32),
                            NoisyPicture().convertToFormat(QImage::Format_RGB32)));
    EXPECT_EQ(Entries(folder), QStringList{"p.png"});
}

} // namespace
