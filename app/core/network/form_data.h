#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace app {

// A file part of a form: what a multipart form would send under its field name.
struct FormFile {
  QString fileName;
  QByteArray content;
  QString contentType;
  bool operator==(const FormFile&) const = default;
};

// Form fields and file parts, in the order they were added.
struct FormData {
  std::vector<std::pair<QString, QString>> fields;
  std::vector<std::pair<QString, FormFile>> files;

  FormData& add(QString name, QString value) {
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  FormData& addFile(QString name, FormFile file) {
    files.emplace_back(std::move(name), std::move(file));
    return *this;
  }
  bool operator==(const FormData&) const = default;
};

}  // namespace app
