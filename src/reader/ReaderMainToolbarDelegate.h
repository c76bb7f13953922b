#pragma once

class QWidget;
class ReaderMainToolbar;

// Hears the reader toolbar's buttons; each operation gets the toolbar and the
// tapped button and does nothing by default. Held weakly.
class ReaderMainToolbarDelegate {
public:
    virtual ~ReaderMainToolbarDelegate() = default;
    virtual void doneButton(ReaderMainToolbar * /*toolbar*/, QWidget * /*button*/) {}
    virtual void markButton(ReaderMainToolbar * /*toolbar*/, QWidget * /*button*/) {}
    virtual void catlogButton(ReaderMainToolbar * /*toolbar*/, QWidget * /*button*/) {}
    virtual void commentButton(ReaderMainToolbar * /*toolbar*/, QWidget * /*button*/) {}
    virtual void mapButton(ReaderMainToolbar * /*toolbar*/, QWidget * /*button*/) {}
};
