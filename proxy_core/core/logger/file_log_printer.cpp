#include "proxy_core/core/logger/file_log_printer.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <QFile>

#include "proxy_core/core/logger/log_time_text.h"
#include "proxy_core/core/logger/spdlog_output.h"
#include "runtime/private_file.h"

namespace proxy_core {

FileLogPrinter::FileLogPrinter(QString path) : path_(std::move(path)) {}

FileLogPrinter::~FileLogPrinter() = default;

QStringList FileLogPrinter::format(const LogRecord& record) {
  QStringList lines{logTimeText(record.time) + QStringLiteral(" - [") + logLevelName(record.level).left(1) +
                    QStringLiteral("] ") + record.loggerName + QStringLiteral(": ") + record.message};
  if (record.error) lines << *record.error;
  if (record.stackTrace) lines << *record.stackTrace;
  return lines;
}

void FileLogPrinter::print(const LogRecord& record) {
  if (!openTried_) {
    openTried_ = true;
    try {
      // The log of the previous runs is what a crash report needs: it moves
      // aside ("app.1.log", the oldest dropped) instead of being emptied.
      // Appends, so a file emptied meanwhile goes on from its first byte.
      spdlog::file_event_handlers handlers;
      handlers.before_open = [](const spdlog::filename_t& name) {
        rt::makePrivateFile(QFile::decodeName(QByteArray::fromStdString(name)));
      };
      auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(QFile::encodeName(path_).toStdString(),
                                                                         kMaxFileBytes, kPreviousFiles, true, handlers);
      out_ = makeRawOutput("app.log", std::move(sink));
    } catch (const std::exception&) {
      // A file that cannot be opened loses its lines; the console still prints.
    }
  }
  if (!out_) return;
  for (const auto& line : format(record)) writeRaw(*out_, line);
}

}  // namespace proxy_core
