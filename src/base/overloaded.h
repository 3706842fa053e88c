#pragma once
// A visitor made of lambdas, one per alternative of a variant:
//   std::visit(Overloaded{[](const A&) { ... }, [](const B&) { ... }}, value);

namespace orvane::base {

/// Inherits the call operators of every lambda it is built from.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace orvane::base
