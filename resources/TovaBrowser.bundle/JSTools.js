// Helpers for the browser's long press. Coordinates are page pixels relative
// to the visible part of the page.

function MyAppGetHTMLElementsAtPoint(x, y) {
    var tags = ",";
    for (var e = document.elementFromPoint(x, y); e; e = e.parentNode) {
        if (e.tagName)
            tags += e.tagName.toUpperCase() + ",";
    }
    return tags;
}

function MyAppGetLinkHREFAtPoint(x, y) {
    for (var e = document.elementFromPoint(x, y); e; e = e.parentNode) {
        if (e.tagName && e.tagName.toUpperCase() == "A" && e.href)
            return e.href;
    }
    return "";
}

function MyAppGetLinkSRCAtPoint(x, y) {
    for (var e = document.elementFromPoint(x, y); e; e = e.parentNode) {
        if (e.tagName && e.tagName.toUpperCase() == "IMG" && e.src)
            return e.src;
    }
    return "";
}
