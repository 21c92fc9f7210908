// VNK: the bitmap cache by asset name.

#include "vornik/VNK.h"

#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/BitmapData.h"

namespace vornik {

std::shared_ptr<platform::BitmapData> VNK::getBitmap(const std::string& source) {
    auto it = _bitmap.find(source);
    if (it != _bitmap.end()) {
        // A bitmap disposed behind the cache's back is not handed out again:
        // the entry is dropped and the asset loaded afresh.
        if (it->second && !it->second->disposed()) return it->second;
        _bitmap.erase(it);
    }
    auto data = platform::Assets::getBitmapData(source, false);
    if (data) _bitmap[source] = data;
    return data;
}

std::shared_ptr<platform::BitmapData> VNK::createBitmap(int w, int h, bool transparent, uint32_t color) {
    return std::make_shared<platform::BitmapData>(w, h, transparent, color);
}

bool VNK::removeBitmap(const std::string& source) {
    auto it = _bitmap.find(source);
    if (it == _bitmap.end()) return false;
    if (it->second) it->second->dispose();
    _bitmap.erase(it);
    return true;
}

void VNK::overwriteBitmapCache(const std::string& source, std::shared_ptr<platform::BitmapData> data) {
    auto it = _bitmap.find(source);
    // Overwriting a name with the very bitmap it holds keeps that bitmap intact.
    if (it != _bitmap.end() && it->second == data) return;
    removeBitmap(source);
    // No bitmap means no entry: the next getBitmap asks the asset store again.
    if (data) _bitmap[source] = std::move(data);
}

}  // namespace vornik
