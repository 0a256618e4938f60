/*
 * Collects log records as text through a tap on the log root, so a test can look for a line once
 * the code under test has run.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

#include "proxy_core/core/logger/log_root.h"

// Records every log line ("Level [logger] message") while it lives.
class LogCapture {
 public:
  LogCapture() : printer_(std::make_shared<Printer>()), tap_(proxy_core::LogRoot::addTap(printer_)) {}

  QStringList lines() const {
    // Records may be printed from other threads, so the lines are copied out under the lock that
    // print takes.
    std::lock_guard lock(printer_->mutex);
    return printer_->lines;
  }
  // Matches a whole line, level and logger name included, not a part of one.
  bool contains(const QString& line) const { return lines().contains(line); }

 private:
  struct Printer : proxy_core::LogPrinter {
    void print(const proxy_core::LogRecord& r) override {
      std::lock_guard lock(mutex);
      lines << proxy_core::logLevelName(r.level) + QStringLiteral(" [") + r.loggerName + QStringLiteral("] ") +
                   r.message;
    }
    mutable std::mutex mutex;
    QStringList lines;
  };
  // Must stay declared before tap_: members are initialised in this order, and the tap is made
  // from the printer.
  std::shared_ptr<Printer> printer_;
  rt::Subscription tap_;
};
