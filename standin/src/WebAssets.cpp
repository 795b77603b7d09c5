/*
 * Loads every file under the Qt resource prefix :/web/ into a name-keyed map when the object is
 * built, answers lookups from that map, and fills {{KEY}} placeholders in text assets. The
 * constructor throws if a resource cannot be opened or if none are found, so a built object always
 * holds at least one asset. find and render are const and only read the map; render looks its
 * template up through find and throws for names find does not know.
 */
#include "WebAssets.h"

#include <QDirIterator>
#include <QFile>
#include <stdexcept>

namespace {

// The type is chosen by suffix alone and case-sensitively, so "logo.PNG" or a name with no listed
// suffix falls back to application/octet-stream.
std::string contentTypeFor(const QString& name)
{
    if (name.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    if (name.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript; charset=utf-8";
    if (name.endsWith(QLatin1String(".svg")))
        return "image/svg+xml";
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

WebAssets::WebAssets()
{
    const QString root = QStringLiteral(":/web/");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read resource " + path.toStdString());
        // Keys drop the ":/web/" prefix, so ":/web/css/app.css" is stored as "css/app.css".
        const QString name = path.mid(root.size());
        m_assets[name.toStdString()] = Asset{file.readAll().toStdString(), contentTypeFor(name)};
    }
    if (m_assets.empty())
        throw std::runtime_error("the web resources are missing");
}

const WebAssets::Asset* WebAssets::find(const std::string& name) const
{
    const auto it = m_assets.find(name);
    return it == m_assets.end() ? nullptr : &it->second;
}

std::string WebAssets::render(const std::string& name, const std::map<std::string, std::string>& values) const
{
    const Asset* asset = find(name);
    if (!asset)
        throw std::runtime_error("unknown template " + name);
    std::string out;
    const std::string& text = asset->body;
    size_t pos = 0;
    while (true) {
        const auto open = text.find("{{", pos);
        // A "{{" with no later "}}" counts as no placeholder, and the rest of the text from pos is
        // copied unchanged.
        const auto close = open == std::string::npos ? open : text.find("}}", open + 2);
        if (close == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        // The key is the raw text between the braces, spaces included, so "{{ A }}" looks up " A "
        // and not "A".
        const std::string key = text.substr(open + 2, close - open - 2);
        const auto value = values.find(key);
        // Unknown keys stay in place with their braces, so with values {A: "x"} the text
        // "{{A}}-{{B}}" renders as "x-{{B}}". Inserted values are never rescanned, because pos
        // jumps past the closing braces.
        out += value != values.end() ? value->second : text.substr(open, close + 2 - open);
        pos = close + 2;
    }
    return out;
}
