/*
 * Formats log records for the console and writes them through a raw spdlog logger.
 * Default-constructed printers share one standard output sink, while the other constructor accepts
 * a different sink.
 */
#include "proxy_core/core/logger/console_printer.h"

#include <spdlog/sinks/stdout_sinks.h>

#include "proxy_core/core/logger/log_time_text.h"
#include "proxy_core/core/logger/spdlog_output.h"

namespace proxy_core {

namespace {
// One sink for every console printer, so lines never interleave.
spdlog::sink_ptr standardOutput() {
  static const auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
  return sink;
}
}  // namespace

ConsolePrinter::ConsolePrinter() : ConsolePrinter(standardOutput()) {}

ConsolePrinter::ConsolePrinter(std::shared_ptr<spdlog::sinks::sink> sink)
    : out_(makeRawOutput("console", std::move(sink))) {}

ConsolePrinter::~ConsolePrinter() = default;

QStringList ConsolePrinter::format(const LogRecord& record) {
  // Padding to ten characters lines up the names that follow: "[INFO]" gets four spaces and
  // "[WARNING]" one.
  const QString tag = (QLatin1Char('[') + logLevelName(record.level).toUpper() + QLatin1Char(']')).leftJustified(10);
  QStringList outputs{logTimeText(record.time) + QLatin1Char(' ') + tag + QStringLiteral(" [") + record.loggerName +
                      QStringLiteral("] ") + record.message};
  // Kept as a separate output, so print() makes a second write for the trace.
  if (record.stackTrace) outputs << *record.stackTrace;
  return outputs;
}

void ConsolePrinter::print(const LogRecord& record) {
  for (const auto& output : format(record)) writeRaw(*out_, output);
}

}  // namespace proxy_core
