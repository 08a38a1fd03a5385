/*
 * Turns panel entries into a scene file's JSON text and back, and holds the rules an entry must
 * keep. Reading runs from ReadSceneFile through ReadSceneContents to ParseScene, whose readers
 * fill one ParameterEntries and stop at the first problem; a reader returns the problem's text, or
 * nothing on success. Writing runs from WriteSceneFile through SceneFileText, which has
 * SceneProblem check the entries before SceneText lays them out, so a refused scene never reaches
 * the disk. EdgeProblem, RangeProblem and OutsideRange are shared with the code for page
 * addresses.
 */
#include "app/SceneFile.h"

#include "toolkit/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <string>
#include <type_traits>

namespace
{

template <class Entry, size_t n> QStringList NamesOf(const SceneMember<Entry> (&members)[n])
{
    QStringList names;
    for (const SceneMember<Entry> &member : members)
        names << member.name;
    return names;
}

// Members as the messages name them: "window.left", "weights[2][1]".
QString EdgePath(const SceneMember<std::string> &edge)
{
    return QString("window.") + edge.name;
}

QString AnglePath(const SceneMember<int32_t> &angle)
{
    return QString("angles.") + angle.name;
}

QString Quoted(const QString &text)
{
    return "'" + text + "'";
}

QString WeightPath(int i, int j)
{
    return QString("weights[%1][%2]").arg(i).arg(j);
}

// A number as JSON writes it: the shortest text that reads back as it.
QString NumberText(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Length counts UTF-16 units, as QString does: a character beyond the first 65536, such as an
// emoji, counts as two.
QString TooLong(const QString &path, qsizetype length)
{
    return QString("%1 is %2 characters long, more than the %3 an edit holds")
        .arg(Quoted(path))
        .arg(length)
        .arg(kEditLengthLimit);
}

// Words that fit after "is" in WrongType's message; Undefined, which is what Qt gives for a value
// that is not there, ends as "missing".
QString TypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "true or false";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a text";
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "missing";
}

QString WrongType(const QString &path, const QJsonValue &value, const QString &expected)
{
    return QString("%1 is %2, not %3").arg(Quoted(path), TypeName(value), expected);
}

// ---- Reading a file's JSON into entries; each reader gives what is wrong.

std::optional<QString> ReadEdge(const QJsonValue &value, const QString &path, std::string &edge)
{
    // An edge is the text typed, so a bare number is refused: "left": -300 fails where "left":
    // "-300" passes.
    if (!value.isString())
        return WrongType(path, value, "a text");
    const QString text = value.toString();
    if (text.size() > kEditLengthLimit)
        return TooLong(path, text.size());
    edge = text.toStdString();
    // A lone surrogate ("\ud800") is no character: UTF-8 has none for it.
    if (QString::fromStdString(edge) != text)
        return Quoted(path) + " is not Unicode text";
    return std::nullopt;
}

std::optional<QString> ReadInteger(const QJsonValue &value, const QString &path, EntryRange range,
                                   int32_t &entry)
{
    if (!value.isDouble())
        return WrongType(path, value, "a number");
    const double number = value.toDouble();
    // The range comes before the cast, because converting a double that int32_t cannot hold is
    // undefined. Written as a negation, the test would turn away a NaN as well.
    if (!(number >= range.min && number <= range.max))
        return OutsideRange(path, NumberText(number), range);
    // The cast drops the fraction and the comparison finds it: 45.5 becomes 45 and is refused,
    // while 45.0 passes. The entry is already changed on failure, so callers must not use it then.
    entry = int32_t(number);
    if (entry != number)
        return QString("%1 is %2, not a whole number").arg(Quoted(path), NumberText(number));
    return std::nullopt;
}

// An object that holds the members named and no other.
std::optional<QString> ReadObject(const QJsonValue &value, const QString &path,
                                  const QStringList &names, QJsonObject &object)
{
    if (!value.isObject())
        return WrongType(path, value, "an object");
    object = value.toObject();
    // The scene itself has an empty path, which gives 'window' in messages; a path of "window"
    // gives 'window.left'.
    const QString prefix = path.isEmpty() ? QString() : path + ".";
    for (const QString &name : names)
        if (!object.contains(name))
            return Quoted(prefix + name) + " is missing";
    // Every name is known to be present here, so a differing size can only mean extra members.
    if (object.size() != names.size()) {
        // The other member is not named: it could be any text, of any length.
        QStringList quoted;
        for (const QString &name : names)
            quoted << Quoted(prefix + name);
        return QString("%1 holds a member other than %2")
            .arg(path.isEmpty() ? QString("the scene") : Quoted(path), quoted.join(", "));
    }
    return std::nullopt;
}

std::optional<QString> ReadList(const QJsonValue &value, const QString &path, const char *items,
                                QJsonArray &list)
{
    if (!value.isArray())
        return WrongType(path, value, QString("a list of %1 %2").arg(kWeightRows).arg(items));
    list = value.toArray();
    // ReadWeights indexes the list up to kWeightRows without another check, so a shorter one must
    // stop here.
    if (list.size() != kWeightRows)
        return QString("%1 holds %2 %3, not %4")
            .arg(Quoted(path))
            .arg(list.size())
            .arg(items)
            .arg(kWeightRows);
    return std::nullopt;
}

std::optional<QString> ReadWindow(const QJsonValue &value, ParameterEntries &entries)
{
    QJsonObject window;
    if (auto problem = ReadObject(value, "window", NamesOf(kSceneEdges), window))
        return problem;
    for (const SceneMember<std::string> &edge : kSceneEdges)
        if (auto problem = ReadEdge(window.value(edge.name), EdgePath(edge), entries.*edge.entry))
            return problem;
    return std::nullopt;
}

std::optional<QString> ReadAngles(const QJsonValue &value, ParameterEntries &entries)
{
    QJsonObject angles;
    if (auto problem = ReadObject(value, "angles", NamesOf(kSceneAngles), angles))
        return problem;
    for (const SceneMember<int32_t> &angle : kSceneAngles)
        if (auto problem = ReadInteger(angles.value(angle.name), AnglePath(angle), kAngleRange,
                                       entries.*angle.entry))
            return problem;
    return std::nullopt;
}

std::optional<QString> ReadWeights(const QJsonValue &value, ParameterEntries &entries)
{
    QJsonArray rows;
    if (auto problem = ReadList(value, "weights", "rows", rows))
        return problem;
    // Each row is checked just before its own numbers, so a bad number in row 0 is reported ahead
    // of a short row 1.
    for (int i = 0; i < kWeightRows; ++i) {
        QJsonArray row;
        if (auto problem = ReadList(rows[i], QString("weights[%1]").arg(i), "weights", row))
            return problem;
        for (int j = 0; j < kWeightRows; ++j)
            if (auto problem =
                    ReadInteger(row[j], WeightPath(i, j), kWeightRange, entries.Weights[i][j]))
                return problem;
    }
    return std::nullopt;
}

// The format's name and version come first: a file of another program, or
// of another version, says so rather than what it lacks.
std::optional<QString> ReadFormat(const QJsonObject &scene)
{
    const QJsonValue format = scene.value("format");
    if (format.isUndefined())
        return QString("'format' is missing");
    // Comparing as QJsonValue covers the type too: a number or a list here is simply not equal.
    if (format != QJsonValue(kSceneFormatName))
        return QString("'format' is not '%1'").arg(kSceneFormatName);
    const QJsonValue version = scene.value("version");
    if (version.isUndefined())
        return QString("'version' is missing");
    if (!version.isDouble())
        return WrongType("version", version, "a number");
    // Compared as a double, so a version with a fraction is refused rather than cut down to a
    // whole number that might match.
    if (version.toDouble() != kSceneFormatVersion)
        return QString("it is of version %1; this program reads version %2")
            .arg(NumberText(version.toDouble()))
            .arg(kSceneFormatVersion);
    return std::nullopt;
}

std::optional<QString> ReadScene(const QJsonObject &scene, ParameterEntries &entries)
{
    if (auto problem = ReadFormat(scene))
        return problem;
    QJsonObject members;
    // The list must name all five members, as ReadObject refuses what it does not name: a new
    // member of the format has to be added here as well as in SceneText.
    if (auto problem =
            ReadObject(scene, {}, {"format", "version", "window", "angles", "weights"}, members))
        return problem;
    if (auto problem = ReadWindow(scene.value("window"), entries))
        return problem;
    if (auto problem = ReadAngles(scene.value("angles"), entries))
        return problem;
    return ReadWeights(scene.value("weights"), entries);
}

// ---- Writing

// A text as a JSON string, with the quotes: Qt's writer escapes what needs
// it and keeps every other character as it is.
QByteArray JsonString(const QString &text)
{
    // A JSON document holds a list or an object, so the text is wrapped in a list and the brackets
    // are cut off: ["a"] is 5 bytes, of which the 3 in the middle stay.
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

// {"name": value, ...} on one line.
template <class Entry, size_t n>
QByteArray OneLine(const ParameterEntries &entries, const SceneMember<Entry> (&members)[n])
{
    QByteArrayList written;
    for (const SceneMember<Entry> &member : members) {
        const Entry &entry = entries.*member.entry;
        QByteArray value;
        // The branch must be chosen at compile time: fromStdString does not compile for an int32_t
        // entry.
        if constexpr (std::is_same_v<Entry, std::string>)
            value = JsonString(QString::fromStdString(entry));
        else
            value = QByteArray::number(entry);
        written << JsonString(member.name) + ": " + value;
    }
    return "{" + written.join(", ") + "}";
}

QString Shown(const QString &fileName)
{
    return Quoted(QDir::toNativeSeparators(fileName));
}

QString CannotWrite(const QString &fileName)
{
    return "cannot write " + Shown(fileName) + ": ";
}

SceneReading Failure(QString error)
{
    return {std::nullopt, std::move(error)};
}

// The file's bytes, up to one more than a scene file can hold; the message
// when it cannot be read.
std::optional<QString> ReadBytes(const QString &fileName, QByteArray &bytes)
{
    const QFileInfo info(fileName);
    // Told apart before opening: the system's words for a folder differ from
    // system to system, and a named pipe or a terminal would keep the reader
    // waiting for a writer.
    if (info.isDir())
        return "cannot read " + Shown(fileName) + ": it is a folder";
    // A file that does not exist passes on to open(), whose error text then says so.
    if (info.exists() && !info.isFile())
        return "cannot read " + Shown(fileName) + ": it is not a plain file";
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot read " + Shown(fileName) + ": " + file.errorString();
    // One byte past the limit is enough for ParseScene to see that the file is too large, without
    // reading all of it.
    bytes = file.read(kSceneFileSizeLimit + 1);
    // A failed read can leave bytes empty or short, which would otherwise be reported as an empty
    // or broken scene.
    if (file.error() != QFileDevice::NoError)
        return "cannot read " + Shown(fileName) + ": " + file.errorString();
    return std::nullopt;
}

} // namespace

std::optional<QString> EdgeProblem(const QString &name, const std::string &text)
{
    // Bytes that are not UTF-8 turn into U+FFFD on the way in, so the text does not come back the
    // same: a lone FF byte returns as EF BF BD.
    const QString unicode = QString::fromStdString(text);
    if (unicode.toStdString() != text)
        return Quoted(name) + " is not UTF-8 text";
    if (unicode.size() > kEditLengthLimit)
        return TooLong(name, unicode.size());
    return std::nullopt;
}

std::optional<QString> RangeProblem(const QString &name, int32_t value, EntryRange range)
{
    if (value < range.min || value > range.max)
        return OutsideRange(name, QString::number(value), range);
    return std::nullopt;
}

// The value comes as text, because a caller may hold a number that no int32_t can, such as 1e10 in
// a file.
QString OutsideRange(const QString &name, const QString &value, EntryRange range)
{
    return QString("%1 is %2, outside %3 to %4")
        .arg(Quoted(name), value)
        .arg(range.min)
        .arg(range.max);
}

// Applies the readers' limits to entries in memory, under the same member names, so that what
// passes can be read back.
std::optional<QString> SceneProblem(const ParameterEntries &entries)
{
    for (const SceneMember<std::string> &edge : kSceneEdges)
        if (auto problem = EdgeProblem(EdgePath(edge), entries.*edge.entry))
            return problem;
    for (const SceneMember<int32_t> &angle : kSceneAngles)
        if (auto problem = RangeProblem(AnglePath(angle), entries.*angle.entry, kAngleRange))
            return problem;
    for (int i = 0; i < kWeightRows; ++i)
        for (int j = 0; j < kWeightRows; ++j)
            if (auto problem = RangeProblem(WeightPath(i, j), entries.Weights[i][j], kWeightRange))
                return problem;
    return std::nullopt;
}

// Laid out by hand: a QJsonObject would sort the members by name. The entries are taken as they
// are, so SceneProblem must have passed them first.
QByteArray SceneText(const ParameterEntries &entries)
{
    QByteArray text = "{\n";
    text += "  \"format\": " + JsonString(QString(kSceneFormatName)) + ",\n";
    text += "  \"version\": " + QByteArray::number(kSceneFormatVersion) + ",\n";
    text += "  \"window\": " + OneLine(entries, kSceneEdges) + ",\n";
    text += "  \"angles\": " + OneLine(entries, kSceneAngles) + ",\n";
    text += "  \"weights\": [\n";
    for (int i = 0; i < kWeightRows; ++i) {
        QByteArrayList row;
        for (const int32_t weight : entries.Weights[i])
            row << QByteArray::number(weight);
        // JSON allows no comma after the last item, so rows 0 to 2 end in "]," and row 3 in "]".
        text += "    [" + row.join(", ") + (i + 1 < kWeightRows ? "],\n" : "]\n");
    }
    text += "  ]\n}\n";
    return text;
}

SceneReading ParseScene(const QByteArray &text)
{
    if (text.isEmpty())
        return Failure("it is empty");
    // Shifting by 20 turns bytes into MiB: 1048576 >> 20 is 1.
    if (text.size() > kSceneFileSizeLimit)
        return Failure(QString("it is larger than %1 MiB").arg(kSceneFileSizeLimit >> 20));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError)
        return Failure(
            QString("it is not JSON: %1 at offset %2").arg(parse.errorString()).arg(parse.offset));
    if (!document.isObject())
        return Failure("its JSON is a list, not an object");
    // A local object takes the values, so a scene that fails halfway leaves no partly read entries
    // with the caller.
    ParameterEntries entries;
    if (std::optional<QString> problem = ReadScene(document.object(), entries))
        return Failure(std::move(*problem));
    return {entries, {}};
}

