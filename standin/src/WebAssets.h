#pragma once

#include <map>
#include <string>

// The web app's files, embedded from standin/web/ and read once at start-up so request handlers
// only ever read an immutable map.
class WebAssets {
public:
    struct Asset {
        std::string body;
        std::string contentType;
    };

    WebAssets();

    // nullptr for unknown names; names are relative to web/, e.g. "app.js".
    const Asset* find(const std::string& name) const;
    // Asset text with every {{KEY}} replaced; values are inserted as given.
    std::string render(const std::string& name, const std::map<std::string, std::string>& values) const;

private:
    std::map<std::string, Asset> m_assets;
};
