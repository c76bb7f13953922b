/*
 * Gives the cancel event one type number, registered on first use and reused after.
 */
#include "platform/ui/PressCancelEvent.h"

namespace platform::ui {

PressCancelEvent::PressCancelEvent()
    : QEvent(eventType())
{
}

QEvent::Type PressCancelEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace platform::ui
