#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>

#include "proxy_core/core/logger/log_printer.h"

namespace spdlog {
class logger;
}

namespace proxy_core {

// Writes "10:20:30.123 - [I] name: message" lines, then the error and the
// stack trace on lines of their own, to the app log. On the first record the
// previous runs' log moves aside ("app.1.log" the last run, up to
// kPreviousFiles of them, each at most kMaxFileBytes) and the file starts
// empty, owner-only; writes always go to the current end, so a file emptied
// by someone else meanwhile continues from its start.
class FileLogPrinter : public LogPrinter {
 public:
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} * 1024 * 1024;
  static constexpr std::size_t kPreviousFiles = 3;

  explicit FileLogPrinter(QString path);
  ~FileLogPrinter() override;

  void print(const LogRecord& record) override;
  const QString& path() const { return path_; }

  static QStringList format(const LogRecord& record);

 private:
  QString path_;
  std::shared_ptr<spdlog::logger> out_;
  bool openTried_ = false;
};

}  // namespace proxy_core