SceneReading ReadSceneFile(const QString &fileName)
{
    QByteArray bytes;
    if (std::optional<QString> problem = ReadBytes(fileName, bytes))
        return Failure(std::move(*problem));
    return ReadSceneContents(bytes, fileName);
}

// The file name serves the message alone; the contents come from the caller and no file is opened.
SceneReading ReadSceneContents(const QByteArray &contents, const QString &fileName)
{
    SceneReading reading = ParseScene(contents);
    if (!reading.entries)
        reading.error = Shown(fileName) + " is not a scene file: " + reading.error;
    return reading;
}

SceneWriting SceneFileText(const ParameterEntries &entries, const QString &fileName)
{
    if (std::optional<QString> problem = SceneProblem(entries))
        return {std::nullopt, CannotWrite(fileName) + *problem};
    return {SceneText(entries), {}};
}

std::optional<QString> WriteSceneFile(const ParameterEntries &entries, const QString &fileName)
{
    const SceneWriting writing = SceneFileText(entries, fileName);
    if (!writing.text)
        return writing.error;
    const QByteArray &text = *writing.text;
    const std::optional<QString> reason =
        WriteWholeFile(fileName, [&text](QIODevice &file) -> std::optional<QString> {
            // write() returns -1 on an error and can also take fewer bytes than given; comparing
            // with the size catches both.
            if (file.write(text) != text.size())
                return file.errorString();
            return std::nullopt;
        });
    if (reason)
        return CannotWrite(fileName) + *reason;
    return std::nullopt;
}
