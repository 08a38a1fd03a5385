// What a Windows user installs, under Wine in a Wine prefix of the test's
// own: the installer, run silently (/S), puts the program, the Qt DLLs and
// plugin and the MinGW run-time DLLs it needs, a Start-menu entry and an
// uninstaller in place, the same files the portable zip holds, and
// associates scene files (.quillmere) with the program; the installed
// program, started with nothing but Wine (no DLL folders of the build), draws
// after Start the picture this Linux build draws; the uninstaller, silent too,
// leaves no file and no registry key of the program behind, but an
// association another program has taken over since.

#include "e2e/support/RealWindowFixture.h"
#include "support/NamedCases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <iostream>
#include <optional>
#include <string>

namespace
{

const QString kInstallDir = "Program Files/Quillmere";
const QString kInstalledProgram = "C:/Program Files/Quillmere/bin/quillmere.exe";
const QString kUninstaller = "C:/Program Files/Quillmere/Uninstall.exe";

// Wine's start script, the first word of the emulator command: without the
// build's DLL folders, so that the installed program finds only its own.
QString WineRun()
{
    return QString(QUILLMERE_EMULATOR).split(' ', Qt::SkipEmptyParts).value(0);
}

QString Prefix()
{
    return QUILLMERE_INSTALLER_PREFIX;
}

// Runs a program to its end; its exit code, or nothing if it did not end.
// With messages, what it wrote to standard error comes after its output.
enum class Channels { Output, OutputAndMessages };
std::optional<int> Run(const QString &program, const QStringList &arguments,
                       QString *output = nullptr, Channels channels = Channels::Output)
{
    QProcess process;
    if (channels == Channels::OutputAndMessages)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitCode();
}

// Waits until Wine's server for the prefix has ended, and with it every
// process started there.
void WaitForTheServerToEnd(const QString &prefix)
{
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", prefix);
    server.setProcessEnvironment(environment);
    server.start(QUILLMERE_WINESERVER, {"--wait"});
    server.waitForFinished(300000);
}

// Runs a Windows program in a prefix and waits until every process it
// started there has ended too: an uninstaller goes on from a copy of itself.
std::optional<int> RunInPrefix(const QString &prefix, const QStringList &arguments,
                               QString *output = nullptr, Channels channels = Channels::Output)
{
    const std::optional<int> status =
        Run(WineRun(), QStringList(prefix) + arguments, output, channels);
    WaitForTheServerToEnd(prefix);
    return status;
}

std::optional<int> RunInPrefix(const QStringList &arguments)
{
    return RunInPrefix(Prefix(), arguments);
}

// A new prefix there, made by its first start; what went wrong, if it did.
QString MakeFreshPrefixOnce(const QString &prefix)
{
    // The server of the prefix's last use (a question to its registry, which
    // does not wait) goes first: a new prefix made under it would be its.
    WaitForTheServerToEnd(prefix);
    QDir(prefix).removeRecursively();
    QFile::remove(prefix + ".ready");
    QString output;
    const std::optional<int> status =
        RunInPrefix(prefix, {"cmd", "/c", "exit"}, &output, Channels::OutputAndMessages);
    if (status == 0)
        return {};
    QFile bootLog(prefix + ".log");
    bootLog.open(QIODevice::ReadOnly);
    return QString("The first start in %1 %2. It wrote:\n%3\nwineboot wrote:\n%4")
        .arg(prefix, status ? QString("ended with %1").arg(*status) : "did not end", output,
             QString::fromLocal8Bit(bootLog.readAll()));
}

// A new prefix there. Once, in a full run of the tests, a new prefix's first
// start failed within seconds, for a reason that runs since have not shown:
// such a failure is told on standard error, with Wine's messages, and the
// prefix is made once more.
::testing::AssertionResult MakeFreshPrefix(const QString &prefix)
{
    const QString problem = MakeFreshPrefixOnce(prefix);
    if (problem.isEmpty())
        return ::testing::AssertionSuccess();
    std::cerr << problem.toStdString() << "\nMaking the prefix once more.\n";
    const QString again = MakeFreshPrefixOnce(prefix);
    if (again.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << again.toStdString();
}

// Runs Wine's reg in a prefix. The registry is the server's, which the next
// program in the prefix asks: no need to wait for the server to end.
std::optional<int> Reg(const QString &prefix, const QStringList &arguments,
                       QString *output = nullptr)
{
    return Run(WineRun(), QStringList{prefix, "reg"} + arguments, output);
}

// The scene files' association as the registry holds it: "key = value",
// a key's default value, for every key under .quillmere and the class.
using Association = QStringList;

// What the installer associates scene files with: the program, with its
// icon, under the class the extension names.
const Association kSceneAssociation = {
    R"(HKEY_CLASSES_ROOT\.quillmere = Quillmere.Scene)",
    R"(HKEY_CLASSES_ROOT\Quillmere.Scene = Quillmere scene)",
    R"(HKEY_CLASSES_ROOT\Quillmere.Scene\DefaultIcon = C:\Program Files\Quillmere\bin\quillmere.exe,0)",
    R"(HKEY_CLASSES_ROOT\Quillmere.Scene\shell\open\command = "C:\Program Files\Quillmere\bin\quillmere.exe" "%1")",
};

// The association in a prefix's registry as Windows programs read it, through
// Wine's reg, which lists a key and below it each value as
// "    (Default)    REG_SZ    value". Any other value is listed as reg puts it.
Association SceneAssociationIn(const QString &prefix)
{
    Association found;
    for (const char *key : {R"(HKCR\.quillmere)", R"(HKCR\Quillmere.Scene)"}) {
        QString listing;
        if (Reg(prefix, {"query", key, "/s"}, &listing) != 0)
            continue;
        QString current;
        for (QString line : listing.split('\n')) {
            line.remove('\r');
            if (line.isEmpty())
                continue;
            if (!line.startsWith(' '))
                current = line;
            else if (line.startsWith("    (Default)    REG_SZ    "))
                found << current + " = " + line.section("    ", 3);
            else
                found << current + ":" + line;
        }
    }
    return found;
}

// Every file under the prefix's drive C, as paths relative to it, but those
// of the temporary folders: there the uninstaller leaves the copy of itself
// it ran from, which Windows removes at its next start.
QStringList FilesOnDriveC()
{
    const QDir drive(Prefix() + "/drive_c");
    QStringList files;
    QDirIterator it(drive.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = drive.relativeFilePath(it.next());
        if (!file.contains("/Temp/"))
            files << file;
    }
    files.sort();
    return files;
}

// What one list holds and the other does not, each marked.
QStringList Changes(const QStringList &before, const QStringList &after)
{
    QStringList changes;
    for (const QString &file : after)
        if (!before.contains(file))
            changes << "added " + file;
    for (const QString &file : before)
        if (!after.contains(file))
            changes << "removed " + file;
    return changes;
}

// The lines of the prefix's registry files that name the program.
QStringList RegistryMentions()
{
    QStringList lines;
    for (const char *name : {"system.reg", "user.reg"}) {
        QFile file(Prefix() + "/" + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n'))
            if (line.contains("quillmere", Qt::CaseInsensitive))
                lines << line;
    }
    return lines;
}

// The files the portable zip holds, below its one folder.
QStringList FilesInZip()
{
    QString listing;
    if (Run("unzip", {"-Z1", QUILLMERE_WINDOWS_ZIP}, &listing) != 0)
        return {};
    QStringList files;
    for (const QString &entry : listing.split('\n', Qt::SkipEmptyParts))
        if (!entry.endsWith('/'))
            files << entry.section('/', 1);
    files.sort();
    return files;
}

class WindowsInstallerTest : public RealWindowFixture
{
protected:
    // A fresh prefix, its files before, and the program installed into it;
    // then the fixture starts the installed program.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QUILLMERE_WINDOWS_INSTALLER));
        ASSERT_TRUE(MakeFreshPrefix(Prefix()));
        before_ = FilesOnDriveC();
        ASSERT_EQ(RunInPrefix({QUILLMERE_WINDOWS_INSTALLER, "/S"}), 0);
        RealWindowFixture::SetUp();
    }

    Command ProgramCommand() const override { return {WineRun(), {Prefix(), kInstalledProgram}}; }

    QStringList before_;
};

TEST_F(WindowsInstallerTest, InstallsSilentlyDrawsAsOnLinuxAndUninstallsWithoutATrace)
{
    QStringList installed;
    for (const QString &file : FilesOnDriveC())
        if (file.startsWith(kInstallDir + "/"))
            installed << file.mid(kInstallDir.size() + 1);
    for (const char *file :
         {"bin/quillmere.exe", "bin/Qt6Core.dll", "bin/Qt6Gui.dll", "bin/Qt6Widgets.dll",
          "bin/platforms/qwindows.dll", "bin/libstdc++-6.dll", "bin/libgcc_s_seh-1.dll",
          "bin/libwinpthread-1.dll", "Uninstall.exe"})
        EXPECT_TRUE(installed.contains(file)) << file;
    installed.removeOne("Uninstall.exe");
    EXPECT_EQ(installed, FilesInZip());
    EXPECT_TRUE(QFile::exists(Prefix() + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/"
                                         "Programs/Quillmere/Quillmere.lnk"));
    EXPECT_EQ(SceneAssociationIn(Prefix()), kSceneAssociation);

    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    ASSERT_TRUE(Click(*panel().ExitButton));
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());

    EXPECT_EQ(RunInPrefix({kUninstaller, "/S"}), 0);
    EXPECT_EQ(Changes(before_, FilesOnDriveC()), QStringList());
    EXPECT_EQ(RegistryMentions(), QStringList());
    EXPECT_EQ(SceneAssociationIn(Prefix()), Association());
}

// The association taken over since the install, by another program or by an
// installation of this one in another folder: the uninstaller leaves what is
// now theirs, and of its own removes only what they do not use. The
// installer ran as an administrator, for all users: the other program writes
// where it wrote, HKLM's classes.
struct TakeOver {
    std::string name;
    QString key, value; // the default value the other program writes
    Association kept;   // what the uninstaller leaves
};

const TakeOver kTakeOvers[] = {
    {"AnotherProgramTakesTheExtension",
     R"(HKLM\Software\Classes\.quillmere)",
     "Other.Scene",
     {R"(HKEY_CLASSES_ROOT\.quillmere = Other.Scene)"}},
    {"AnotherInstallationTakesTheClass",
     R"(HKLM\Software\Classes\Quillmere.Scene\shell\open\command)",
     R"("D:\Quillmere\bin\quillmere.exe" "%1")",
     {kSceneAssociation[0], kSceneAssociation[1], kSceneAssociation[2],
      R"(HKEY_CLASSES_ROOT\Quillmere.Scene\shell\open\command = "D:\Quillmere\bin\quillmere.exe" "%1")"}},
};

class AssociationTakenOverTest : public ::testing::TestWithParam<TakeOver>
{
};

TEST_P(AssociationTakenOverTest, WindowsInstallerLeavesItToItsNewOwner)
{
    ASSERT_TRUE(QFile::exists(QUILLMERE_WINDOWS_INSTALLER));
    const QString prefix = Prefix() + "-" + QString::fromStdString(GetParam().name);
    ASSERT_TRUE(MakeFreshPrefix(prefix));
    ASSERT_EQ(RunInPrefix(prefix, {QUILLMERE_WINDOWS_INSTALLER, "/S"}), 0);
    ASSERT_EQ(SceneAssociationIn(prefix), kSceneAssociation);
    ASSERT_EQ(Reg(prefix, {"add", GetParam().key, "/ve", "/d", GetParam().value, "/f"}), 0);
    ASSERT_EQ(RunInPrefix(prefix, {kUninstaller, "/S"}), 0);
    EXPECT_EQ(SceneAssociationIn(prefix), GetParam().kept);
}

using named_cases::PrintTo;
INSTANTIATE_TEST_SUITE_P(TakeOvers, AssociationTakenOverTest, ::testing::ValuesIn(kTakeOvers),
                         CaseName);

} // namespace
