/*
 * Downloads pictures once and serves them from disk afterwards. fetch refuses disallowed
 * addresses, then looks for a cached file, and only then starts a transfer whose checks run in the
 * reply's signals. A file appears under its final name only after a complete, successful download,
 * so its existence alone marks a cache hit.
 */
#include "app/features/feedback/network_image_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "app/features/common/web_address.h"

namespace app {

NetworkImageCache& NetworkImageCache::instance() {
  // Allocated and never deleted, so no destructor runs during static teardown, when Qt may already
  // be gone.
  static NetworkImageCache* cache = new NetworkImageCache();
  return *cache;
}

NetworkImageCache::NetworkImageCache() = default;

QNetworkAccessManager& NetworkImageCache::manager() {
  if (!manager_) {
    manager_ = new QNetworkAccessManager(this);
    // Given in milliseconds: a transfer that makes no progress for 30 seconds is aborted and ends
    // in the finished handler as an error.
    manager_->setTransferTimeout(30000);
  }
  return *manager_;
}

QString NetworkImageCache::filePath(const QString& address) const {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
  // Hashing turns an address of any length and with any characters into a 64-character hex name
  // that is valid on every file system.
  const QByteArray name = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex();
  return dir + u'/' + QString::fromLatin1(name);
}

void NetworkImageCache::fetch(const QString& address, QObject* context,
                              const std::function<void(const QString&)>& done) {
  QPointer<QObject> guard(context);
  auto finish = [guard, done](const QString& file) {
    // The context is checked at the moment of the answer, so done may capture it. A null context
    // leaves the guard empty from the start, and done is then not called.
    if (guard) done(file);
  };
  if (!isAllowedWebAddress(address)) {
    // Answered through the event loop rather than directly, as a download would be, so callers can
    // rely on done not running inside fetch.
    QTimer::singleShot(0, context, [finish] { finish(QString()); });
    return;
  }
  const QString path = filePath(address);
  if (QFileInfo(path).isFile()) {
    QTimer::singleShot(0, context, [finish, path] { finish(path); });
    return;
  }
  QNetworkRequest request{QUrl(address.trimmed())};
  // With this policy a redirect waits until redirectAllowed is emitted, which lets the handler
  // below put each new target through the same address check.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  QNetworkReply* reply = manager().get(request);
  connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& next) {
    if (isAllowedWebAddress(next.toString()))
      emit reply->redirectAllowed();
    else
      reply->abort();
  });
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
    // Stops an oversized download early. The total is -1 when the server gives no length, so the
    // received count has to be tested as well.
    if (received > kMaxBytes || total > kMaxBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, reply, [reply, path, finish] {
    // An abort ends here too, with an error set. Deletion is deferred because the reply is still
    // emitting this signal.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) return finish(QString());
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty() || bytes.size() > kMaxBytes) return finish(QString());
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit, so a crash or a full disk
    // leaves no partial picture for the cache check to find.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
      return finish(QString());
    finish(path);
  });
  // The caller left: the transfer is of no use any more.
  if (context) connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

}  // namespace app
