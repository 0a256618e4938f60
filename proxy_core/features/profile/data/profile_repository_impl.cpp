/*
 * Adds and refreshes profiles in three stages: the text lands in a temporary file, the engine's
 * check turns it into a staged file, and the database write moves that file into place through a
 * callback. Methods that return Result pack their arguments into a closure, and static coroutines
 * do the work on a shared State. Most of these turn exceptions into failures, but runFetch and
 * storeNew let them through to the callers that catch. Adding an address that is already stored
 * takes the same path as a refresh.
 */
#include "proxy_core/features/profile/data/profile_repository_impl.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>

#include "proxy_core/core/directories/private_directory.h"
#include "proxy_core/features/profile/data/profile_files.h"
#include "proxy_core/features/profile/model/profile_entity_mapper.h"
#include "proxy_core/features/profile/model/profile_entry_mapper.h"
#include "proxy_core/features/profile/model/remote_profile_entity_mapper.h"
#include "proxy_core/features/profile/parsing/profile_parser.h"

namespace proxy_core {

namespace files = profile_files;
using Unit = std::expected<void, ProfileFailure>;

// Closures and coroutines hold this by shared_ptr, so an operation still running keeps its
// collaborators alive after the repository object is gone.
struct ProfileRepositoryImpl::State {
  std::shared_ptr<ProfileDataSource> dataSource;
  ProfilePathResolver paths;
  std::shared_ptr<SingboxService> singbox;
  std::shared_ptr<DioHttpClient> http;
  Logger logger{QStringLiteral("ProfileRepositoryImpl")};
};

namespace {

// The id also becomes the stem of the profile's file names, hence the form without braces.
QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

Unit failed(ProfileFailure f) { return Unit(std::unexpect, std::move(f)); }

// Adds the subscription headers that the profile's first lines carry for
// names the response lacked (a response header always wins).
void populateHeaders(SubscriptionHeaders& headers, const QString& tempPath, const Logger& logger) {
  // Counts how many of the known names the response supplied, whatever their values.
  int found = 0;
  for (const auto& name : subInfoHeaderNames())
    if (headers.contains(name)) ++found;
  // Four names are enough to skip reading the file. With three, the text is parsed and those three
  // keep their response values while absent ones are filled in.
  if (found >= 4) return;
  logger.debug(QStringLiteral("only [%1] headers found, checking file content for possible information").arg(found));
  for (auto& [name, values] : parseHeadersFromContent(files::readText(tempPath)))
    if (!headers.contains(name)) headers[name] = values;
}

}  // namespace

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<ProfileDataSource> dataSource, ProfilePathResolver paths,
                                             std::shared_ptr<SingboxService> singbox,
                                             std::shared_ptr<DioHttpClient> http)
    : s_(std::make_shared<State>(State{std::move(dataSource), std::move(paths), std::move(singbox), std::move(http)})) {
}

// The closure only calls the coroutine, which takes its parameters by value. The coroutine frame
// therefore owns all it needs and still works if the closure is destroyed while the task is
// suspended. The other deferred operations follow this pattern.
ProfileRepository::Result<void> ProfileRepositoryImpl::init() {
  return [s = s_] { return runInit(s); };
}

rt::Task<Unit> ProfileRepositoryImpl::runInit(std::shared_ptr<State> s) {
  // Carries the exception out of the handler. The success path returns inside the try block, so
  // the code after it runs only when something threw.
  std::exception_ptr error;
  try {
    ensurePrivateDirectory(s->paths.directory());
    co_return Unit();
  } catch (...) {
    error = std::current_exception();
  }
  co_return failed(ProfileFailure::unexpected(error));
}

ProfileRepository::Result<void> ProfileRepositoryImpl::addByContent(QString content, QString name, bool markAsActive) {
  return [s = s_, content, name, markAsActive] { return runAddByContent(s, content, name, markAsActive); };
}

