// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the desktop integration files: the menu entry opens songs of the .tav type, which the
// desktop recognises by name and by content; the software-centre entry; the song argument the
// desktop passes.
#include <QtTest>

#include "ui/file_dialogs.h"

namespace {

// Builds a path below the source tree named by the environment variable TAVRELO_SOURCE_DIR. With
// the variable unset the result starts at the file system root, so the copy or open that uses it
// fails its check.
QString SourceFile(const QString& relative) {
    return QString::fromLocal8Bit(qgetenv("TAVRELO_SOURCE_DIR")) + QLatin1Char('/') + relative;
}

}  // namespace

class PackagingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once, before the test slots, so the private type database is in place
    // for them.
    void initTestCase();
    void desktopEntryOpensSongs();
    void songTypeIsKnownByNameAndContent();
    void metainfoIsValidAndMatchesTheMenuEntry();
    void songArgumentFromTheDesktop();

private:
    // Lives as long as the test object, because XDG_DATA_HOME points into it for the whole run; it
    // is deleted on destruction.
    QTemporaryDir data_;
};

void PackagingTest::initTestCase() {
    // The type database reads the package file from a private data folder, set up before its
    // first use.
    QVERIFY(QDir().mkpath(data_.filePath(QStringLiteral("mime/packages"))));
    // QFile::copy does not create folders, so the target folder has to be made first.
    QVERIFY(QFile::copy(SourceFile(QStringLiteral("packaging/tavrelo-mime.xml")),
                        data_.filePath(QStringLiteral("mime/packages/tavrelo.xml"))));
    qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
}

void PackagingTest::desktopEntryOpensSongs() {
    QFile file(SourceFile(QStringLiteral("packaging/tavrelo.desktop")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> entry;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const QString& line : lines) {
        // Splits at the first equals sign, so a value may contain more of them. "Exec=tavrelo %f"
        // gives position 4, key "Exec" and value "tavrelo %f"; the group header and blank lines
        // give -1 and are passed over.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0) entry.insert(line.left(eq), line.mid(eq + 1));
    }
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // The code %f stands for a single file, which arrives as one argument.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tavrelo %f"));
    QCOMPARE(entry.value(QStringLiteral("MimeType")), QStringLiteral("application/x-tavrelo-song;"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("tavrelo"));
    QVERIFY(QFile::exists(SourceFile(QStringLiteral("resources/icon/tavrelo.svg"))));
}

void PackagingTest::songTypeIsKnownByNameAndContent() {
    QMimeDatabase types;
    // Matching by extension looks only at the name, so the file need not exist.
    QCOMPARE(types.mimeTypeForFile(QStringLiteral("/x/song.tav"), QMimeDatabase::MatchExtension).name(),
             QStringLiteral("application/x-tavrelo-song"));
    for (const char* magic : {"Tav-01", "Tav-02", "Tav-03"}) {
        // Each sample is 6 bytes of magic and 108 zero bytes, 114 in all. No name is passed, so
        // the content alone decides.
        const QByteArray bytes = QByteArray(magic) + QByteArray(108, '\0');
        QCOMPARE(types.mimeTypeForData(bytes).name(), QStringLiteral("application/x-tavrelo-song"));
    }
    // Differs from the accepted samples only in the last digit, so a rule matching just "Tav-"
    // would fail here.
    QVERIFY(types.mimeTypeForData(QByteArray("Tav-04") + QByteArray(108, '\0')).name() !=
            QStringLiteral("application/x-tavrelo-song"));
}

void PackagingTest::metainfoIsValidAndMatchesTheMenuEntry() {
    const QString path = SourceFile(QStringLiteral("packaging/tavrelo.metainfo.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The elements are compared as raw text, so even a change of spacing or quotes inside one
    // fails the test.
    const QString text = QString::fromUtf8(file.readAll());
    // The software centre finds the menu entry, the programs and the song type through it.
    QVERIFY(text.contains(QStringLiteral("<launchable type=\"desktop-id\">tavrelo.desktop</launchable>")));
    QVERIFY(text.contains(QStringLiteral("<binary>tavrelo</binary>")));
    QVERIFY(text.contains(QStringLiteral("<mediatype>application/x-tavrelo-song</mediatype>")));
    QVERIFY(text.contains(QStringLiteral("<icon type=\"stock\">tavrelo</icon>")));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    // Skipping leaves the function here, after the text checks above have already run.
    if (validator.isEmpty()) QSKIP("appstreamcli is not installed (Debian package appstream): metainfo not validated");
    QProcess check;
    check.start(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
    // Also false if the program cannot start or takes over 60 seconds, so the exit code is read
    // only from a finished run.
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
}

void PackagingTest::songArgumentFromTheDesktop() {
    using tav::ui::SongArgument;
    QCOMPARE(SongArgument({QStringLiteral("tavrelo")}), QString());
    QCOMPARE(SongArgument({QStringLiteral("tavrelo"), QStringLiteral("/a b/song.tav")}), QStringLiteral("/a b/song.tav"));
    // A file URL becomes a local path with its escapes decoded: %20 turns into a space.
    QCOMPARE(SongArgument({QStringLiteral("tavrelo"), QStringLiteral("file:///a%20b/song.tav")}),
             QStringLiteral("/a b/song.tav"));
    // Neither an option nor an empty argument counts as a song.
    QCOMPARE(SongArgument({QStringLiteral("tavrelo"), QStringLiteral("--crash-report"), QString()}), QString());
    QMimeData drop;
    // With several files dropped, the first in the list is taken.
    drop.setUrls({QUrl::fromLocalFile(QStringLiteral("/d/first.tav")), QUrl::fromLocalFile(QStringLiteral("/d/second.tav"))});
    QCOMPARE(tav::ui::FirstDroppedFile(drop), QStringLiteral("/d/first.tav"));
    QMimeData web;
    // A web address has no local path, so the result is empty.
    web.setUrls({QUrl(QStringLiteral("https://example.org/song.tav"))});
    QCOMPARE(tav::ui::FirstDroppedFile(web), QString());
}

QTEST_MAIN(PackagingTest)
#include "packaging_test.moc"
