// Writes the web channel's JavaScript client, as the installed Qt WebChannel library embeds it, to
// a file, so the client can ship that exact text among its own resources.
#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Using the library keeps it linked, and its resources registered.
    const QWebChannel channel;
    if (argc != 2) {
        qCritical("usage: copy_webchannel_client OUTPUT");
        return 2;
    }
    QFile source(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QFile target(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        qCritical("cannot copy the web channel client");
        return 1;
    }
    const QByteArray text = source.readAll();
    return target.write(text) == text.size() ? 0 : 1;
}
