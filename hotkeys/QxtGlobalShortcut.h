#pragma once

#include <QKeySequence>
#include <QObject>

class QxtGlobalShortcutPrivate;

// A key combination bound to the whole desktop: while registered, pressing it anywhere emits
// activated(), unless the object is disabled.
class QxtGlobalShortcut : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QKeySequence shortcut READ shortcut WRITE setShortcut)

public:
    explicit QxtGlobalShortcut(QObject* parent = nullptr);
    ~QxtGlobalShortcut() override;

    QKeySequence shortcut() const;
    // Gives up the earlier registration, then registers the first key of the sequence; false when
    // the desktop refuses it (for example because another program holds the combination).
    bool setShortcut(const QKeySequence& shortcut);
    bool isEnabled() const;

signals:
    void activated(QxtGlobalShortcut* self);

public slots:
    void setEnabled(bool enabled = true);
    void setDisabled(bool disabled = true);

private:
    friend class QxtGlobalShortcutPrivate;
    QxtGlobalShortcutPrivate* d = nullptr;
};
