// The desktop install: `cmake --install` into a temporary prefix gives the program, its data,
// a menu entry that desktop-file-validate accepts and the icons; the launcher starts the
// program in a folder of the user's own that links to the installed data.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the process did not start, ran past the time limit or did not exit
// normally. A 0 therefore means a normal exit with status 0.
struct Outcome {
    int exitCode = -1;
    QString output;
};

// Merged channels put stderr and stdout into output in the order they were written. The run is
// allowed 120000 ms, which is two minutes.
Outcome Execute(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Outcome r;
    // When the process fails to start or times out, output carries the program path and Qt's error
    // text instead. The process is then killed and reaped before returning.
    if (!p.waitForStarted() || !p.waitForFinished(120'000)) {
        r.output = program + QStringLiteral(": ") + p.errorString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash counts as -1 even though exitCode() would return some number.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

/// The entries of the [Desktop Entry] group, values as written (escapes left in).
QMap<QString, QString> DesktopEntry(const QString& path) {
    // Reads the file line by line. Each line starting with '[' switches inGroup on or off, and
    // only lines with '=' inside [Desktop Entry] are kept. The key is the text before the first
    // '=' and the value is the rest, so "Exec=a=b" gives Exec → "a=b". A repeated key keeps the
    // later value, and an unreadable file gives an empty map.
    QMap<QString, QString> entries;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    bool inGroup = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(u'['))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inGroup && line.contains(u'='))
            entries.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return entries;
}

/// Installs the build into `prefix`; fails the test when cmake reports an error.
void Install(const QString& prefix) {
    // cmake must be on PATH. MORSE_BINARY_DIR is the build tree given to the test at compile time.
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    ASSERT_FALSE(cmake.isEmpty()) << "cmake not found";
    const Outcome r = Execute(cmake, {QStringLiteral("--install"), QStringLiteral(MORSE_BINARY_DIR),
                                     QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
}

// Each test gets a fresh temporary root, and every prefix and home folder lives inside it.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    QString Path(const QString& relative) const { return root.filePath(relative); }
    QTemporaryDir root;
};

// A prefix with characters the menu entry must quote shows the quoting at work too.
TEST_F(InstallTest, InstallsProgramDataMenuEntryAndIcons) {
    // The second prefix contains a space, '$' and '%', which the desktop-entry Exec value must
    // escape.
    for (const QString& name : {QStringLiteral("usr"), QStringLiteral("odd prefix $HOME 100%")}) {
        SCOPED_TRACE(name.toStdString());
        const QString prefix = Path(name);
        ASSERT_NO_FATAL_FAILURE(Install(prefix));
        const QDir p(prefix);

        for (const char* exe : {"bin/tovik-morse", "bin/tovik-morse-start"}) {
            const QFileInfo info(p.filePath(QString::fromLatin1(exe)));
            EXPECT_TRUE(info.isFile() && info.isExecutable()) << exe;
        }
        QStringList data{QStringLiteral("help.htm"), QStringLiteral("history.html"),
                         QStringLiteral("images/about-left.png"),
                         QStringLiteral("images/about-right.png"),
                         QStringLiteral("images/club-logo.png")};
        // Adds the ten practice files P0 to P9 to the list.
        for (int i = 0; i <= 9; ++i)
            data << QStringLiteral("P%1").arg(i);
        for (const QString& file : data) {
            const QFileInfo installed(p.filePath(QStringLiteral("share/tovik-morse/") + file));
            EXPECT_TRUE(installed.isFile()) << file.toStdString();
            // Each installed data file must have the same size as its source in MORSE_DATA_DIR.
            EXPECT_EQ(installed.size(), QFileInfo(QStringLiteral(MORSE_DATA_DIR "/") + file).size())
                << file.toStdString();
        }
        for (const char* icon : {"share/icons/hicolor/48x48/apps/tovik-morse.png",
                                 "share/icons/hicolor/256x256/apps/tovik-morse.png",
                                 "share/icons/hicolor/scalable/apps/tovik-morse.svg"})
            EXPECT_TRUE(QFileInfo(p.filePath(QString::fromLatin1(icon))).isFile()) << icon;

        const QString desktop = p.filePath(QStringLiteral("share/applications/tovik-morse.desktop"));
        ASSERT_TRUE(QFileInfo(desktop).isFile());
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate not found";
        const Outcome check = Execute(validator, {desktop});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        // Any output at all fails the check, even when the validator exits with 0.
        EXPECT_EQ(check.output.trimmed().toStdString(), "") << "no warnings or hints either";

        // The entry runs the launcher from the installed data folder.
        const auto entry = DesktopEntry(desktop);
        EXPECT_EQ(entry.value(QStringLiteral("Icon")), QStringLiteral("tovik-morse"));
        // Path is compared unquoted, exactly as the install prefix spells it.
        EXPECT_EQ(entry.value(QStringLiteral("Path")), p.filePath(QStringLiteral("share/tovik-morse")));
        const QString launcher = p.filePath(QStringLiteral("bin/tovik-morse-start"));
        if (name == QStringLiteral("usr")) {
            EXPECT_EQ(entry.value(QStringLiteral("Exec")), launcher);
        } else {
            QString quoted = launcher;
            // In C++ source, "\\\\$" is the two characters backslash, backslash, then a dollar
            // sign. So ".../odd prefix $HOME 100%/bin/tovik-morse-start" must appear as "\".../odd
            // prefix \\$HOME 100%%/bin/tovik-morse-start\"", with the whole path wrapped in double
            // quotes.
            quoted.replace(u'$', QStringLiteral("\\\\$")).replace(u'%', QStringLiteral("%%"));
            EXPECT_EQ(entry.value(QStringLiteral("Exec")), u'"' + quoted + u'"');
        }
    }
}

// The launcher gives each user a folder of links to the installed data, where the settings
// and notes can be written, and starts the program there.
TEST_F(InstallTest, LauncherStartsTheProgramInTheUsersOwnFolder) {
    const QString prefix = Path(QStringLiteral("usr"));
    ASSERT_NO_FATAL_FAILURE(Install(prefix));
    const QString dataDir = QDir(prefix).filePath(QStringLiteral("share/tovik-morse"));

    // This install is the test's own: a stand-in program reports where it was started.
    const QString program = QDir(prefix).filePath(QStringLiteral("bin/tovik-morse"));
    const QString report = Path(QStringLiteral("report.txt"));
    {
        // The installed program is swapped for a shell script. The script writes its working
        // directory to $MORSE_REPORT and creates Notepad.txt there, which proves the folder is
        // writable. The execute bit is added for the owner.
        QFile::remove(program);
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\npwd > \"$MORSE_REPORT\"\necho notes > Notepad.txt\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString home = Path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QString launcher = QDir(prefix).filePath(QStringLiteral("bin/tovik-morse-start"));

    struct Case {
        const char* name;
        QString xdgDataHome; ///< empty: unset
        QString userDir;
    };
    // With XDG_DATA_HOME set, the user folder is expected under it. With it unset, the folder is
    // expected under $HOME/.local/share.
    const Case cases[] = {
        {"XDG_DATA_HOME", Path(QStringLiteral("xdg")), Path(QStringLiteral("xdg/tovik-morse"))},
        {"HOME only", QString(), home + QStringLiteral("/.local/share/tovik-morse")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("MORSE_REPORT"), report);
        if (c.xdgDataHome.isEmpty())
            env.remove(QStringLiteral("XDG_DATA_HOME"));
        else
            env.insert(QStringLiteral("XDG_DATA_HOME"), c.xdgDataHome);

        // A practice file of the user's own survives, a stale link is renewed.
        ASSERT_TRUE(QDir().mkpath(c.userDir));
        // A real P3 file already in the user folder must not be replaced by a link.
        const QString ownP3 = QDir(c.userDir).filePath(QStringLiteral("P3"));
        {
            QFile f(ownP3);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("my own texts\r\n");
        }
        const QString help = QDir(c.userDir).filePath(QStringLiteral("help.htm"));
        // A link into a folder that does not exist; the launcher is expected to point it at the
        // installed help page.
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("gone/help.htm")), help));

        const Outcome r = Execute(launcher, {}, env);
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        QFile reported(report);
        ASSERT_TRUE(reported.open(QIODevice::ReadOnly));
        // Both sides are compared through canonicalFilePath, so a symlinked temporary directory
        // does not cause a mismatch.
        EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(reported.readAll().trimmed())).canonicalFilePath(),
                  QFileInfo(c.userDir).canonicalFilePath());
        EXPECT_TRUE(QFileInfo(QDir(c.userDir).filePath(QStringLiteral("Notepad.txt"))).isFile());

        // A sample of the entries that must be symlinks to the same name in the data folder: the
        // first and last practice file, both pages and the images folder.
        for (const char* name : {"P0", "P9", "help.htm", "history.html", "images"}) {
            const QFileInfo entry(QDir(c.userDir).filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(entry.isSymLink()) << name;
            EXPECT_EQ(entry.symLinkTarget(), QDir(dataDir).filePath(QString::fromLatin1(name)))
                << name;
        }
        EXPECT_FALSE(QFileInfo(ownP3).isSymLink());
        QFile own(ownP3);
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), "my own texts\r\n");
        // Removing the report keeps the next case from passing on this case's file.
        QFile::remove(report);
    }
}

} // namespace
