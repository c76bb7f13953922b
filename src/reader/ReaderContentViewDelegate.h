#pragma once

#include <QList>
#include <QPointF>

class QWidget;

// Told by a page view when touches begin on it.
class ReaderContentViewDelegate {
public:
    virtual ~ReaderContentViewDelegate() = default;
    // contentView is null from a page view; touches are in the page view.
    virtual void touchesBegan(QWidget *contentView, const QList<QPointF> &touches)
    {
        Q_UNUSED(contentView);
        Q_UNUSED(touches);
    }
};
