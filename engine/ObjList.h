// The program's doubly linked list of node objects. A node type derives from
// TObjNode<itself>; the list owns its nodes: one allocation per node when it
// is added, freed when it is removed. Links stay valid while other nodes are
// added or removed, so holding a node pointer (the game record's current
// entry) is safe until that node itself is removed.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

namespace engine {

template <class Node>
class TObjList;

template <class Node>
struct TObjNode {
  Node* Next = nullptr;
  Node* Prev = nullptr;
  TObjList<Node>* Owner = nullptr;  // set when the node joins a list
};

template <class Node>
class TObjList {
 public:
  TObjList() = default;
  TObjList(const TObjList&) = delete;
  TObjList& operator=(const TObjList&) = delete;
  TObjList(TObjList&& other) noexcept { Take(other); }
  TObjList& operator=(TObjList&& other) noexcept {
    if (this != &other) {
      Clear();
      Take(other);
    }
    return *this;
  }
  ~TObjList() { Clear(); }

  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  bool Empty() const { return first_ == nullptr; }
  std::size_t Count() const { return count_; }

  Node* Append(std::unique_ptr<Node> node) { return InsertAfter(last_, std::move(node)); }

  template <class... Args>
  Node* Emplace(Args&&... args) {
    return Append(std::make_unique<Node>(std::forward<Args>(args)...));
  }

  // With `after` none the node becomes the first one; `after` must belong to
  // this list (otherwise nothing is inserted and none is returned).
  Node* InsertAfter(Node* after, std::unique_ptr<Node> owned) {
    if (!owned || (after && after->Owner != this)) return nullptr;
    Node* node = owned.release();
    node->Owner = this;
    node->Prev = after;
    node->Next = after ? after->Next : first_;
    if (node->Next) node->Next->Prev = node;
    else last_ = node;
    if (after) after->Next = node;
    else first_ = node;
    ++count_;
    return node;
  }

  // Unlinks the node and frees it; a node of another list is left alone.
  void Remove(Node* node) {
    if (!node || node->Owner != this) return;
    if (node->Prev) node->Prev->Next = node->Next;
    else first_ = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    else last_ = node->Prev;
    --count_;
    delete node;
  }

  void Clear() {
    while (first_) Remove(first_);
  }

  template <class N>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = N*;
    using reference = N&;
    Iter() = default;
    explicit Iter(N* n) : n_(n) {}
    reference operator*() const { return *n_; }
    pointer operator->() const { return n_; }
    Iter& operator++() {
      n_ = n_->Next;
      return *this;
    }
    Iter operator++(int) {
      Iter t = *this;
      ++*this;
      return t;
    }
    bool operator==(const Iter&) const = default;

   private:
    N* n_ = nullptr;
  };
  using iterator = Iter<Node>;
  using const_iterator = Iter<const Node>;
  iterator begin() { return iterator(first_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(first_); }
  const_iterator end() const { return const_iterator(); }

 private:
  void Take(TObjList& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    count_ = std::exchange(other.count_, 0);
    for (Node* n = first_; n; n = n->Next) n->Owner = this;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace engine
