// The practice server's log, one JSON object a line, read back as messages.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

#include "platform/Text.h"

namespace apptest {

// What was sent ("C>S") or received ("S>C"), message by message: by `nick`
// only, or by every client when it is empty.
inline std::vector<std::string> LoggedMessages(const std::string& log, const std::string& dir,
                                               const std::string& nick = {}) {
  std::vector<std::string> out;
  for (const QByteArray& line : QByteArray::fromStdString(log).split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o["dir"].toString().toStdString() != dir) continue;
    if (!nick.empty() && o["nick"].toString().toStdString() != nick) continue;
    for (const QString& piece : o["data"].toString().split('|', Qt::SkipEmptyParts))
      out.push_back(platform::FromQString(piece));
  }
  return out;
}

inline std::vector<std::string> Starting(const std::vector<std::string>& messages, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& m : messages)
    if (m.rfind(prefix, 0) == 0) out.push_back(m);
  return out;
}

}  // namespace apptest
