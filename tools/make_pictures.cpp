// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pictures: the four view pictures and the buttons as BMP, the icon and
// cursor as PNG, and the desktop icon set.
#include <cstdio>
#include <string>

#include "button_pictures.h"
#include "file_output.h"
#include "icon_pictures.h"
#include "image_files.h"
#include "view_pictures.h"

// Renders each picture in memory, encodes it as BMP, PNG or SVG and writes it to one of two
// folders, which must exist or be creatable before any drawing starts. A failed write doesn't stop
// the rest, but it turns the exit code to 1.
int main(int argc, char** argv) {
    using namespace tav::tools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_pictures PICTURE_FOLDER DESKTOP_ICON_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string iconDir = argv[2];
    if (!MakeFolder(dir) || !MakeFolder(iconDir)) return 1;
    // Kept in a variable because NumberPicture copies key pixels from it as the background of its
    // octave digits, so it must be drawn first.
    const Canvas music = MusicPicture();
    bool ok = WriteFileBytes(dir + "/MUSIC.bmp", BmpFile(music));
    ok = WriteFileBytes(dir + "/NOTE.bmp", BmpFile(NotePicture())) && ok;
    ok = WriteFileBytes(dir + "/NUMBER.bmp", BmpFile(NumberPicture(music))) && ok;
    ok = WriteFileBytes(dir + "/PAN.bmp", BmpFile(PanPicture())) && ok;
    for (const NamedPicture& b : ButtonPictures()) ok = WriteFileBytes(dir + "/" + b.name + ".bmp", BmpFile(b.picture)) && ok;
    ok = WriteFileBytes(dir + "/ICON.png", PngFile(IconPicture(64))) && ok;
    ok = WriteFileBytes(dir + "/CURSOR.png", PngFile(CursorPicture())) && ok;
    const std::string svg = IconSvg();
    ok = WriteFileBytes(iconDir + "/tavrelo.svg", std::vector<std::uint8_t>(svg.begin(), svg.end())) && ok;
    for (int size : {48, 128}) ok = WriteFileBytes(iconDir + "/tavrelo_" + std::to_string(size) + ".png", PngFile(IconPicture(size))) && ok;
    return ok ? 0 : 1;
}
