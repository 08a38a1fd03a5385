#pragma once
// Places in a scratch folder where no picture can be written: a folder where
// the file would go, and a plain file where a folder would be.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct UnwritablePlaces {
    QStringList paths;   // the names a picture cannot take
    QStringList entries; // what the scratch folder holds
    QString plainFile;   // holds kPlainFileText
};

inline constexpr char kPlainFileText[] = "kept";

inline UnwritablePlaces MakeUnwritablePlaces(const QTemporaryDir &scratch)
{
    EXPECT_TRUE(QDir(scratch.path()).mkdir("taken.png"));
    QFile plain(scratch.filePath("plain"));
    EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_EQ(plain.write(kPlainFileText), qint64(sizeof kPlainFileText - 1));
    return {{scratch.filePath("taken.png"), scratch.filePath("plain/p.png")},
            {"plain", "taken.png"},
            plain.fileName()};
}

// The scratch folder as MakeUnwritablePlaces left it.
inline void ExpectPlacesUntouched(const QTemporaryDir &scratch, const UnwritablePlaces &places)
{
    // Hidden too: a half-written file would be hidden until its rename.
    EXPECT_EQ(
        QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        places.entries);
    EXPECT_TRUE(QDir(scratch.filePath("taken.png")).isEmpty());
    QFile plain(places.plainFile);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), kPlainFileText);
}
