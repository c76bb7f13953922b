/*
 * Builds the server's HTML pages as strings inside one shared skeleton. The skeleton sets UTF-8
 * and a style that lets elements of class "at" sit at fixed pixel positions. Titles, texts and
 * names are inserted verbatim, so any markup in them takes effect.
 */
#include "content/WebPages.h"

#include <cstdio>

namespace guideserver {

namespace {

// Wraps body in the document; the title fills the head's title, and any visible heading comes from
// body.
std::string page(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title
           + "</title>\n<style>body { margin: 0; font: 18px sans-serif; } .at { position: absolute; margin: 0; }"
             "</style></head>\n<body>\n"
           + body + "</body></html>\n";
}

} // namespace

std::string WebPages::simple(const std::string &title, const std::string &text)
{
    return page(title, "<h1>" + title + "</h1>\n<p>" + text + "</p>\n");
}

std::string WebPages::guide(const std::string &name, const std::string &title, const std::string &text)
{
    // The img tag is left unclosed so that each use appends its own id, class and position before
    // closing it. The same picture appears once on its own and once inside the link.
    const std::string picture = "<img src=\"" + name + ".jpg\" width=\"200\" height=\"150\" alt=\"\"";
    // Every element is placed absolutely: heading at 10 px, text at 70, both pictures at 130 (side
    // by side at left 20 and 260), the more link at 310 and the frame at 360.
    return page(title, "<h1 class=\"at\" style=\"left: 20px; top: 10px\">" + title
                           + "</h1>\n"
                             "<p id=\"text\" class=\"at\" style=\"left: 20px; top: 70px\">"
                           + text + "</p>\n" + picture
                           + " id=\"picture\" class=\"at\" style=\"left: 20px; top: 130px\">\n"
                             "<a id=\"picture-link\" class=\"at\" href=\""
                           + name + "-more.html\" style=\"left: 260px; top: 130px\">" + picture
                           + "></a>\n"
                             "<a id=\"more\" class=\"at\" href=\""
                           + name
                           + "-more.html\" style=\"left: 20px; top: 310px\">更多 More</a>\n"
                             "<iframe id=\"blank-frame\" class=\"at\" src=\"about:blank\" width=\"300\" height=\"80\" "
                             "style=\"left: 20px; top: 360px\"></iframe>\n");
}

std::string WebPages::guideMore(const std::string &name, const std::string &title)
{
    // The second page holds only its heading and a link back to name.html.
    return page(title, "<h1 class=\"at\" style=\"left: 20px; top: 10px\">" + title
                           + "</h1>\n"
                             "<a id=\"back\" class=\"at\" href=\""
                           + name + ".html\" style=\"left: 20px; top: 70px\">返回 Back</a>\n");
}

std::string WebPages::place(double lat, double lng, const std::string &tile)
{
    char coordinates[64];
    // Six decimals, so a latitude of 48.8584 and longitude of 2.2945 show as "48.858400,
    // 2.294500".
    std::snprintf(coordinates, sizeof coordinates, "%.6f, %.6f", lat, lng);
    return page("地图 Map", "<h1>地图 Map</h1>\n<p id=\"place\">" + std::string(coordinates) + "</p>\n<img src=\""
                                + tile + "\" width=\"256\" height=\"256\" alt=\"\">\n");
}

} // namespace guideserver
