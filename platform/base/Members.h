// Operation tables (structs of std::function members through which one layer
// reaches another) name their members once, beside the struct:
//
//   #define DICEBROOK_ENGINEOPS_MEMBERS(X) X(RedrawBoard) X(RedrawDice) ...
//   DICEBROOK_MEMBER_LIST(EngineOps, DICEBROOK_ENGINEOPS_MEMBERS)
//
// which gives ForEachMember(table, visit), calling visit("RedrawBoard",
// table.RedrawBoard) and so on, and stops the build when the struct holds a
// member that the list does not name. A member's default is recognisable:
// it is empty, or a callable whose type only the struct's own initialiser
// has (MemberAtDefault), so a check of the running program can tell a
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
  static_assert(sizeof(Type) == (0 LIST(DICEBROOK_COUNT_MEMBER_)) * sizeof(std::function<void()>), \
                #Type " holds a member that its list does not name")

namespace platform {

// `member` still holds what `initial` (the same member of a table made with
// the struct's own initialisers) holds: nothing, or the same default.
template <class Signature>
bool MemberAtDefault(const std::function<Signature>& member, const std::function<Signature>& initial) {
  if (!member) return true;
  return initial && member.target_type() == initial.target_type();
}

}  // namespace platform
