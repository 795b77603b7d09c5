/*
 * Builds a modal sheet from the Designer form, swaps the icon label's text for the standard
 * question icon at 32x32 and names the proxy host in the introduction. userName and password read
 * the line edits directly, so callers read them after the dialog returns.
 */
#include "browser/ProxyDialog.h"

#include "ui_ProxyDialog.h"

#include <QStyle>

ProxyDialog::ProxyDialog(QWidget* parent, const QString& proxyHost)
    : QDialog(parent, Qt::Sheet)
    , ui(std::make_unique<Ui::ProxyDialog>())
{
    ui->setupUi(this);
    setModal(true);
    ui->iconLabel->setText(QString());
    ui->iconLabel->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
    // The host is HTML-escaped because a QLabel can render its text as rich text.
    ui->introLabel->setText(tr("Connect to proxy \"%1\" using:").arg(proxyHost.toHtmlEscaped()));
}

ProxyDialog::~ProxyDialog() = default;

QString ProxyDialog::userName() const
{
    return ui->userNameLineEdit->text();
}

QString ProxyDialog::password() const
{
    return ui->passwordLineEdit->text();
}
