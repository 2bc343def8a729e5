// A host tool of the Windows build, which has no SVG renderer: renders icon SVGs into square
// PNG files (white shapes on transparency; the program tints and scales them).
//   plenora_icon_png <size> <in.svg> <out.png> [<in.svg> <out.png>...]

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: plenora_icon_png <size> <in.svg> <out.png> [...]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int size = std::atoi(argv[1]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "plenora_icon_png: bad size %s\n", argv[1]);
        return 2;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const QString in = QString::fromLocal8Bit(argv[i]);
        const QString out = QString::fromLocal8Bit(argv[i + 1]);
        QSvgRenderer svg;
        if (!svg.load(in)) {
            std::fprintf(stderr, "plenora_icon_png: cannot read %s\n", argv[i]);
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        QDir().mkpath(QFileInfo(out).absolutePath());
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "plenora_icon_png: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
