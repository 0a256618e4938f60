#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

namespace rt {

// Settings kept outside the code (server address, keys, secrets, resolvers).
// Read from a JSON file (QINGSUN_SETTINGS, else "settings.json" in the
// user's config folder "qingsun"); an environment variable QINGSUN_<KEY>
// (key upper-cased) overrides any key.
class Settings {
 public:
  static Settings& instance();

  QString text(const QString& key, const QString& fallback = {}) const;
  qint64 integer(const QString& key, qint64 fallback = 0) const;
  QStringList list(const QString& key, const QStringList& fallback = {}) const;
  bool has(const QString& key) const;

  // Where the file was read from (empty when none was found).
  QString path() const { return path_; }
  // What is wrong with the file, naming it (missing, a folder, unreadable,
  // not a JSON object, members of the wrong type, which are left out); empty
  // when it was read whole.
  QString problem() const { return problem_; }
  // Replaces the values (tests) or reloads from a file.
  void setValues(std::map<QString, QVariant> values) { values_ = std::move(values); }
  void load(const QString& path);

 private:
  Settings();
  QVariant lookup(const QString& key) const;
  std::map<QString, QVariant> values_;
  QString path_;
  QString problem_;
};

}  // namespace rt
