// The scene file's reader on any bytes: it either refuses them with a message
// or gives entries that a file can hold and that read back equal from the
// text written for them.

#include "FuzzCheck.h"
#include "app/SceneFile.h"
#include "support/SceneEntries.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SceneReading reading =
        ParseScene(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!reading.entries) {
        Require(!reading.error.isEmpty(), "a refusal that says nothing");
        return 0;
    }
    const ParameterEntries &entries = *reading.entries;
    Require(reading.error.isEmpty(), "entries with an error", reading.error.toStdString());
    const std::optional<QString> problem = SceneProblem(entries);
    Require(!problem, "read entries that no file can hold",
            problem.value_or(QString()).toStdString());
    const SceneReading again = ParseScene(SceneText(entries));
    Require(again.entries == entries, "entries that do not read back as written",
            EntriesCode(entries) + " " + again.error.toStdString());
    return 0;
}
