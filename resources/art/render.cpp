// Renders the SVG drawings of this folder into the program's PNG resources:
// render <svg> <png> <width> <height>. Built and run by render-art.sh.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 5)
        return 2;
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(atoi(argv[3]), atoi(argv[4])));
    const QImage image = reader.read();
    return !image.isNull() && image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
