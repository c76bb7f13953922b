/*
 * Caches encoded pictures by key in a least-recently-used list with a hash index, and draws and
 * encodes a picture only when it is missing. Lookups take mutex_ briefly, while drawing_
 * serialises every draw. As a result, a picture is drawn at most once while it stays cached.
 */
#include "http/DrawnPictures.h"

#include <QBuffer>

namespace guideserver {

namespace {

constexpr int kJpegQuality = 85;

std::string encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If the save fails, the bytes stay empty and that empty string is cached like any other.
    image.save(&buffer, format, kJpegQuality);
    return bytes.toStdString();
}

} // namespace

DrawnPictures::DrawnPictures(std::size_t capacityBytes)
    : capacity_(capacityBytes)
{
}

std::shared_ptr<const std::string> DrawnPictures::get(const std::string &key, const char *format, const Draw &draw)
{
    if (auto found = find(key))
        return found;
    std::shared_ptr<const std::string> bytes;
    {
        std::lock_guard lock(drawing_);
        // Another request may have drawn it meanwhile.
        if (auto found = find(key))
            return found;
        bytes = std::make_shared<const std::string>(encoded(draw(), format));
        keep(key, bytes);
    }
    return bytes;
}

std::shared_ptr<const std::string> DrawnPictures::find(const std::string &key)
{
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    // Moves the hit to the front in place, which keeps the iterators in index_ valid.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
}

// Runs only under drawing_ after a second miss, so a key is never added twice.
void DrawnPictures::keep(const std::string &key, std::shared_ptr<const std::string> bytes)
{
    std::lock_guard lock(mutex_);
    bytes_ += bytes->size();
    order_.emplace_front(key, std::move(bytes));
    index_[key] = order_.begin();
    // Evicts from the back but always keeps the newest entry, so a single picture larger than the
    // capacity is still held.
    while (bytes_ > capacity_ && order_.size() > 1) {
        bytes_ -= order_.back().second->size();
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

} // namespace guideserver
