#include "windows/Boites.h"

#include "workspace/Echecs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace windows {

namespace {

void Montre(const QString& titre, const QString& texte, int largeurMax)
{
    QMessageBox boite(QMessageBox::Critical, titre, texte, QMessageBox::NoButton);
    boite.setWindowModality(Qt::ApplicationModal);
    boite.setTextFormat(Qt::PlainText);
    QPushButton* ok = boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    boite.setDefaultButton(ok);
    boite.setEscapeButton(ok);
    if (largeurMax > 0)
        boite.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { max-width: %1px; }").arg(largeurMax));
    boite.exec();
}

} // namespace

void BoiteErreurApplication(const std::string& message)
{
    Montre(QString::fromUtf8(TitreApplication),
           QString::fromStdString(workspace::MessageBoiteApplication(message)), 0);
}

void BoiteErreurAction(const std::string& message)
{
    QString texte = QString::fromStdString(message);
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const int moitie = ecran ? ecran->availableGeometry().width() / 2 : 0;
    Montre(QStringLiteral("Erreur"), texte, moitie);
}

} // namespace windows