ProfileRepository::Result<void> ProfileRepositoryImpl::addByUrl(QString url, bool markAsActive,
                                                                std::shared_ptr<CancelToken> cancelToken) {
  return [s = s_, url, markAsActive, cancelToken] { return runAddByUrl(s, url, markAsActive, cancelToken); };
}

ProfileRepository::Result<void> ProfileRepositoryImpl::updateSubscription(RemoteProfileEntity profile,
                                                                          std::shared_ptr<CancelToken> cancelToken) {
  // Here false means "leave the active flag alone", not "deactivate": runUpdate sets the flag in
  // its patch only for true.
  return [s = s_, profile, cancelToken] { return runUpdate(s, profile, false, cancelToken); };
}

ProfileRepository::Result<void> ProfileRepositoryImpl::deleteById(QString id) {
  return [s = s_, id] { return runDelete(s, id); };
}

ProfileRepository::Result<RemoteProfileEntity> ProfileRepositoryImpl::fetch(QString url, QString id,
                                                                            std::shared_ptr<CancelToken> cancelToken) {
  return [s = s_, url = std::move(url), id = std::move(id), cancelToken = std::move(cancelToken)] {
    return runFetch(s, url, id, cancelToken);
  };
}

ProfileRepository::Result<void> ProfileRepositoryImpl::validateConfig(QString path, QString tempPath) {
  return [s = s_, path = std::move(path), tempPath = std::move(tempPath)] { return runValidate(s, path, tempPath); };
}

// Keeps two outcomes apart: a refusal by the engine becomes invalidConfig with its message, while
// an exception during the check becomes unexpected.
rt::Task<Unit> ProfileRepositoryImpl::runValidate(std::shared_ptr<State> s, QString path, QString tempPath) {
  std::exception_ptr error;
  try {
    // The service call returns a deferred check, and the second pair of parentheses starts it.
    auto result = co_await s->singbox->validateConfigByPath(path, tempPath, false)();
    if (!result) co_return failed(ProfileFailure::invalidConfig(result.error()));
    co_return Unit();
  } catch (...) {
    error = std::current_exception();
  }
  co_return failed(ProfileFailure::unexpected(error));
}

rt::Task<void> ProfileRepositoryImpl::storeNew(std::shared_ptr<State> s, QString id, ProfileEntriesCompanion row) {
  // The row (with the active flag it may take from another profile) and the
  // file succeed together: a failed move undoes the row, and a failed commit
  // after the move takes the file back out.
  const QString target = s->paths.file(id);
  // Stays false if the insert fails before or during the move, and then the target is not touched.
  bool moved = false;
  try {
    // The callback captures locals by reference, which holds because this frame stays suspended
    // until the insert has finished with it.
    co_await s->dataSource->insert(std::move(row), [&] {
      files::replaceWith(s->paths.stagedFile(id), target);
      moved = true;
    });
  } catch (...) {
    if (moved) files::removeIfExists(target);
    // Rethrown so that the calling coroutine logs it and reports the failure.
    throw;
  }
}

rt::Task<Unit> ProfileRepositoryImpl::runAddByContent(std::shared_ptr<State> s, QString content, QString name,
                                                      bool markAsActive) {
  const QString id = newId();
  // Both guards stand before the first write, so a failed write, a refusal or an exception leaves
  // neither file behind. After a successful move the staged path no longer exists and its guard
  // has nothing to remove.
  files::RemoveOnExit temp(s->paths.tempFile(id));
  files::RemoveOnExit staged(s->paths.stagedFile(id));
  std::exception_ptr error;
  try {
    files::writeOwnerOnly(s->paths.tempFile(id), content.toUtf8());
    auto valid = co_await runValidate(s, s->paths.stagedFile(id), s->paths.tempFile(id));
    // Returned unchanged, so the caller sees invalidConfig and no row has been written yet.
    if (!valid) co_return valid;
    const LocalProfileEntity profile{id, markAsActive, name, QDateTime::currentDateTime()};
    co_await storeNew(s, id, ProfileEntityMapper::toEntry(profile));
    co_return Unit();
  } catch (...) {
    error = std::current_exception();
  }
  s->logger.warning(QStringLiteral("error adding profile by content"), rt::describeError(error));
  co_return failed(ProfileFailure::unexpected(error));
}

