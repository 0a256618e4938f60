/*
 * Resolves an address to a local file through the image cache and publishes the result as loading,
 * failed or a file URL. Setting a new address resets that state at once, and settle later
 * completes it.
 */
#include "app/features/feedback/network_image.h"

#include "app/features/feedback/network_image_cache.h"

namespace app {

void NetworkImage::setAddress(const QString& address) {
  if (address == address_) return;
  address_ = address;
  emit addressChanged();
  // The callback carries the number of its request. If A is request 1 and B is request 2, a late
  // answer for A brings 1 while generation_ is 2, so settle drops it instead of showing A's
  // picture under B.
  const quint64 generation = ++generation_;
  localSource_ = QUrl();
  loading_ = true;
  failed_ = false;
  emit stateChanged();
  NetworkImageCache::instance().fetch(address, this,
                                      [this, generation](const QString& file) { settle(file, generation); });
}

void NetworkImage::settle(const QString& file, quint64 generation) {
  if (generation != generation_) return;  // an older address answered late
  loading_ = false;
  failed_ = file.isEmpty();
  localSource_ = failed_ ? QUrl() : QUrl::fromLocalFile(file);
  emit stateChanged();
}

}  // namespace app
