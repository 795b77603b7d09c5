/*
 * Builds the address field with two child tool buttons drawn over its ends: the page icon on the
 * left, and a clear button on the right. The clear button shows only while there is text and the
 * field is editable. Text padding and the minimum size leave room for both buttons, and
 * resizeEvent places them again on every resize.
 */
#include "browser/UrlLineEdit.h"

#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

UrlLineEdit::UrlLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , favIconButton(new QToolButton(this))
    , clearButton(new QToolButton(this))
{
    const QString buttonStyle = QStringLiteral("QToolButton { border: none; padding: 1px; }");
    favIconButton->setStyleSheet(buttonStyle);
    clearButton->setStyleSheet(buttonStyle);
    clearButton->setIcon(QIcon(QStringLiteral(":/images/toolbar/closetab.png")));
    clearButton->setCursor(Qt::ArrowCursor);
    clearButton->setVisible(false);
    connect(clearButton, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &UrlLineEdit::updateClearButton);

    // The padding keeps typed text from running under the buttons; each side gets exactly its
    // button's hint width.
    setStyleSheet(QStringLiteral("QLineEdit { padding-left: %1px; padding-right: %2px;  }")
                      .arg(favIconButton->sizeHint().width())
                      .arg(clearButton->sizeHint().width()));
    const QSize lineEditMinimum = minimumSizeHint();
    // The minimum width adds both button widths to the line edit's own minimum. The minimum height
    // is the largest of the three, so neither button is clipped.
    setMinimumSize(lineEditMinimum.width() + favIconButton->sizeHint().width() +
                       clearButton->sizeHint().width(),
                   qMax(lineEditMinimum.height(),
                        qMax(favIconButton->sizeHint().height(), clearButton->sizeHint().height())));
}

QUrl UrlLineEdit::url() const
{
    return QUrl::fromUserInput(text());
}

void UrlLineEdit::setUrl(const QUrl& url)
{
    setText(url.toString());
    // Putting the cursor at 0 shows the start of a long address instead of its end.
    setCursorPosition(0);
}

void UrlLineEdit::setFavIcon(const QIcon& icon)
{
    // The icon is reduced to a single 16 by 16 pixmap before it is set.
    favIconButton->setIcon(QIcon(icon.pixmap(16, 16)));
}

void UrlLineEdit::updateClearButton()
{
    clearButton->setVisible(!text().isEmpty() && !isReadOnly());
}

void UrlLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const QRect area = rect();
    const QSize clearSize = clearButton->sizeHint();
    const QSize iconSize = favIconButton->sizeHint();
    // Both buttons are centred vertically: in a 30-pixel-high field, a 20-pixel-high button sits
    // at y = 5. The clear button's right edge is rect().right(), which is width - 1.
    clearButton->setGeometry(area.right() - clearSize.width(), (area.height() - clearSize.height()) / 2,
                             clearSize.width(), clearSize.height());
    favIconButton->setGeometry(area.left(), (area.height() - iconSize.height()) / 2, iconSize.width(),
                               iconSize.height());
}

void UrlLineEdit::changeEvent(QEvent* event)
{
    // Making the field read-only hides the clear button even when there is text; making it
    // editable again brings the button back if text is present.
    if (event->type() == QEvent::ReadOnlyChange)
        updateClearButton();
    QLineEdit::changeEvent(event);
}