// Looks for a stored profile with this address first: a match is refreshed under its own id
// instead of getting a second row, and otherwise a new id is fetched and stored.
rt::Task<Unit> ProfileRepositoryImpl::runAddByUrl(std::shared_ptr<State> s, QString url, bool markAsActive,
                                                  std::shared_ptr<CancelToken> token) {
  std::exception_ptr error;
  QString id;
  std::optional<RemoteProfileEntity> stored;
  try {
    if (auto row = co_await s->dataSource->getByUrl(url)) {
      auto entity = ProfileEntryMapper::toEntity(*row);
      // A row that maps to a local profile leaves `stored` empty, so the address is then handled
      // as new.
      if (const auto* remote = entity.remote()) stored = *remote;
    }
  } catch (...) {
    error = std::current_exception();
  }
  // The update runs outside the try blocks because runUpdate catches and logs its own exceptions.
  if (stored) {
    s->logger.info(QStringLiteral("profile with same url already exists, updating"));
    co_return co_await runUpdate(s, *stored, markAsActive, token);
  }
  // A failed lookup skips the download and goes straight to the shared logging below, with `id`
  // still empty.
  if (!error) {
    id = newId();
    try {
      auto fetched = co_await runFetch(s, url, id, token);
      if (!fetched) {
        // No guard covers the staged file in this function, so both failure exits remove it by
        // hand. On success the move has already taken it away.
        files::removeIfExists(s->paths.stagedFile(id));
        co_return failed(fetched.error());
      }
      RemoteProfileEntity profile = *fetched;
      // The parser receives just the address and headers, so the id used for the staged file is
      // set here. Without it the row and its file would not match.
      profile.id = id;
      profile.active = markAsActive;
      co_await storeNew(s, id, ProfileEntityMapper::toEntry(profile));
      co_return Unit();
    } catch (...) {
      error = std::current_exception();
    }
  }
  // An empty id means that nothing was staged; without this test the path would be the bare name
  // ".staged.json".
  if (!id.isEmpty()) files::removeIfExists(s->paths.stagedFile(id));
  s->logger.warning(QStringLiteral("error adding profile by url"), rt::describeError(error));
  co_return failed(ProfileFailure::unexpected(error));
}

// Fetches into the staged file under the existing id, then patches the row and swaps the file in
// one edit. Until that callback runs, the profile's current configuration stays untouched.
rt::Task<Unit> ProfileRepositoryImpl::runUpdate(std::shared_ptr<State> s, RemoteProfileEntity profile,
                                                bool markAsActive, std::shared_ptr<CancelToken> token) {
  s->logger.debug(QStringLiteral("updating profile [%1 (%2)]").arg(profile.name, profile.id));
  files::RemoveOnExit staged(s->paths.stagedFile(profile.id));
  std::exception_ptr error;
  try {
    auto fetched = co_await runFetch(s, profile.url, profile.id, token);
    if (!fetched) co_return failed(fetched.error());
    auto patch = RemoteProfileEntityMapper::subInfoPatch(*fetched);
    patch.lastUpdate = QDateTime::currentDateTime();
    // Set only when asked for, so a plain refresh does not request activation.
    if (markAsActive) patch.active = true;
    // A failed move keeps the old row and file (and the old active profile).
    co_await s->dataSource->edit(
        profile.id, patch, [&] { files::replaceWith(s->paths.stagedFile(profile.id), s->paths.file(profile.id)); });
    co_return Unit();
  } catch (...) {
    error = std::current_exception();
  }
  s->logger.warning(QStringLiteral("error updating profile"), rt::describeError(error));
  co_return failed(ProfileFailure::unexpected(error));
}

