#pragma once

#include <string>

namespace guideserver {

// The served web pages. A guide's page has, each with an id the client's
// tests look for: the text ("text"), a picture ("picture"), the same picture
// inside a link ("picture-link"), a link to a second page ("more") that links
// back ("back"), and an about:blank frame ("blank-frame").
class WebPages {
public:
    static std::string simple(const std::string &title, const std::string &text);
    // name is the guide's page name: its picture is name.jpg, its second page name-more.html.
    static std::string guide(const std::string &name, const std::string &title, const std::string &text);
    static std::string guideMore(const std::string &name, const std::string &title);
    // A place on the map: its coordinates and the picture at tile (an address).
    static std::string place(double lat, double lng, const std::string &tile);
};

} // namespace guideserver
