/*
 * Opens a guide's file into a document handle and keeps the handle and its path. It drives a
 * password alert whose answers come back to clickedButtonAtIndex: a wrong password asks again, and
 * a cancel closes the handle.
 */
#include "reader/MuPdfDocument.h"

#include "reader/ReaderLogging.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

// The button index taken as Done; any other index counts as cancelling the prompt.
constexpr int kDoneButton = 1;

} // namespace

MuPdfDocument::MuPdfDocument(QObject *parent)
    : QObject(parent)
{
}

std::shared_ptr<DocumentHandle> MuPdfDocument::openDocument(const QString &path)
{
    filename_ = path;
    qCDebug(lcReader) << "open document" << path;
    doc_ = DocumentHandle::open(path);
    if (!doc_) {
        (new platform::ui::AlertView("Cannot open document", path, nullptr, "Okay"))->show();
        return nullptr;
    }
    if (doc_->isLocked())
        askForPassword("'%@' needs a password:");
    return doc_;
}

void MuPdfDocument::closeDocument()
{
    if (doc_)
        doc_->close();
    doc_.reset();
    // Unlike onPasswordCancel, this also deletes the object once control returns to the event
    // loop.
    deleteLater();
}

void MuPdfDocument::askForPassword(const QString &format)
{
    // Each "%@" in the format becomes the file's last path component.
    const QString message = QString(format).replace("%@", QFileInfo(filename_).fileName());
    auto *alert = new platform::ui::AlertView("Password Protected", message, this, "Cancel", {"Done"});
    alert->setAlertViewStyle(platform::ui::AlertView::Style::SecureTextInput);
    alert->show();
}

void MuPdfDocument::clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    // Read before the alert is dismissed, while its field is still shown.
    const QByteArray password = alertView->textFieldAtIndex(0)->text().toUtf8();
    alertView->dismissWithClickedButtonIndex(buttonIndex, true);
    if (buttonIndex != kDoneButton)
        onPasswordCancel();
    else if (!doc_->unlock(password))
        askForPassword("Wrong password for '%@'. Try again:");
}

void MuPdfDocument::onPasswordCancel()
{
    filename_.clear();
    qCDebug(lcReader) << "close document (password cancel)";
    if (doc_)
        doc_->close();
    doc_.reset();
}
