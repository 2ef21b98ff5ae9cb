/*
 * Builds the About box from a scaled splash picture, a rich-text label and an OK button.
 */
#include "app/dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/startup/splash_picture.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Miravelltone Tovik"));
    auto* icon = new QLabel;
    icon->setPixmap(
        DrawSplashPicture().scaled(96, 54, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* text = new QLabel(QStringLiteral("<b>Miravelltone Tovik</b><br>Orvane<br>Build %1")
                                .arg(QStringLiteral(__DATE__)));
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    // Stretch 1 gives the text the width the icon does not need.
    row->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
