// The reader of a scene in a page's address on any fragment: it either
// refuses it with a message or gives entries that a file can hold, that read
// back equal from the fragment written for them and that a file holds alike.

#include "FuzzCheck.h"
#include "app/SceneAddress.h"
#include "app/SceneFile.h"
#include "support/SceneEntries.h"

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Any UTF-8, as a browser hands on what it has not encoded.
    const QString fragment =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const SceneReading reading = ParseSceneFragment(fragment);
    if (!reading.entries) {
        Require(!reading.error.isEmpty(), "a refusal that says nothing");
        return 0;
    }
    const ParameterEntries &entries = *reading.entries;
    Require(reading.error.isEmpty(), "entries with an error", reading.error.toStdString());
    const std::optional<QString> problem = SceneProblem(entries);
    Require(!problem, "read entries that no file can hold",
            problem.value_or(QString()).toStdString());
    const SceneReading again = ParseSceneFragment(SceneFragment(entries));
    Require(again.entries == entries, "entries that do not read back as written",
            EntriesCode(entries) + " " + again.error.toStdString());
    Require(ParseScene(SceneText(entries)).entries == entries,
            "entries that a file holds otherwise", EntriesCode(entries));
    return 0;
}
