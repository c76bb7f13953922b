#pragma once

#include "platform/ui/AlertView.h"
#include "reader/DocumentHandle.h"

#include <QObject>
#include <QString>

#include <memory>

// Opens one guide's file for a reader screen and runs its password prompt.
class MuPdfDocument : public QObject, public platform::ui::AlertViewDelegate {
    Q_OBJECT
public:
    explicit MuPdfDocument(QObject *parent = nullptr);

    // The handle, or null after telling the user the file cannot be opened. A
    // locked document's handle comes back at once, its prompt still showing;
    // it draws nothing until unlocked.
    std::shared_ptr<DocumentHandle> openDocument(const QString &path);
    // Closes the handle (if any) and ends this object.
    void closeDocument();
    void askForPassword(const QString &format);
    void clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex) override;
    void onPasswordCancel();

private:
    std::shared_ptr<DocumentHandle> doc_;
    QString filename_;
};
