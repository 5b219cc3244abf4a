#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavren"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavren"));
    window.resize(477, 553);
    window.show();
    return app.exec();
}
