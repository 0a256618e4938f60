/*
 * Runs each credential operation as one QtKeychain job: build it, set the key, await run(), then
 * translate the job's error into a plain answer. Errors are logged with the key and the error text
 * but not the credential. The operations share one flag that tells whether a keychain backend
 * exists.
 */
#include "proxy_core/core/secure_storage/keychain_credential_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

#include "proxy_core/core/logger/logger.h"

namespace proxy_core {

namespace {

// Built on first use and shared by all stores in the process.
const Logger& log() {
  static const Logger l(QStringLiteral("KeychainCredentialStore"));
  return l;
}

// Starts the job and waits for its end; the job is deleted afterwards.
rt::Task<void> run(QKeychain::Job* job) {
  // The callers own the job through a unique_ptr and read its error and text after it has
  // finished. With auto-delete on, the job would be freed a second time.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->start();
  co_await qCoro(job, &QKeychain::Job::finished);
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

void KeychainCredentialStore::noteBackend(const QKeychain::Job& job, bool* backendPresent) {
  // Only these two errors clear the flag, and nothing sets it again. Other errors, such as a
  // denied access, leave the store marked available.
  if (job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::NotImplemented) *backendPresent = false;
}

rt::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
  // Taken before the wait because the store may be gone when the job ends. After the co_await only
  // locals are used, which is also why noteBackend() is static and takes the flag as a pointer.
  auto present = backendPresent_;
  std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service_));
  job->setKey(key);
  log().debug(QStringLiteral("reading credential [%1]").arg(key));
  co_await run(job.get());
  // A missing entry is an ordinary answer and is not logged. Real errors also give nullopt, so a
  // caller cannot tell the two apart from the result.
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) {
    noteBackend(*job, present.get());
    log().warning(QStringLiteral("error reading credential [%1]").arg(key), job->errorString());
    co_return std::nullopt;
  }
  co_return job->textData();
}

rt::Task<bool> KeychainCredentialStore::write(QString key, QString value) {
  auto present = backendPresent_;
  std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service_));
  job->setKey(key);
  job->setTextData(value);
  log().debug(QStringLiteral("writing credential [%1]").arg(key));
  co_await run(job.get());
  if (job->error() != QKeychain::NoError) {
    noteBackend(*job, present.get());
    log().warning(QStringLiteral("error writing credential [%1]").arg(key), job->errorString());
    co_return false;
  }
  co_return true;
}

rt::Task<bool> KeychainCredentialStore::remove(QString key) {
  auto present = backendPresent_;
  std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(service_));
  job->setKey(key);
  log().debug(QStringLiteral("removing credential [%1]").arg(key));
  co_await run(job.get());
  // The entry is gone either way, so removing an absent key counts as success.
  if (job->error() == QKeychain::EntryNotFound) co_return true;
  if (job->error() != QKeychain::NoError) {
    noteBackend(*job, present.get());
    log().warning(QStringLiteral("error removing credential [%1]").arg(key), job->errorString());
    co_return false;
  }
  co_return true;
}

std::shared_ptr<CredentialStore> makeSystemCredentialStore(const QString& service) {
  return std::make_shared<KeychainCredentialStore>(service);
}

}  // namespace proxy_core
