#pragma once
// Scene files: the panel's entries as a small JSON text, so that one file
// gives the same picture on every platform. The edges are kept as the texts
// typed, not as numbers, because the picture depends on the texts alone: a
// number written back would be another text ("1e2" for "100", say) and could
// be read otherwise. Version 1:
//
//   {
//     "format": "quillmere-scene",
//     "version": 1,
//     "window": {"left": "-300", "right": "300", "bottom": "-300"},
//     "angles": {"horizontal": 20, "vertical": 30},
//     "weights": [
//       [100, 100, 100, 100],
//       ...four rows of four: weights[i][j] is the weight m_ij
//     ]
//   }
//
// Every member is needed and no other is read. The edges are texts of at most
// kEditLengthLimit UTF-16 code units, any Unicode text an edit can hold; the
// angles and the weights are whole numbers within the spin edits' ranges,
// which is all a spin edit holds once it is left.

#include "core/SceneParameters.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

inline constexpr char kSceneFormatName[] = "quillmere-scene";
inline constexpr int kSceneFormatVersion = 1;

// The entries by the names a scene file gives them, which a page's address
// gives them too (SceneAddress.h): the edges of "window", the angles of
// "angles"; the weights in rows of kWeightRows.
template <class Entry> struct SceneMember {
    const char *name;
    Entry ParameterEntries::*entry;
};
inline constexpr SceneMember<std::string> kSceneEdges[] = {{"left", &ParameterEntries::X1},
                                                           {"right", &ParameterEntries::X2},
                                                           {"bottom", &ParameterEntries::Y1}};
inline constexpr SceneMember<int32_t> kSceneAngles[] = {{"horizontal", &ParameterEntries::Alpha},
                                                        {"vertical", &ParameterEntries::Beta}};
inline constexpr int kWeightRows = 4;

// The spin edits' ranges.
struct EntryRange {
    int32_t min, max;
};
inline constexpr EntryRange kAngleRange{1, 89};
inline constexpr EntryRange kWeightRange{0, 500};
// The most an edit holds, Qt's default for a line edit.
inline constexpr int kEditLengthLimit = 32767;

// A file larger than this is no scene file; the largest, every edge full of
// characters that are written as escapes, takes less than 600 KiB.
inline constexpr qint64 kSceneFileSizeLimit = 1 << 20;

// The entries a scene file holds, or what is wrong with it.
struct SceneReading {
    std::optional<ParameterEntries> entries;
    QString error; // when there are none
};

// What keeps entries out of a scene file: a value outside its spin edit's
// range, an edge too long or not UTF-8 text. None when they can be written.
std::optional<QString> SceneProblem(const ParameterEntries &entries);

// The same rules for one entry, which every form of a scene holds to (a
// file, a page's address, app/SceneAddress.h), the entry named as the form
// names it ("window.left" in a file, "left" in an address). An edge that is
// not UTF-8 text or longer than an edit holds:
std::optional<QString> EdgeProblem(const QString &name, const std::string &text);
// A value outside its range:
std::optional<QString> RangeProblem(const QString &name, int32_t value, EntryRange range);
// The words for a value outside its range, as its text, which may be of a
// number no entry holds.
QString OutsideRange(const QString &name, const QString &value, EntryRange range);

// The text of a scene file holding entries that SceneProblem lets through.
QByteArray SceneText(const ParameterEntries &entries);

// The entries of a scene file's text; the error says what is wrong, in words
// that follow "... is not a scene file: ".
SceneReading ParseScene(const QByteArray &text);

// Reads a scene file; the error names the file and says what is wrong.
SceneReading ReadSceneFile(const QString &fileName);

// Reads the contents of a scene file of the name, as a file is read (the
// browser's file picker hands the program a file's contents, not the file);
// the error names the file and says what is wrong, as ReadSceneFile's does.
SceneReading ReadSceneContents(const QByteArray &contents, const QString &fileName);

// Writes entries into a scene file, whole or not at all; when it cannot, the
// message names the file and says why, in the system's words where it gave
// them.
std::optional<QString> WriteSceneFile(const ParameterEntries &entries, const QString &fileName);

// The text of a scene file of the name that holds the entries, as
// WriteSceneFile writes it; none and WriteSceneFile's message when entries
// cannot be written.
struct SceneWriting {
    std::optional<QByteArray> text;
    QString error; // when there is none
};
SceneWriting SceneFileText(const ParameterEntries &entries, const QString &fileName);
