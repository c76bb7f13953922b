/*
 * Shows the registration form: an image-backed panel with a header, a back button, a four-row
 * table of labelled text fields and a submit button. Submitting reads the texts back from the
 * table cells and checks them with AccountFormChecks. It then sends the request and shows the
 * server's info text if the server refuses. On success it shows a toast, waits 600 ms, flips back
 * to fromView_ and posts kRegisterSuccessNotification with the entered name and password.
 * registering_ blocks a second submission from the tap until a check error, a network failure or
 * an answer.
 */
#include "account/RegisterView.h"

#include "account/AccountFormChecks.h"
#include "account/AccountNotifications.h"
#include "account/AccountRequest.h"
#include "account/AccountViews.h"
#include "account/LoginViewController.h"
#include "core/ServerAnswer.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QLabel>

using platform::foundation::JsonValue;
using platform::net::HttpClient;
using platform::services::AnalyticsRecorder;
using platform::ui::Button;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::TextField;
using platform::ui::View;

namespace {

// One form row: its label, its placeholder and whether the input is hidden as a password.
struct Row {
    const char16_t *label;
    const char16_t *placeholder;
    bool secure;
};

// The order must match RowIndex, because the row numbers index this table.
const Row kRows[] = {
    {u"邮箱", u"请填写真实邮箱", false},
    {u"用户名", u"注册后无法更改", false},
    {u"密码", u"不少于6位", true},
    {u"重复密码", u"再次输入密码", true},
};

// These are both table row numbers and kRows indexes, and fieldText reads them back.
enum RowIndex { kEmailRow, kNameRow, kPasswordRow, kRepeatRow };

} // namespace

RegisterView::RegisterView(QWidget *parent)
    : ImageView(platform::ui::Images::named(QStringLiteral("registerback")), parent)
{
    setObjectName(QStringLiteral("registerView"));
    setGeometry(120, 217, 528, 610);
    setUserInteractionEnabled(true);
    AccountViews::header(this, {20, 20, 488, 46}, {0, 13, 488, 30}, QStringLiteral("注册"));
    Button *back = AccountViews::headerButton(this, "registerBackButton", {30, 26}, QStringLiteral("返回"));
    connect(back, &Button::tapped, this, &RegisterView::hideForm);
    platform::ui::EscapeKey::setCloseButton(this, back);
    Button *submit =
        AccountViews::actionButton(this, "registerSubmitButton", {145, 350, 240, 41}, QStringLiteral("立即注册"));
    connect(submit, &Button::tapped, this, &RegisterView::registerAction);

    table_ = new TableView(TableView::Style::Grouped, this);
    table_->setObjectName(QStringLiteral("registerTable"));
    View::setTag(table_, kTableTag);
    table_->setGeometry(17, 90, 494, 260);
    table_->setSeparatorStyle(TableView::SeparatorStyle::None);
    // This view answers as the table's data source and delegate, so the three methods below drive
    // the table.
    table_->setDataSource(this);
    table_->setDelegate(this);
}

int RegisterView::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int RegisterView::numberOfRowsInSection(TableView *, int)
{
    return int(std::size(kRows));
}

TableViewCell *RegisterView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // One identifier serves every row, so any cell may come back for any row. That is why the
    // label, placeholder and secure flag are set on every call, not only when a cell is created.
    const QString identifier = QStringLiteral("12345");
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        View::setBackgroundColor(cell, QColor(247, 247, 247));
        QLabel *label = platform::ui::Label::add(cell, "registerRowLabel", {10, 0, 70, 44},
                                                 platform::ui::Fonts::boldSystemFont(17), Qt::black);
        View::setTag(label, kRowLabelTag);
        auto *field = new TextField(cell);
        field->setObjectName(QStringLiteral("registerRowField"));
        View::setTag(field, kRowFieldTag);
        field->setGeometry(90, 1, 334, 44);
        field->setFont(platform::ui::Fonts::systemFont(17));
    }
    // The row stays within 0–3, because numberOfRowsInSection returns the size of kRows.
    const Row &row = kRows[indexPath.row];
    static_cast<QLabel *>(View::viewWithTag(cell, kRowLabelTag))->setText(QString::fromUtf16(row.label));
    auto *field = static_cast<TextField *>(View::viewWithTag(cell, kRowFieldTag));
    field->setPlaceholder(QString::fromUtf16(row.placeholder));
    field->setSecureTextEntry(row.secure);
    return cell;
}

