// Operation tables (structs of std::function members through which one layer
// reaches another) name their members once, beside the struct:
//
//   #define DICEBROOK_ENGINEOPS_MEMBERS(X) X(RedrawBoard) X(RedrawDice) ...
//   DICEBROOK_MEMBER_LIST(EngineOps, DICEBROOK_ENGINEOPS_MEMBERS)
//
// which gives ForEachMember(table, visit), calling visit("RedrawBoard",
// table.RedrawBoard) and so on, and stops the build when the struct holds a
// member that the list does not name (a table may hold a few bytes of plain
// data besides, less than one member's size). A member's default is recognisable:
// it is empty, or a callable whose type only the struct's own initialiser
// has (HeldType), so a check of the running program can tell a
// member nobody set from one that was filled.
#pragma once

#include <functional>
#include <typeinfo>

#define DICEBROOK_VISIT_MEMBER_(name) visit(#name, table.name);
#define DICEBROOK_COUNT_MEMBER_(name) +1

#define DICEBROOK_MEMBER_LIST(Type, LIST)                                                          \
  template <class Visit>                                                                           \
  void ForEachMember(Type& table, Visit&& visit) {                                                 \
    LIST(DICEBROOK_VISIT_MEMBER_)                                                                  \
  }                                                                                                \
  static_assert(sizeof(Type) - (0 LIST(DICEBROOK_COUNT_MEMBER_)) * sizeof(std::function<void()>) < \
                    sizeof(std::function<void()>),                                                 \
                #Type " holds a member that its list does not name")

namespace platform {

// What a member holds, as far as telling its default goes: nothing, or the
// type of its callable (each initialiser's lambda has a type of its own).
template <class Signature>
const std::type_info* HeldType(const std::function<Signature>& member) {
  return member ? &member.target_type() : nullptr;
}

}  // namespace platform
