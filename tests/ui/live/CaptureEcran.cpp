// Writes the whole screen of the X display, as the server shows it (the root window with
// every window over it), to a binary PPM file: orv-capture-ecran FILE.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv-capture-ecran FILE.ppm\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* ecran = QGuiApplication::primaryScreen();
    if (!ecran) return 1;
    const QImage image = ecran->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB888);
    return !image.isNull() && image.save(QString::fromLocal8Bit(argv[1]), "PPM") ? 0 : 1;
}
