#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <optional>

#include "proxy_core/core/preferences/shared_preferences.h"

namespace proxy_core {

// The store behind SharedPreferences: values in memory, every write
// persisted at once by replacing the whole JSON file (QSaveFile), so a crash
// leaves either the old file or the new one. An empty path keeps everything
// in memory. Used on the UI thread only.
class JsonFilePreferences final : public SharedPreferences {
 public:
  using Values = std::map<QString, QVariant>;

  JsonFilePreferences(QString filePath, Values values, std::optional<QString> setAside = std::nullopt);

  // Decodes the file's content; nullopt (with `error` set) when it is not a
  // JSON object of the five kinds.
  static std::optional<Values> decode(const QByteArray& content, QString* error);
  static QByteArray encode(const Values& values);

  QVariant get(const QString& key) const override;
  std::optional<QString> getString(const QString& key) const override;
  std::optional<bool> getBool(const QString& key) const override;
  std::optional<qint64> getInt(const QString& key) const override;
  std::optional<double> getDouble(const QString& key) const override;
  std::optional<QStringList> getStringList(const QString& key) const override;
  bool containsKey(const QString& key) const override;
  QStringList keys() const override;

  bool setString(const QString& key, const QString& value) override;
  bool setBool(const QString& key, bool value) override;
  bool setInt(const QString& key, qint64 value) override;
  bool setDouble(const QString& key, double value) override;
  bool setStringList(const QString& key, const QStringList& value) override;
  bool remove(const QString& key) override;
  bool clear() override;

  QString filePath() const override { return filePath_; }
  std::optional<QString> setAsideFile() const override { return setAside_; }

 private:
  template <class T>
  std::optional<T> typed(const QString& key, QMetaType::Type type) const;
  bool put(const QString& key, QVariant value);
  bool commit(Values next);
  bool persist(const Values& values) const;

  QString filePath_;
  Values values_;
  std::optional<QString> setAside_;
};

}  // namespace proxy_core
