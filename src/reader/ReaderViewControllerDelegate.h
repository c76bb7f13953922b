#pragma once

class ReaderViewController;

// Told when the reader closes; the opener dismisses it. Held weakly.
class ReaderViewControllerDelegate {
public:
    virtual ~ReaderViewControllerDelegate() = default;
    // Whether the opener dismisses the reader; one that does not leaves it on screen.
    virtual bool implementsDismissReaderViewController() const { return false; }
    virtual void dismissReaderViewController(ReaderViewController * /*reader*/) {}
};
