#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

#include "proxy_core/core/logger/file_log_printer.h"
#include "proxy_core/core/logger/logger_controller.h"

namespace testing_support {

// Captures every log record printed while it lives (any logger, any level
// that passes the current filter), e.g. to assert that no secret is logged:
//   testing_support::LogCapture logs;
//   ...;
//   EXPECT_FALSE(logs.contains("secret"));
// The test must link pc_logger.
class LogCapture {
 public:
  LogCapture()
      : printer_(std::make_shared<Printer>()), tap_(proxy_core::LoggerController::addPrinterForTests(printer_)) {}

  std::vector<proxy_core::LogRecord> records() const {
    std::lock_guard lock(printer_->mutex);
    return printer_->records;
  }
  // Every record as the app log would hold it (message, error, trace lines).
  QString text() const {
    QStringList lines;
    for (const auto& r : records()) lines << proxy_core::FileLogPrinter::format(r);
    return lines.join(QLatin1Char('\n'));
  }
  bool contains(const QString& needle) const { return text().contains(needle); }
  void clear() {
    std::lock_guard lock(printer_->mutex);
    printer_->records.clear();
  }

 private:
  struct Printer : proxy_core::LogPrinter {
    void print(const proxy_core::LogRecord& record) override {
      std::lock_guard lock(mutex);
      records.push_back(record);
    }
    mutable std::mutex mutex;
    std::vector<proxy_core::LogRecord> records;
  };
  std::shared_ptr<Printer> printer_;
  rt::Subscription tap_;
};

}  // namespace testing_support
