// The program as users get it: built into a Debian package, unpacked into a
// scratch root and started in a private X server; and the build's program
// copied under another file name. Either shows its two windows, each with the
// program's icon and the window class its desktop entry is matched by.

#include "e2e/support/ScreenFixture.h"
#include "support/NamedCases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <ostream>

namespace
{

const QStringList kWindowClass{"quillmere", "Quillmere"};

// The package the fixture built; empty unless there is exactly one.
QString PackageFile()
{
    const QDir directory(QUILLMERE_PACKAGE_DIR);
    const QStringList packages = directory.entryList({"*.deb"}, QDir::Files);
    return packages.size() == 1 ? directory.filePath(packages.first()) : QString();
}

// Runs a tool to its end: its standard output, or nothing if it failed.
std::optional<QString> Output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The shared libraries the program links (readelf, as for any ELF machine).
QStringList LinkedLibraries(const QString &program)
{
    const std::optional<QString> dynamic = Output("readelf", {"--dynamic", "--wide", program});
    QStringList libraries;
    if (!dynamic)
        return libraries;
    static const QRegularExpression needed(R"(\(NEEDED\)\s+Shared library: \[(.+)\])");
    for (const QRegularExpressionMatch &match : needed.globalMatch(*dynamic))
        libraries << match.captured(1);
    return libraries;
}

// The packages that hold a library of the build's architecture on this
// machine, by name (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13).
QStringList PackagesHolding(const QString &library)
{
    const std::optional<QString> owners =
        Output("dpkg-query",
               {"--search", QString("*/%1/%2").arg(QUILLMERE_LIBRARY_ARCHITECTURE, library)});
    QStringList packages;
    for (const QString &line : owners.value_or(QString()).split('\n', Qt::SkipEmptyParts))
        for (const QString &owner : line.section(": ", 0, 0).split(", "))
            packages << owner.section(':', 0, 0).trimmed();
    packages.removeDuplicates();
    return packages;
}

// Depends as dpkg-shlibdeps makes it from the libraries the program links:
// each one's package, with a least version, whatever the release names it.
TEST(PackageTest, CarriesTheProjectVersionAndDependsOnTheProgramsLibraries)
{
    const QString package = PackageFile();
    ASSERT_FALSE(package.isEmpty()) << "no single package in " QUILLMERE_PACKAGE_DIR;
    EXPECT_EQ(Output("dpkg-deb", {"-f", package, "Package"}), "quillmere");
    EXPECT_EQ(Output("dpkg-deb", {"-f", package, "Version"}), QUILLMERE_VERSION);
    const std::optional<QString> depends = Output("dpkg-deb", {"-f", package, "Depends"});
    ASSERT_TRUE(depends);
    const QStringList libraries = LinkedLibraries(QUILLMERE_PROGRAM);
    ASSERT_TRUE(libraries.contains("libQt6Widgets.so.6"))
        << "the program links: " << libraries.join(", ").toStdString();
    for (const QString &library : libraries) {
        const QStringList packages = PackagesHolding(library);
        EXPECT_TRUE(std::any_of(
            packages.begin(), packages.end(),
            [&](const QString &name) {
                return depends->contains(QRegularExpression(
                    QString(R"((^|, )%1 \(>= )").arg(QRegularExpression::escape(name))));
            }))
            << library.toStdString() << " (in " << packages.join(", ").toStdString() << ") not in "
            << depends->toStdString();
    }
}

QStringList Sizes(const std::vector<QSize> &sizes)
{
    QStringList names;
    for (const QSize size : sizes)
        names << QString("%1x%2").arg(size.width()).arg(size.height());
    return names;
}

// Where the program under test comes from; puts it into directory and returns its path.
struct ProgramSource {
    const char *name;
    QString (*prepare)(const QTemporaryDir &directory);
};

QString UnpackedPackage(const QTemporaryDir &directory)
{
    const QString root = directory.filePath("root");
    if (PackageFile().isEmpty() || !Output("dpkg-deb", {"-x", PackageFile(), root}))
        return {};
    return root + "/usr/bin/quillmere";
}

// Named neither quillmere nor Quillmere, so that WM_CLASS cannot come from the file name.
QString RenamedCopy(const QTemporaryDir &directory)
{
    const QString copy = directory.filePath("surface-viewer");
    return QFile::copy(QUILLMERE_PROGRAM, copy) ? copy : QString();
}

using named_cases::PrintTo;

class InstalledProgramTest : public ScreenFixture,
                             public ::testing::WithParamInterface<ProgramSource>
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(programDir_.isValid());
        program_ = GetParam().prepare(programDir_);
        ASSERT_TRUE(QFile::exists(program_)) << "the program was not prepared";
        ASSERT_NO_FATAL_FAILURE(StartScreen());
    }

    // Only what the test sets: no window class left over from the caller.
    QProcessEnvironment ProgramEnvironment() const
    {
        QProcessEnvironment environment = screen_->Environment();
        environment.remove("RESOURCE_NAME");
        return environment;
    }

    QTemporaryDir programDir_;
    QString program_;
};

TEST_P(InstalledProgramTest, ShowsBothWindowsWithTheProgramsIconAndWindowClass)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(BuiltProgram(program_), ProgramEnvironment()));

    const XClient &desktop = screen_->X();
    for (const auto &[window, title] : {std::pair(screen_->Panel(), panel().windowTitle()),
                                        std::pair(screen_->View(), view().windowTitle())}) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(window.title, title);
        EXPECT_EQ(desktop.WindowClass(window.id), kWindowClass);
        const QStringList icons = Sizes(desktop.IconSizes(window.id));
        for (const char *size : {"48x48", "256x256"})
            EXPECT_TRUE(icons.contains(size))
                << "no " << size << " icon among: " << icons.join(", ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Package, InstalledProgramTest,
                         ::testing::Values(ProgramSource{"UnpackedPackage", UnpackedPackage},
                                           ProgramSource{"RenamedCopy", RenamedCopy}),
                         CaseName);

} // namespace
