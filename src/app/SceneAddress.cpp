/*
 * Turns the panel's entries into the text after an address's '#' and back. Reading cuts the
 * fragment into named, still encoded members, then checks the version, the names, the edges, the
 * angles and the weights in that order; a step returns the problem's text or nothing, and the
 * first problem ends the reading. Writing walks the same tables of edges and angles as reading, so
 * both sides agree on the names. The rules for lengths and ranges are the scene file's own
 * functions, which holds an address and a file to the same entries.
 */
#include "app/SceneAddress.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <string>

namespace
{

// The matrix is square, so the row count stands for the columns too: 4 rows of 4 make 16.
constexpr int kWeights = kWeightRows * kWeightRows;

constexpr char kVersionName[] = "v";
constexpr char kWeightsName[] = "weights";

const QString kErrorStart = "the scene in the page's address cannot be read: ";

QString Quoted(const QString &text)
{
    return "'" + text + "'";
}

// Named as a file names it: "weights[2][1]".
QString WeightName(int k)
{
    // Division gives the row and the remainder the column: with 4 to a row, k = 7 is
    // weights[1][3].
    return QString("%1[%2][%3]").arg(kWeightsName).arg(k / kWeightRows).arg(k % kWeightRows);
}

QStringList MemberNames()
{
    QStringList names{kVersionName};
    for (const SceneMember<std::string> &edge : kSceneEdges)
        names << edge.name;
    for (const SceneMember<int32_t> &angle : kSceneAngles)
        names << angle.name;
    return names << kWeightsName;
}

// ---- Writing

QString Encoded(const std::string &text)
{
    return QString::fromLatin1(QByteArray::fromStdString(text).toPercentEncoding());
}

QString Written(const QString &name, const QString &value)
{
    return name + "=" + value;
}

// ---- Reading: each reader gives what is wrong.

// A member as it stands in the fragment: its name and its value, still
// encoded; none where the member has no '='.
struct GivenMember {
    QString name;
    std::optional<QString> value;
};

QList<GivenMember> GivenMembers(const QString &fragment)
{
    QList<GivenMember> members;
    // Empty parts are kept, so a doubled or trailing '&' yields a member with an empty name, which
    // ReadNames refuses.
    for (const QString &member : fragment.split('&')) {
        const qsizetype equals = member.indexOf('=');
        if (equals < 0)
            members.append({member, std::nullopt});
        else
            members.append({member.left(equals), member.mid(equals + 1)});
    }
    return members;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes a value stands for. Characters that are not encoded (a browser
// leaves some so, an address typed by hand others) stand for their UTF-8.
std::optional<QString> Decode(const QString &name, const QString &value, QByteArray &bytes)
{
    const QByteArray text = value.toUtf8();
    bytes.clear();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            bytes += text[at];
            continue;
        }
        // Both digits must lie inside the text: in "%2" at + 2 equals the size, so high is -1, low
        // follows it, and nothing past the end is read.
        const int high = at + 2 < text.size() ? HexDigit(text[at + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[at + 2]) : -1;
        if (low < 0)
            return Quoted(name) + " holds a '%' that two hexadecimal digits do not follow";
        bytes += char(high * 16 + low);
        at += 2;
    }
    return std::nullopt;
}

// The decoded value of the member named, which is given once, with a value.
std::optional<QString> ValueOf(const QList<GivenMember> &members, const QString &name,
                               QByteArray &bytes)
{
    const GivenMember *found = nullptr;
    // The loop runs on after a match, as a second one must be found and refused. Names are
    // compared undecoded, so a percent-encoded name does not match.
    for (const GivenMember &member : members) {
        if (member.name != name)
            continue;
        if (found)
            return Quoted(name) + " is given twice";
        found = &member;
    }
    if (!found)
        return Quoted(name) + " is missing";
    // "left" alone stops here, while "left=" has an empty value and goes on: an edge may be empty,
    // a number may not.
    if (!found->value)
        return Quoted(name) + " has no '=' and value";
    return Decode(name, *found->value, bytes);
}

// An optional '-' and decimal digits.
bool IsWholeNumber(const QByteArray &text)
{
    // Stricter than toLongLong, which also takes a leading '+' and surrounding spaces; "-" alone
    // has no digits and fails.
    const qsizetype digitsFrom = text.startsWith('-') ? 1 : 0;
    if (text.size() == digitsFrom)
        return false;
    for (qsizetype at = digitsFrom; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    return true;
}

std::optional<QString> ReadWhole(const QString &name, const QByteArray &text, EntryRange range,
                                 int32_t &entry)
{
    if (text.isEmpty())
        return Quoted(name) + " is empty, not a whole number";
    if (!IsWholeNumber(text))
        return Quoted(name) + " is not a whole number";
    bool fits = false;
    // The text is a sign and digits by now, so fits is false only on overflow. Comparing with the
    // cast then guards 32 bits: 4294967296 would wrap to 0 and could pass the range check.
    const qlonglong value = text.toLongLong(&fits);
    // A number that no entry holds is outside every range.
    if (!fits || value != int32_t(value))
        return OutsideRange(name, QString::fromLatin1(text), range);
    if (auto problem = RangeProblem(name, int32_t(value), range))
        return problem;
    entry = int32_t(value);
    return std::nullopt;
}

// The version comes first: an address of another version says so rather
// than what it lacks.
std::optional<QString> ReadVersion(const QList<GivenMember> &members)
{
    QByteArray version;
    if (auto problem = ValueOf(members, kVersionName, version))
        return problem;
    if (!IsWholeNumber(version))
        return Quoted(kVersionName) + " is not a whole number";
    // A number too long for toLongLong gives 0, which is not version 1 either, so it is refused
    // with its digits as given.
    if (version.toLongLong() != kSceneAddressVersion)
        return QString("it is of version %1; this program reads version %2")
            .arg(QString::fromLatin1(version))
            .arg(kSceneAddressVersion);
    return std::nullopt;
}

// Refuses unknown names only; a missing or repeated one is found by ValueOf when its reader asks
// for it.
std::optional<QString> ReadNames(const QList<GivenMember> &members)
{
    const QStringList names = MemberNames();
    for (const GivenMember &member : members)
        if (!names.contains(member.name)) {
            // The other member is not named: it could be any text, of any
            // length.
            QStringList quoted;
            for (const QString &name : names)
                quoted << Quoted(name);
            return "the scene holds a member other than " + quoted.join(", ");
        }
    return std::nullopt;
}

std::optional<QString> ReadEdges(const QList<GivenMember> &members, ParameterEntries &entries)
{
    for (const SceneMember<std::string> &edge : kSceneEdges) {
        QByteArray text;
        if (auto problem = ValueOf(members, edge.name, text))
            return problem;
        // Decoded bytes need not be UTF-8: "%FF" gets through Decode and is refused here.
        if (auto problem = EdgeProblem(edge.name, text.toStdString()))
            return problem;
        entries.*edge.entry = text.toStdString();
    }
    return std::nullopt;
}

std::optional<QString> ReadAngles(const QList<GivenMember> &members, ParameterEntries &entries)
{
    for (const SceneMember<int32_t> &angle : kSceneAngles) {
        QByteArray text;
        if (auto problem = ValueOf(members, angle.name, text))
            return problem;
        if (auto problem = ReadWhole(angle.name, text, kAngleRange, entries.*angle.entry))
            return problem;
    }
    return std::nullopt;
}

std::optional<QString> ReadWeights(const QList<GivenMember> &members, ParameterEntries &entries)
{
    QByteArray text;
    if (auto problem = ValueOf(members, kWeightsName, text))
        return problem;
    // Splitting an empty text gives one empty item, which would be counted as 1 weight rather than
    // 0. The text is decoded already, so "%2C" separates as ',' does.
    const QByteArrayList weights = text.isEmpty() ? QByteArrayList() : text.split(',');
    if (weights.size() != kWeights)
        return QString("%1 holds %2 weights, not %3")
            .arg(Quoted(kWeightsName))
            .arg(weights.size())
            .arg(kWeights);
    // The count checked above keeps weights[k] within the list; an empty item, as in "1,,3", is
    // refused by ReadWhole.
    for (int k = 0; k < kWeights; ++k)
        if (auto problem = ReadWhole(WeightName(k), weights[k], kWeightRange,
                                     entries.Weights[k / kWeightRows][k % kWeightRows]))
            return problem;
    return std::nullopt;
}

// Entries may be partly filled when a problem comes back; ParseSceneFragment drops them then.
std::optional<QString> ReadScene(const QString &fragment, ParameterEntries &entries)
{
    const QList<GivenMember> members = GivenMembers(fragment);
    if (auto problem = ReadVersion(members))
        return problem;
    if (auto problem = ReadNames(members))
        return problem;
    if (auto problem = ReadEdges(members, entries))
        return problem;
    if (auto problem = ReadAngles(members, entries))
        return problem;
    return ReadWeights(members, entries);
}

qsizetype FragmentStart(const QString &address)
{
    // Without a '#' the size stands in, so that left() keeps the whole address and mid() from one
    // past it is empty.
    const qsizetype hash = address.indexOf('#');
    return hash < 0 ? address.size() : hash;
}

} // namespace

// Checks nothing itself: entries that SceneProblem refuses would give a fragment that cannot be
// read back.
QString SceneFragment(const ParameterEntries &entries)
{
    QStringList members{Written(kVersionName, QString::number(kSceneAddressVersion))};
    for (const SceneMember<std::string> &edge : kSceneEdges)
        members << Written(edge.name, Encoded(entries.*edge.entry));
    for (const SceneMember<int32_t> &angle : kSceneAngles)
        members << Written(angle.name, QString::number(entries.*angle.entry));
    QStringList weights;
    for (const auto &row : entries.Weights)
        for (const int32_t weight : row)
            weights << QString::number(weight);
    members << Written(kWeightsName, weights.join(','));
    return members.join('&');
}

SceneReading ParseSceneFragment(const QString &fragment)
{
    ParameterEntries entries;
    if (std::optional<QString> problem = ReadScene(fragment, entries))
        return {std::nullopt, std::move(*problem)};
    return {entries, {}};
}

std::optional<SceneReading> ReadSceneAddress(const QString &address)
{
    const QString fragment = address.mid(FragmentStart(address) + 1);
    if (fragment.isEmpty())
        return std::nullopt;
    SceneReading reading = ParseSceneFragment(fragment);
    if (!reading.entries)
        reading.error = kErrorStart + reading.error;
    return reading;
}

QString SceneLink(const QString &pageAddress, const ParameterEntries &entries)
{
    // The old fragment is cut off first, so a link made from a page that was itself opened by a
    // link holds one scene.
    return pageAddress.left(FragmentStart(pageAddress)) + "#" + SceneFragment(entries);
}
