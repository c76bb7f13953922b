#pragma once

#include <QObject>
#include <QPointer>

namespace platform::foundation {

// A delegate held without ownership. When the delegate is also a QObject it
// reads as nullptr once that object is gone; any other delegate must outlive
// its holder.
template <class Interface>
class WeakDelegate {
public:
    WeakDelegate(Interface *delegate = nullptr)
        : delegate_(delegate)
        , object_(dynamic_cast<QObject *>(delegate))
        , tracked_(object_ != nullptr)
    {
    }

    Interface *get() const { return tracked_ && !object_ ? nullptr : delegate_; }

private:
    Interface *delegate_;
    QPointer<QObject> object_;
    bool tracked_;
};

} // namespace platform::foundation
