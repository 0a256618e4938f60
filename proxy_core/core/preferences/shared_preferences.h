#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace proxy_core {

// The key-value preferences store: one value per key, of five kinds (text,
// bool, 64-bit integer, double, list of texts), persisted as one JSON file
// that is replaced atomically and readable only by its owner. One instance
// serves the whole process (proxy core and app).
class SharedPreferences {
 public:
  // Opens (or creates) the store at `filePath`; throws rt::Error when the
  // file exists but cannot be read (nothing is touched then, so a later
  // write cannot wipe it). A file that reads but does not decode is renamed
  // to "<file>.corrupt-<epoch ms>" and the store opens empty; setAsideFile()
  // names the kept copy so the caller can report it.
  static std::shared_ptr<SharedPreferences> open(const QString& filePath);
  // A store that lives only in memory (tests).
  static std::shared_ptr<SharedPreferences> inMemory(std::map<QString, QVariant> initial = {});

  virtual ~SharedPreferences() = default;

  // Untyped read: the stored value with its kind (QString, bool, qint64,
  // double or QStringList), or an invalid QVariant when absent.
  virtual QVariant get(const QString& key) const = 0;
  // Typed reads answer nullopt when the key is absent or holds another kind
  // (use get() to tell the two apart).
  virtual std::optional<QString> getString(const QString& key) const = 0;
  virtual std::optional<bool> getBool(const QString& key) const = 0;
  virtual std::optional<qint64> getInt(const QString& key) const = 0;
  virtual std::optional<double> getDouble(const QString& key) const = 0;
  virtual std::optional<QStringList> getStringList(const QString& key) const = 0;
  virtual bool containsKey(const QString& key) const = 0;
  virtual QStringList keys() const = 0;

  // Writes answer whether the value was stored (and persisted); a write that
  // cannot be persisted leaves the store as it was. Non-finite doubles are
  // refused (JSON cannot hold them).
  virtual bool setString(const QString& key, const QString& value) = 0;
  virtual bool setBool(const QString& key, bool value) = 0;
  virtual bool setInt(const QString& key, qint64 value) = 0;
  virtual bool setDouble(const QString& key, double value) = 0;
  virtual bool setStringList(const QString& key, const QStringList& value) = 0;
  virtual bool remove(const QString& key) = 0;
  virtual bool clear() = 0;

  // The backing file (empty for an in-memory store).
  virtual QString filePath() const { return {}; }
  // Where open() kept a corrupted file it could not decode, if it did.
  virtual std::optional<QString> setAsideFile() const { return std::nullopt; }
};

}  // namespace proxy_core
