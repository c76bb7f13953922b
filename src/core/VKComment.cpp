/*
 * Reads guide comments from open-API answers and requests them. Every path builds its list through
 * commentsOf, which makes one VKComment for each value RecordFields::replyValues finds under
 * "comments". Requests wrap commentsOf with readAnswer into the Answered the client takes, and
 * withWriters later drops the entries a list would show blank.
 */
#include "core/VKComment.h"

#include "core/RecordFields.h"

using platform::foundation::JsonValue;
using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView kListMember("comments");

// Every element of a list is a comment, even one that is not an object: it
// stays empty rather than being dropped.
VKCommentList commentsOf(const JsonValue &document)
{
    VKCommentList comments;
    for (const JsonValue &value : RecordFields::replyValues(document, kListMember))
        comments.append(std::make_shared<VKComment>(value));
    return comments;
}

VKAPIClient::Answered parsedComments(RecordsCallback<VKComment> success)
{
    return readAnswer<VKCommentList>(std::move(success), commentsOf);
}

} // namespace

VKComment::VKComment(const JsonValue &attribute)
{
    // A value that is not an object, such as a number in the list, leaves every field at its
    // default: ids 0, texts null, no time.
    if (!attribute.isObject())
        return;
    const JsonValue json = RecordFields::unwrapped(attribute, kListMember);
    commentId = RecordFields::integer32(json, "id"_L1);
    userId = RecordFields::integer32(json, "uid"_L1);
    // Texts are taken only as texts: a number is not a name or a comment.
    userName = json.member("username"_L1).toString();
    userAvatar = json.member("avatar"_L1).toString();
    content = json.member("content"_L1).toString();
    // The check comes first because integer32 always returns a number; with it, a missing or null
    // addtime leaves commentTime empty instead of 0.
    if (RecordFields::isNumberOrText(json.member("addtime"_L1).toScalar()))
        commentTime = RecordFields::integer32(json, "addtime"_L1);
}

VKCommentList VKComment::withWriters(const VKCommentList &comments)
{
    VKCommentList named = comments;
    // An entry is dropped only when all three are blank, so a comment with uid 0 and no name but
    // some content stays.
    named.removeIf([](const std::shared_ptr<VKComment> &comment) {
        return comment->userId == 0 && comment->userName.isEmpty() && comment->content.isEmpty();
    });
    return named;
}

VKCommentList VKComment::parserFromData(const QByteArray &data)
{
    return commentsOf(VKAPIClient::sharedAPIClient().responseDocument(data));
}

void VKComment::getCommentListWith(int guideId, RecordsCallback<VKComment> success, VKAPIClient::Failure failure,
                                   QObject *context)
{
    // Passes -1 for count, page, sinceId and maxId; as values of 0 or less, the request leaves
    // them all out.
    getCommentListByGuideId(guideId, -1, -1, -1, -1, std::move(success), std::move(failure), context);
}

void VKComment::getCommentListByGuideId(int guideId, int count, int page, int sinceId, int maxId,
                                        RecordsCallback<VKComment> success, VKAPIClient::Failure failure,
                                        QObject *context)
{
    VKAPIClient::sharedAPIClient().getCommentListByGuideId(
        guideId, count, page, sinceId, maxId, parsedComments(std::move(success)), std::move(failure), context);
}

void VKComment::submitCommentWithGuideId(int guideId, const QString &content, RecordsCallback<VKComment> success,
                                         VKAPIClient::Failure failure, QObject *context)
{
    VKAPIClient::sharedAPIClient().submitCommentWithGuideId(guideId, content, parsedComments(std::move(success)),
                                                            std::move(failure), context);
}
