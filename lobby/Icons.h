// The small pictures of the lobby's lists, drawn at run time: the member
// mark "IMEMBER", the invisible operator mark "IDes", and the sex marks
// "iGirl", "Iboy", "iOrdi" with their selected forms (name + "S"); and the
// unread-message envelope.
#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

#include <string_view>

namespace lobby {

// Null for an unknown name.
QPixmap ListIcon(std::string_view name);

// The unread-message mark: an envelope filling `area`.
void DrawEnvelope(QPainter& p, const QRect& area);
// The lobby's and the chat window's message indicator, 20 by 20.
QPixmap MessageIcon();

}  // namespace lobby
