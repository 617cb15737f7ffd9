// Registered bitmaps and icons, kept decoded.
#include "platform/pm/Resources.h"

#include <QImage>
#include <QPixmap>
#include <map>
#include <mutex>

#include "platform/pm/detail/Widgets.h"

namespace {

// Guards both maps; Register and Find take it around each access.
std::mutex imagesLock;
// Kept as QImage, which can be decoded on any thread, while a QPixmap belongs to the GUI side and
// is made in Find.
std::map<ULONG, QImage> bitmaps;
std::map<ULONG, QImage> icons;

BOOL Register(std::map<ULONG, QImage>& images, ULONG id, std::span<const std::byte> imageFile) {
    // Decoded before the lock is taken, so a large picture does not hold up lookups.
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(imageFile.data()),
                                          static_cast<int>(imageFile.size()));
    if (image.isNull()) {
        return FALSE;
    }
    std::lock_guard lock(imagesLock);
    // Registering an id again replaces its picture.
    images[id] = image;
    return TRUE;
}

QPixmap Find(const std::map<ULONG, QImage>& images, ULONG id) {
    std::lock_guard lock(imagesLock);
    const auto found = images.find(id);
    // An unknown id gives a null pixmap.
    return found == images.end() ? QPixmap() : QPixmap::fromImage(found->second);
}

}  // namespace

BOOL WinRegisterBitmap(ULONG id, std::span<const std::byte> imageFile) {
    return Register(bitmaps, id, imageFile);
}

BOOL WinRegisterIcon(ULONG id, std::span<const std::byte> imageFile) {
    return Register(icons, id, imageFile);
}

namespace pm {

QPixmap RegisteredBitmap(ULONG id) {
    return Find(bitmaps, id);
}
QPixmap RegisteredIcon(ULONG id) {
    return Find(icons, id);
}

}  // namespace pm
