#include "platform/ui/WidgetPainting.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform::ui {

void WidgetPainting::prepare()
{
    // Qt reads it once, at the first move of a shown widget.
    qputenv("QT_NO_FAST_MOVE", "1");
}

} // namespace platform::ui
