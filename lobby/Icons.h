// The small pictures of the lobby's lists, drawn at run time: the member
// mark "IMEMBER", the invisible operator mark "IDes", and the sex marks
// "iGirl", "Iboy", "iOrdi" with their selected forms (name + "S").
#pragma once

#include <QPixmap>

#include <string_view>

namespace lobby {

// Null for an unknown name.
QPixmap ListIcon(std::string_view name);

}  // namespace lobby
