#pragma once

#include <QLineEdit>
#include <QUrl>

class QToolButton;

// The address field: the page's icon at the left, a clear button at the right.
class UrlLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit UrlLineEdit(QWidget* parent = nullptr);

    QUrl url() const;
    void setUrl(const QUrl& url);
    void setFavIcon(const QIcon& icon);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateClearButton();

    QToolButton* favIconButton = nullptr;
    QToolButton* clearButton = nullptr;
};
