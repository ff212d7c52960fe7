// SPDX-License-Identifier: GPL-3.0-or-later
// Theme pictures: read as BMP from NAME.pbm, with the built-in picture for anything missing.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "builtin_resources.h"
#include "ui/themes.h"

using namespace tav::ui;

// Checks how theme pictures replace the built-in ones, how theme folders are found and created,
// and how a button gets its picture. Each test writes its files into a temporary folder of its own
// and hands that path to the loader. Filled makes pictures to save there, and BuiltIn decodes the
// embedded ones as the reference for a fallback.
class ThemesTest : public QObject {
    Q_OBJECT

    static QImage Filled(QSize size, QRgb colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    static QImage BuiltIn(const char* name) {
        QImage image;
        const tav::res::Blob blob = tav::res::FindResource(name);
        // A missing resource leaves the image null, which callers must test before reading pixels.
        if (!blob.empty()) image.loadFromData(blob.data, static_cast<int>(blob.size), "BMP");
        return image.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void onlyThePicturesTheThemeHasAreReplaced() {
        QTemporaryDir dir;
        const QString theme = QDir(dir.path()).filePath("my theme");  // spaces work
        QVERIFY(QDir().mkpath(theme));
        // The format is named because Qt would otherwise choose PBM from the suffix.
        QVERIFY(Filled(ViewPictureSize(PictureNote), qRgb(1, 2, 3)).save(theme + "/NOTE.pbm", "BMP"));
        QFile junk(theme + "/PAN.pbm");  // not a picture at all
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // P4 starts a binary PBM, so falling back here shows that the .pbm suffix does not make
        // the loader accept that format.
        junk.write("P4\n1 1\n\x80");
        junk.close();
        // A FIFO that no one writes to is refused at once and the built-in picture is used.
        QCOMPARE(::mkfifo(QFile::encodeName(theme + "/MUSIC.pbm").constData(), 0644), 0);

        ViewBitmaps pictures;
        for (int s = 0; s < ViewPictureCount; ++s) LoadViewBitmap(pictures, ViewPictureName(s), s, theme);
        QCOMPARE(pictures[PictureNote].pixel(10, 10), qRgb(1, 2, 3));
        for (int s : {int(PictureMusic), int(PicturePan)}) {
            QCOMPARE(pictures[s].size(), ViewPictureSize(s));
            const QImage builtIn = BuiltIn(ViewPictureName(s));
            if (!builtIn.isNull()) QCOMPARE(pictures[s].pixel(5, 5), builtIn.pixel(5, 5));
        }
    }

    void themePathsAndFolders() {
        QTemporaryDir dir;
        QCOMPARE(ValidThemePath(dir.path()), dir.path());
        QCOMPARE(ValidThemePath(dir.filePath("gone")), QString());
        QCOMPARE(ValidThemePath(QString()), QString());
        // No themes folder exists here yet; the existing parent is enough for it to be chosen.
        QCOMPARE(ThemesFolder(dir.path() + "/"), QDir(dir.path()).filePath("themes"));
        // Set before the fallback is asked for, which happens when the given folder is missing.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        QCOMPARE(ThemesFolder(dir.filePath("missing") + "/"), dir.filePath("data") + "/tavrelo/themes");
        QVERIFY(CreateThemesFolder(ThemesFolder(dir.filePath("missing") + "/")));
        QVERIFY(QFileInfo(dir.filePath("data/tavrelo/themes")).isDir());
    }

    void buttonPicturesAtTheirSize() {
        QTemporaryDir dir;
        QVERIFY(Filled(QSize(8, 8), qRgb(9, 9, 9)).save(dir.filePath("B_PLAY.pbm"), "BMP"));
        QPushButton button;
        LoadButtonBitmap(&button, 40, 24, "B_PLAY", dir.path());
        // The requested size wins over the file's 8 by 8.
        QCOMPARE(button.iconSize(), QSize(40, 24));
        QVERIFY(!button.icon().isNull());
    }
};

QTEST_MAIN(ThemesTest)
#include "themes_test.moc"