// When the table gives no cell for the row, or the cell lacks the tagged field, the text is empty,
// and the form checks then see an empty input.
QString RegisterView::fieldText(int row) const
{
    TableViewCell *cell = table_->cellForRowAtIndexPath({0, row});
    auto *field = cell ? static_cast<TextField *>(View::viewWithTag(cell, kRowFieldTag)) : nullptr;
    return field ? field->text() : QString();
}

// The same signature as the login screen, computed by its static helper.
QString RegisterView::accountSignature(const QString &name, const QString &password)
{
    return LoginViewController::encodeAccountWithName(name, password);
}

void RegisterView::showMessage(const QString &message, double seconds)
{
    // The current toast is hidden first so messages replace one another; an empty message only
    // clears.
    Toast::hideToast(this);
    if (!message.isEmpty())
        Toast::makeToast(this, message, seconds, QStringLiteral("center"), false);
}

// Ends a submission: it stops the spinner, clears the guard so the button works again, and shows
// the message for 1.5 s.
void RegisterView::stopWith(const QString &message)
{
    Toast::hideToastActivity(this);
    registering_ = false;
    showMessage(message, 1.5);
}

void RegisterView::registerAction()
{
    // Taps during a pending submission are ignored.
    if (registering_)
        return;
    registering_ = true;
    AnalyticsRecorder::event(QStringLiteral("signupClickSignup"));
    Toast::makeToastActivity(this);
    const QString email = fieldText(kEmailRow);
    const QString name = fieldText(kNameRow);
    const QString password = fieldText(kPasswordRow);
    // An empty result means all four inputs passed; otherwise the result is the text to show.
    const QString failure = AccountFormChecks::registerFailure(email, name, password, fieldText(kRepeatRow));
    if (!failure.isEmpty()) {
        stopWith(failure);
        return;
    }
    sendRegistration(email, name, password);
}

void RegisterView::sendRegistration(const QString &email, const QString &name, const QString &password)
{
    // request_ keeps the handle and this view is the context. A transport failure shows the
    // network message, and any HTTP answer goes to registerAnswered.
    request_ = HttpClient::send(AccountRequest::registration(email, name, password), this,
                                {[this](const platform::net::HttpResponse &response) { registerAnswered(response); },
                                 [this](const platform::net::TransportError &) {
                                     stopWith(QStringLiteral("貌似网络有点不好，检查一下吧..."));
                                 }});
}

void RegisterView::registerAnswered(const platform::net::HttpResponse &response)
{
    Toast::hideToastActivity(this);
    registering_ = false;
    const JsonValue answer = JsonValue::parse(response.body);
    if (!ServerAnswer::succeeded(response, answer)) {
        const JsonValue info = answer.member(QLatin1StringView("info"));
        // With no info member the toast is only cleared and nothing is shown.
        showMessage(info.isUndefined() ? QString() : info.toString(), 1.5);
        return;
    }
    showMessage(QStringLiteral("注册成功"), 0.5);
    AnalyticsRecorder::event(QStringLiteral("signupSucceed"));
    // The 600 ms delay lets the 0.5 s success toast show before the form flips away.
    platform::foundation::after(600, this, [this] { registerSucceed(); });
}

void RegisterView::registerSucceed()
{
    // The texts are read before hideForm flips the view away, and the notification carries them so
    // a receiver can use the new account.
    const QVariantMap userInfo{{QStringLiteral("username"), fieldText(kNameRow)},
                               {QStringLiteral("password"), fieldText(kPasswordRow)}};
    hideForm();
    platform::foundation::NotificationCenter::defaultCenter().post(kRegisterSuccessNotification, userInfo);
}

void RegisterView::hideForm()
{
    // Recorded on every hide, including the one after a success.
    AnalyticsRecorder::event(QStringLiteral("signupClickCancel"));
    // With no fromView_ set nothing moves and the form stays shown.
    if (fromView_)
        platform::ui::Animation::flip(this, fromView_, 0.8);
}
