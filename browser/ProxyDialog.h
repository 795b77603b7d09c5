#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ProxyDialog;
}

// Asks for the proxy's user name and password for one request; nothing is stored.
class ProxyDialog final : public QDialog {
    Q_OBJECT

public:
    ProxyDialog(QWidget* parent, const QString& proxyHost);
    ~ProxyDialog() override;

    QString userName() const;
    QString password() const;

private:
    std::unique_ptr<Ui::ProxyDialog> ui;
};