// Has no catch block: a download or parse exception reaches the caller, while a refused
// configuration comes back as an error value. On success the staged file is left for the caller to
// move or remove.
rt::Task<std::expected<RemoteProfileEntity, ProfileFailure>> ProfileRepositoryImpl::runFetch(
    std::shared_ptr<State> s, QString url, QString id, std::shared_ptr<CancelToken> token) {
  const QString tempPath = s->paths.tempFile(id);
  // The temporary file must last through both the header scan and the engine's check, so it is
  // tied to the whole function.
  files::RemoveOnExit temp(tempPath);
  const HttpResponse response = co_await s->http->download(url.trimmed(), tempPath, token);
  // Copied because the response is const and headers found in the file may be added.
  SubscriptionHeaders headers = response.headers;
  populateHeaders(headers, tempPath, s->logger);
  auto valid = co_await runValidate(s, s->paths.stagedFile(id), tempPath);
  // The check's result has no profile type, so its error is wrapped again in the type that this
  // function returns.
  if (!valid) co_return std::expected<RemoteProfileEntity, ProfileFailure>(std::unexpect, valid.error());
  co_return ProfileParser::parse(url, headers);
}

rt::Task<Unit> ProfileRepositoryImpl::runDelete(std::shared_ptr<State> s, QString id) {
  std::exception_ptr error;
  try {
    // The row goes first: if that throws, the configuration file has not been touched.
    co_await s->dataSource->deleteById(id);
    const QString path = s->paths.file(id);
    // Tested separately so that a missing file and a refused removal give different messages.
    if (!QFile::exists(path))
      throw rt::Error(QStringLiteral("PathNotFoundException: Cannot delete file, path = '%1'").arg(path));
    if (!QFile::remove(path)) throw rt::Error(QStringLiteral("Cannot delete file, path = '%1'").arg(path));
    co_return Unit();
  } catch (...) {
    error = std::current_exception();
  }
  co_return failed(ProfileFailure::unexpected(error));
}

// Reads s_ through the object, so the repository must still exist when the body starts.
// Exceptions, such as the mapper's for a remote row without an address, reach the awaiting caller.
rt::Task<std::optional<ProfileEntity>> ProfileRepositoryImpl::getByName(QString name) {
  auto row = co_await s_->dataSource->getByName(name);
  if (!row) co_return std::nullopt;
  co_return ProfileEntryMapper::toEntity(*row);
}

rt::ValueStream<ProfileRepository::ActiveProfile> ProfileRepositoryImpl::watchActiveProfile() {
  rt::ValueStream<ActiveProfile> out;
  auto source = s_->dataSource->watchActiveProfile();
  // Shared by both hooks: the first stores the subscription here and the second cancels it.
  auto upstream = std::make_shared<rt::Subscription>();
  auto s = s_;
  out.setHooks(
      [source, weakOut = out.weak(), upstream, s]() mutable {
        auto fail = [weakOut, s](const std::exception_ptr& e) {
          s->logger.error(QStringLiteral("error watching active profile"), e);
          if (auto o = weakOut.lock()) o->add(ActiveProfile(std::unexpect, ProfileFailure::unexpected(e)));
        };
        *upstream = source.listen(
            [weakOut, fail](const std::optional<ProfileEntry>& row) {
              // Stays empty when there is no active row, and that is sent as a normal value.
              std::optional<ProfileEntity> entity;
              try {
                if (row) entity = ProfileEntryMapper::toEntity(*row);
              } catch (...) {
                // A row that can't be mapped becomes a failure item and the handler returns,
                // leaving the subscription in place for later rows.
                fail(std::current_exception());
                return;
              }
              if (auto o = weakOut.lock()) o->add(ActiveProfile(std::move(entity)));
            },
            fail);
      },
      [upstream] { upstream->cancel(); });
  return out;
}

}  // namespace proxy_core
