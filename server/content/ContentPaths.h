#pragma once

#include <string>

namespace guideserver::paths {

// Where each served file lies, relative to the served folder "files" of the
// content folder; the same text follows "/files/" in its address.

inline std::string guideArchive(int guideId)
{
    return "guides/" + std::to_string(guideId) + ".zip";
}
// Covers and big covers share one folder per guide, as the client's cover prefetch expects.
inline std::string coverFolder(int guideId)
{
    return "covers/" + std::to_string(guideId);
}
inline std::string topicPicture(int topicId)
{
    return "topics/" + std::to_string(topicId) + ".jpg";
}
inline std::string topicBigPicture(int topicId)
{
    return "topics/" + std::to_string(topicId) + "_big.jpg";
}
inline std::string categoryImage(int categoryId)
{
    return "categories/" + std::to_string(categoryId) + ".jpg";
}
inline std::string appIcon(int appId)
{
    return "apps/" + std::to_string(appId) + ".png";
}
inline std::string relatedAppIcon(int appId)
{
    return "relations/" + std::to_string(appId) + ".png";
}
inline std::string authorIcon(int authorId)
{
    return "authors/" + std::to_string(authorId) + ".jpg";
}
inline std::string avatar(int commenterId)
{
    return "avatars/" + std::to_string(commenterId) + ".png";
}
// The picture of an account that has none of its own.
inline constexpr const char *kDefaultAvatar = "avatars/default.png";
inline std::string advertPicture(int advertId)
{
    return "ads/" + std::to_string(advertId) + ".png";
}
inline std::string webPage(const std::string &name)
{
    return "web/" + name + ".html";
}
inline std::string webPicture(const std::string &name)
{
    return "web/" + name + ".jpg";
}

// The cover sizes (width_height) the client asks for.
inline constexpr const char *kCoverSizes[] = {"260_390", "670_420", "800_533", "2048_1536"};

} // namespace guideserver::paths
