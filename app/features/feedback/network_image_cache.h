#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace app {

// Pictures from the network kept as files in the app's cache folder, so a
// picture seen once loads from disk. Only addresses the web-address gate
// allows are fetched (https, or http to this machine), redirects included,
// and a picture larger than the cap is dropped.
class NetworkImageCache : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxBytes = qint64{10} * 1024 * 1024;

  static NetworkImageCache& instance();

  // The cached file of `address` (which may not exist yet).
  QString filePath(const QString& address) const;
  // Calls `done` with the local file, or an empty text when the address is
  // refused or the fetch failed. `context` going away cancels the call.
  void fetch(const QString& address, QObject* context, const std::function<void(const QString& file)>& done);

 private:
  NetworkImageCache();
  QNetworkAccessManager& manager();
  QNetworkAccessManager* manager_ = nullptr;
};

}  // namespace app
